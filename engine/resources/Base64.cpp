/*
 * Converts between bytes and Base64 text, 6 bits per character. Encoding takes 3 bytes at a time
 * and pads the remainder; decoding collects digits in a bit buffer and emits a byte whenever 8
 * bits are ready. Empty input gives an empty result in both directions, which for decoding differs
 * from the nullopt of a failure.
 */
#include "engine/resources/Base64.h"

namespace eng {

namespace {

// The position is the digit's value, so digitValue must stay its exact inverse.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string encodeBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The unsigned char cast keeps bytes from 0x80 up from being sign-extended over the rest
        // of the group. "Man" becomes 0x4D616E and encodes as TWFu.
        const uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two digits and two pads, "M" to TQ==; two left give three digits and one
    // pad, "Ma" to TWE=.
    if (rest > 0) {
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> decodeBase64(std::string_view text) {
    Bytes out;
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == '=') {
            // From here on only whitespace and further pads are accepted. The number of pads is
            // not checked.
            padding = true;
            continue;
        }
        const int digit = digitValue(c);
        if (digit < 0 || padding) {
            return std::nullopt;
        }
        // Old bits fall off the top of the unsigned value; only the lowest bitCount bits still
        // count.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        // With TWE the count runs 6, 12, 10: the second digit completes "M" and leaves 4 bits, the
        // third completes "a" and leaves 2.
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<uint8_t>((bits >> bitCount) & 0xFF));
        }
    }
    // One leftover digit carries fewer than 8 bits: the text was cut.
    if (bitCount >= 6) {
        return std::nullopt;
    }
    // The 2 or 4 bits left after a short final group are dropped without being examined.
    return out;
}

} // namespace eng
