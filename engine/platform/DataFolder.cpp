/*
 * Builds the path of the game's writable folder as text; nothing here creates the folder.
 * defaultWritablePath gathers the inputs from the environment and the password database, and
 * writablePathFor picks the base and joins the parts.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eng {

namespace {
bool isPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string withoutTrailingSlashes(std::string_view path) {
    // Stops at one character, so "/" survives while "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string homeFromPasswordDatabase() {
    // found->pw_dir points into this buffer, so it must be copied into the returned string before
    // the buffer goes. An entry too large for it makes the lookup fail and gives "".
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}
} // namespace

std::string writablePathFor(std::string_view xdgDataHome, std::string_view home,
                            std::string_view gameFolder) {
    if (!isPlainFolderName(gameFolder)) {
        return {};
    }
    std::string base;
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') {
        base = withoutTrailingSlashes(xdgDataHome);
    } else if (!home.empty() && home.front() == '/') {
        base = withoutTrailingSlashes(home) + "/.local/share";
    } else {
        return {};
    }
    // Without this, a data home of "/" would give "//game/" instead of "/game/".
    if (base == "/") {
        base.clear();
    }
    return base + "/" + std::string(gameFolder) + "/";
}

std::string defaultWritablePath(std::string_view gameFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string homeText = home != nullptr ? home : "";
    if (homeText.empty() || homeText.front() != '/') {
        homeText = homeFromPasswordDatabase();
    }
    return writablePathFor(xdg != nullptr ? xdg : "", homeText, gameFolder);
}

} // namespace eng
