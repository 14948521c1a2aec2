// Where the generated resource tree is: given on the command line, next to the build, or installed.
#pragma once

#include <string>

namespace app {

// The folder holding the running executable ("" when it cannot be read).
std::string executableDir();
// First existing of: `given`; <exe>/../resources (build tree); <exe>/../share/nailspa/resources (installed).
// Empty when none exists.
std::string locateResources(const std::string& given);

} // namespace app
