// Where sound files are found: the same search paths as every other resource.
#pragma once

#include <string>

namespace eng {

// The full path of a sound, or "" when it cannot be found.
std::string findSoundFile(const std::string& name);

} // namespace eng
