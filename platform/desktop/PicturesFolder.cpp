/*
 * Works out where the user's pictures go, from environment variables, the password database and
 * the user-dirs file. userPicturesFolder finds the home and config folders, passes the file's text
 * to picturesDirFromUserDirs, and falls back to a folder under home when that gives "". The parser
 * takes text and home as arguments and touches no files itself. isPlainFileName stands apart, as a
 * check on names before they are joined to a folder.
 */
#include "platform/desktop/PicturesFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bridge {

namespace {
// Includes the "=", so a line with a space before it does not match.
constexpr std::string_view kKey = "XDG_PICTURES_DIR=";

std::string_view trimmedLeft(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// The text between the quotes of "...", escapes undone; false when the value is not one quoted string.
bool unquote(std::string_view value, std::string& out) {
    if (value.size() < 2 || value.front() != '"') {
        return false;
    }
    out.clear();
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            out += value[++i];
        } else if (c == '"') {
            // Only spaces and tabs may follow the closing quote; a trailing remark or a carriage
            // return makes the value malformed.
            return trimmedLeft(value.substr(i + 1)).empty();
        } else {
            out += c;
        }
    }
    return false; // no closing quote
}

std::string homeFolder() {
    // A relative HOME counts as unset, and the password entry is tried next.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}
} // namespace

std::string picturesDirFromUserDirs(std::string_view userDirsText, std::string_view home) {
    std::string found;
    std::istringstream lines{std::string(userDirsText)};
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string_view line = trimmedLeft(raw);
        if (!line.starts_with(kKey)) {
            continue;
        }
        std::string value;
        if (!unquote(line.substr(kKey.size()), value)) {
            // A malformed later entry also cancels an earlier good one, because the last entry
            // decides.
            found.clear();
            continue;
        }
        // With home "/home/u", "$HOME/Pics" becomes "/home/u/Pics". The test on character 5 keeps
        // "$HOMEX/Pics" from being expanded.
        if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
            found = home.empty() ? std::string() : std::string(home) + value.substr(5);
        } else if (value.starts_with('/')) {
            found = value;
        } else {
            found.clear();
        }
    }
    return found;
}

std::string userPicturesFolder() {
    const std::string home = homeFolder();
    std::string configHome;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        configHome = xdg;
    } else if (!home.empty()) {
        configHome = home + "/.config";
    }
    if (!configHome.empty()) {
        std::ifstream file(configHome + "/user-dirs.dirs");
        if (file) {
            std::stringstream text;
            text << file.rdbuf();
            if (std::string dir = picturesDirFromUserDirs(text.str(), home); !dir.empty()) {
                return dir;
            }
        }
    }
    // Reached when the file is missing or holds no usable entry.
    return home.empty() ? std::string() : home + "/Pictures";
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // Unsigned, so the bytes of UTF-8 names pass.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

} // namespace bridge
