/*
 * Checks and builds the promotion client's URLs on top of one helper, parse, which splits a URL
 * with curl and accepts http and https alone. normaliseBaseUrl rebuilds a base from those parts,
 * and joinServerPath needs such a base: it appends a path, parses both URLs and compares where
 * they lead. Both answer "" on failure, so callers must test for an empty result. encodeQueryValue
 * and hideInstalledValue work on plain text without parsing.
 */
#include "platform/promotion/PromotionUrls.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace promotion {

namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;        // the default port when none is written
    std::string writtenPort; // "" when none is written
    std::string path;
    bool hasUser = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

// Lets unique_ptr free the curl handle on every way out of parse.
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Copies the text curl allocated and frees it with curl_free. An absent part gives nullopt, which
// the hasUser, hasQuery and hasFragment checks depend on.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string out(text);
    curl_free(text);
    return out;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Only http and https, and only URLs curl itself accepts.
std::optional<UrlParts> parse(std::string_view text) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    // c_str() ends at the first NUL for curl, so without this test the text behind it would go
    // unchecked.
    if (!url || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string copy(text);
    // With no flags set, curl does not guess a missing scheme, so "example/path" fails here.
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = lower(part(url.get(), CURLUPART_SCHEME).value_or(""));
    parts.host = lower(part(url.get(), CURLUPART_HOST).value_or(""));
    parts.port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("");
    parts.writtenPort = part(url.get(), CURLUPART_PORT).value_or("");
    parts.path = part(url.get(), CURLUPART_PATH).value_or("");
    parts.hasUser =
        part(url.get(), CURLUPART_USER).has_value() || part(url.get(), CURLUPART_PASSWORD).has_value();
    parts.hasQuery = part(url.get(), CURLUPART_QUERY).has_value();
    parts.hasFragment = part(url.get(), CURLUPART_FRAGMENT).has_value();
    if ((parts.scheme != "http" && parts.scheme != "https") || parts.host.empty()) {
        return std::nullopt;
    }
    return parts;
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Bytes from 0x80 up are not refused here; they are left to curl's parser.
bool isForbiddenInPath(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == ' ' || c == '@' || c == '\\';
}

} // namespace

std::string normaliseBaseUrl(std::string_view text) {
    const std::optional<UrlParts> parts = parse(text);
    if (!parts || parts->hasUser || parts->hasQuery || parts->hasFragment || parts->path != "/") {
        return {};
    }
    std::string base = parts->scheme + "://" + parts->host;
    if (!parts->writtenPort.empty()) {
        base += ":" + parts->writtenPort;
    }
    return base;
}

std::string encodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (isUnreserved(c) || c == ',' || c == ';') {
            out += c;
            continue;
        }
        // A negative char would index outside kHex, hence the unsigned byte: "é" becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
    }
    return out;
}

std::string joinServerPath(const std::string& base, std::string_view path) {
    if (base.empty() || path.empty() || path.front() != '/') {
        return {};
    }
    for (const char c : path) {
        if (isForbiddenInPath(c)) {
            return {};
        }
    }
    const std::string joined = base + std::string(path);
    const std::optional<UrlParts> baseParts = parse(base);
    const std::optional<UrlParts> joinedParts = parse(joined);
    // A query or fragment in the server's path is allowed; only user, scheme, host and port are
    // compared.
    if (!baseParts || !joinedParts || joinedParts->hasUser || joinedParts->scheme != baseParts->scheme ||
        joinedParts->host != baseParts->host || joinedParts->port != baseParts->port) {
        return {};
    }
    return joined;
}

std::string hideInstalledValue(std::string_view url) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) {
        return std::string(url);
    }
    std::string out(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1);
    bool first = true;
    while (true) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        out += first ? "" : "&";
        first = false;
        if (pair.substr(0, 10) == "installed=") {
            out += "installed=(hidden)";
        } else {
            out += pair;
        }
        if (amp == std::string_view::npos) {
            break;
        }
        rest = rest.substr(amp + 1);
    }
    return out;
}

} // namespace promotion
