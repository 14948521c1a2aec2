// The promotion client's URL rules: which base URL is usable, how query values are written, and which
// server paths may be fetched. Every URL is checked with libcurl's own URL parser, the same one the
// transfer uses, so what is checked is what gets fetched.
#pragma once

#include <string>
#include <string_view>

namespace promotion {

// "scheme://host[:port]" for an http or https URL with a host, no user, query or fragment and no path
// beyond "/"; scheme and host in lower case. "" for anything else.
std::string normaliseBaseUrl(std::string_view text);

// A query value: letters, digits, "-", ".", "_", "~", "," and ";" unchanged, every other byte as %XX.
std::string encodeQueryValue(std::string_view value);

// base + path, for a path from the server: it must start with "/" and hold no "@", "\", white space or
// control bytes, and the joined URL must parse with base's scheme, host and port (default port made
// explicit). "" when any rule fails. base must come from normaliseBaseUrl.
std::string joinServerPath(const std::string& base, std::string_view path);

// The URL with the value of its "installed" query parameter replaced by "(hidden)", for logs.
std::string hideInstalledValue(std::string_view url);

} // namespace promotion
