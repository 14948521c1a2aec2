/*
 * Reads the scheme off the front of a link and decides whether that link may be opened.
 * isLinkAllowed first scans the whole link for banned bytes, then asks linkScheme for the
 * lower-cased scheme and looks for it in the allow-list. Both work on bytes with ASCII rules, so
 * the locale plays no part.
 */
#include "platform/bridge/LinkSchemes.h"

#include <algorithm>

namespace bridge {

namespace {
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}
} // namespace

std::string linkScheme(std::string_view link) {
    const std::size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isLetter(link[0])) {
        return {};
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = link[i];
        if (!isLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return {};
        }
    }
    return lowered(link.substr(0, colon));
}

bool isLinkAllowed(std::string_view link, const std::vector<std::string>& allowedSchemes) {
    for (const char c : link) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values and refused
        // as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    const std::string scheme = linkScheme(link);
    if (scheme.empty()) {
        return false;
    }
    return std::any_of(allowedSchemes.begin(), allowedSchemes.end(),
                       [&](const std::string& allowed) { return lowered(allowed) == scheme; });
}

} // namespace bridge
