// UTF-8 <-> UTF-16 for the Java side. Java strings are UTF-16; JNI's own "UTF" functions speak a modified
// UTF-8 that garbles characters outside the basic plane, so the bridge converts itself.
// Ill-formed input never fails: each maximal ill-formed subsequence (UTF-8) or lone surrogate (UTF-16)
// becomes one U+FFFD, as Unicode recommends.
#pragma once

#include <string>
#include <string_view>

namespace bridge {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace bridge
