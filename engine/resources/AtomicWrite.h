// Replacing a file's contents so that a crash at any moment leaves either the old or the new file.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Writes to a uniquely named temporary file beside the target, flushes it to disk, renames it over the
// target and flushes the folder. On failure the target is untouched and no temporary file is left.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// Removes the temporary files that writes of path killed half-way left beside it (never path itself).
// Only for a file one process writes: another writer's temporary file would go too.
void removeStaleTemporaryFiles(const std::string& path);

} // namespace eng
