// Whole-file reads for the renderer's loaders (pictures, sheets), in one place so the loaders do not
// care where bytes come from. Goes through ResourceFiles: search paths and the unscrambling hook apply.
#pragma once

#include "engine/resources/ResourceFiles.h"

#include <optional>
#include <string>

namespace eng {

// The resolved full path of a resource, or "" when it cannot be found (logged once by name).
std::string resourceFullPath(const std::string& filename);
// The key a cache files a resource under: its full path when it exists, else the name itself.
// Never logs, so lookups and removals of absent names stay quiet.
std::string resourceKey(const std::string& filename);
// nullopt when the file cannot be found or read.
std::optional<Bytes> readResourceFile(const std::string& filename);

} // namespace eng
