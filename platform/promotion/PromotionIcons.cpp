/*
 * Turns an icon URL into a local file name, and judges names and paths by the same rule.
 * isPlainIconName is the core: iconFileName keeps a URL segment only when it passes, while
 * isClientIconPath and isDownloadLeftoverName strip a folder or a suffix and then ask it about the
 * rest.
 */
#include "platform/promotion/PromotionIcons.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <regex>

namespace promotion {

namespace {

bool isAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The ending must be given in lower case: only the text's letters are folded, so an ending with
// capitals never matches.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != ending[i]) {
            return false;
        }
    }
    return true;
}

uint64_t fnv1a(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast stops bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace

bool isPhotoName(std::string_view name) {
    static const std::regex photo("-?[0-9]+(_-?[0-9]+){5}\\.png", std::regex::icase);
    return std::regex_match(name.begin(), name.end(), photo);
}

bool isPlainIconName(std::string_view name) {
    // Emptiness is tested first because front() needs a character. The rule for the first
    // character also refuses "..", hidden names and a leading "-".
    if (name.empty() || name.size() > 100 || !isAlnum(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!isAlnum(c) && c != '.' && c != '_' && c != '-') {
            return false;
        }
    }
    const bool picture = endsWithIgnoringCase(name, ".png") || endsWithIgnoringCase(name, ".jpg") ||
                         endsWithIgnoringCase(name, ".jpeg");
    return picture && !isPhotoName(name);
}

std::string iconFileName(std::string_view url) {
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (isPlainIconName(segment)) {
        return std::string(segment);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    uint64_t hash = fnv1a(url);
    std::string name(16, '0');
    // Fills from the last digit, low four bits first, so leading zeros stay and the name has a
    // fixed length. It passes isPlainIconName too.
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        name[static_cast<std::size_t>(i)] = kHex[hash & 0x0f];
    }
    return name + ".png";
}

bool isIconFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

bool isClientIconPath(const std::string& path, const std::string& writableFolder) {
    // A "/" left after the folder fails the name check, so with "/w/" the path "/w/sub/a.png" is
    // refused.
    if (writableFolder.empty() || path.size() <= writableFolder.size() ||
        path.compare(0, writableFolder.size(), writableFolder) != 0) {
        return false;
    }
    return isPlainIconName(std::string_view(path).substr(writableFolder.size()));
}

bool isDownloadLeftoverName(std::string_view name) {
    constexpr std::size_t unique = kDownloadSuffixPattern.size() - 1;
    // "a.png.Ab12Cd" has 12 characters: the dot is at 12 - 6 - 1 = 5, and "a.png" goes before it.
    // The size test keeps that index from wrapping.
    if (name.size() <= unique + 1 || name[name.size() - unique - 1] != '.') {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - unique);
    return std::all_of(tail.begin(), tail.end(), isAlnum) &&
           isPlainIconName(name.substr(0, name.size() - unique - 1));
}

void removeDownloadLeftovers(const std::string& writableFolder) {
    namespace fs = std::filesystem;
    if (writableFolder.empty()) {
        return;
    }
    std::error_code error;
    // An error while listing ends the loop instead of throwing; a failed removal goes to its own
    // error code, so the scan continues.
    for (fs::directory_iterator it(writableFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (isDownloadLeftoverName(name) && it->symlink_status(ignored).type() == fs::file_type::regular &&
            fs::remove(it->path(), ignored)) {
            eng::logDebug("removed %s, left by an interrupted download", name.c_str());
        }
    }
}

} // namespace promotion
