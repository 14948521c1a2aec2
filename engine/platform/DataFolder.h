// Where the game keeps its own files on a desktop: the XDG data home plus the game's folder.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// xdgDataHome when it is absolute, else home + "/.local/share"; then the game folder and a final "/".
// "" when neither is absolute, or when the game folder is not one plain folder name ("", ".", "..",
// anything with "/").
std::string writablePathFor(std::string_view xdgDataHome, std::string_view home, std::string_view gameFolder);

// writablePathFor over XDG_DATA_HOME and HOME (or the user's home in the password database).
std::string defaultWritablePath(std::string_view gameFolder);

} // namespace eng
