// The user's pictures folder on a desktop, the way the XDG user-dirs convention gives it.
#pragma once

#include <string>
#include <string_view>

namespace bridge {

// The XDG_PICTURES_DIR entry of a user-dirs.dirs file: a double-quoted value that is absolute or starts
// with "$HOME", with backslash escapes; the last entry wins. "" when there is none or it is malformed.
std::string picturesDirFromUserDirs(std::string_view userDirsText, std::string_view home);

// From $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else home + "/Pictures"; "" without a home.
std::string userPicturesFolder();

// A name that stays inside the folder it is joined to: not empty, not "." or "..", without "/", NUL or
// other control bytes.
bool isPlainFileName(std::string_view name);

} // namespace bridge
