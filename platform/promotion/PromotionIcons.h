// Where promotion icons live on disk. An icon is stored in the writable folder under a name the client
// makes itself: the icon URL's last path segment when that is a plain picture name, else a hash of the
// URL. The server never picks a path, so no icon can land outside the writable folder or on top of the
// stored settings or a saved photo. The writable folder is not a search path, so an icon never hides a
// packaged picture of the same name.
#pragma once

#include <string>
#include <string_view>

namespace promotion {

// "[A-Za-z0-9][A-Za-z0-9._-]{0,99}" ending in ".png", ".jpg" or ".jpeg" (any case), and not the saved
// photo's name pattern (six numbers joined by "_", ".png").
bool isPlainIconName(std::string_view name);
bool isPhotoName(std::string_view name);

// The last path segment of the URL (query and fragment removed) when it is a plain icon name, else 16
// hex digits of a 64-bit FNV-1a hash of the whole URL followed by ".png".
std::string iconFileName(std::string_view url);

// A regular file (a link or a folder of that name does not count).
bool isIconFile(const std::string& path);

// True when path is a file name this client makes, directly inside writableFolder (which ends in "/").
bool isClientIconPath(const std::string& path, const std::string& writableFolder);

// A download writes to the icon's path plus this, mkstemp's six unique characters, and renames on success.
inline constexpr std::string_view kDownloadSuffixPattern = ".XXXXXX";
// A plain icon name followed by "." and six letters or digits: what a download killed half-way leaves.
bool isDownloadLeftoverName(std::string_view name);
// Removes such regular files from writableFolder (nothing else, nothing below it), one log line each.
// Only while no download runs: a running one's temporary file has the same shape.
void removeDownloadLeftovers(const std::string& writableFolder);

} // namespace promotion
