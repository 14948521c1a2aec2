// UTF-8 decoding for text layout. Malformed bytes decode as U+FFFD, one per bad byte, so a broken
// string still shows where it is broken instead of vanishing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// Code points of the string, with the byte offset where each one starts.
struct DecodedText {
    std::vector<char32_t> codePoints;
    std::vector<uint32_t> byteOffsets;
};

DecodedText decodeUtf8(std::string_view text);

// Ideographs, kana, hangul and full-width forms: a line may break before or after any of them.
bool isWideScript(char32_t c);
// Closing punctuation that must not start a line (",", "." and their full-width forms, brackets).
bool isNoBreakBefore(char32_t c);

} // namespace eng
