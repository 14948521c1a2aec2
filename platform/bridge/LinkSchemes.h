// Which links may be handed out to be opened: the scheme (RFC 3986: a letter, then letters, digits, "+",
// "-" or ".", up to the first ":") must be in the allow-list, ignoring case, and the link must hold no
// spaces or control bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bridge {

// "" when the link has no well-formed scheme. Lower case.
std::string linkScheme(std::string_view link);

bool isLinkAllowed(std::string_view link, const std::vector<std::string>& allowedSchemes);

} // namespace bridge
