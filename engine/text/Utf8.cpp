/*
 * Decodes UTF-8 and sorts code points into the classes that line breaking needs. decodeUtf8 uses
 * the lead byte to pick a length, then gathers and checks the remaining bits; the two predicates
 * are independent of it and keep no state.
 */
#include "engine/text/Utf8.h"

namespace eng {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte announces, 0 when it cannot start one.
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    // Continuation bytes land here, as do 0xC0 and 0xC1, which could only begin overlong forms,
    // and 0xF5 upwards, which would pass U+10FFFF.
    return 0;
}
} // namespace

DecodedText decodeUtf8(std::string_view text) {
    DecodedText out;
    out.codePoints.reserve(text.size());
    out.byteOffsets.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int length = sequenceLength(lead);
        char32_t c = kReplacement;
        int used = 1;
        if (length == 1) {
            c = lead;
        } else if (length > 1 && i + static_cast<std::size_t>(length) <= text.size()) {
            // The mask keeps the lead's payload bits, 0x0F for length 3: E4 B8 AD builds 4, 0x138,
            // then 0x4E2D.
            c = lead & (0xFF >> (length + 1));
            bool valid = true;
            for (int k = 1; k < length; ++k) {
                const auto cont = static_cast<uint8_t>(text[i + k]);
                if ((cont & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                c = (c << 6) | (cont & 0x3F);
            }
            // Overlong forms and surrogates are as bad as broken bytes.
            const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (valid && !overlong && !surrogate && c <= 0x10FFFF) {
                used = length;
            } else {
                // used stays 1, so the bytes after a bad lead are tried afresh: ED A0 80, a
                // surrogate, yields three replacements.
                c = kReplacement;
            }
        }
        out.codePoints.push_back(c);
        out.byteOffsets.push_back(static_cast<uint32_t>(i));
        i += static_cast<std::size_t>(used);
    }
    return out;
}

// The first range also holds CJK punctuation such as U+3002, so callers need isNoBreakBefore to
// keep it off a line start.
bool isWideScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool isNoBreakBefore(char32_t c) {
    switch (c) {
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
    case U')':
    case U']':
    case U'}':
    case 0x3001: // 、
    case 0x3002: // 。
    case 0x300D: // 」
    case 0x300F: // 』
    case 0xFF01: // ！
    case 0xFF09: // ）
    case 0xFF0C: // ，
    case 0xFF1A: // ：
    case 0xFF1B: // ；
    case 0xFF1F: // ？
        return true;
    default:
        return false;
    }
}

} // namespace eng
