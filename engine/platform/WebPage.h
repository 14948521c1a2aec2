// What only a browser page does: keep the writable folder across reloads and hand files to the person.
// Built only for the web; the desktop has real folders for both.
#pragma once

#include <string>

namespace eng {

// Where the page keeps the game's files: IndexedDB behind this folder, mounted before main runs.
inline constexpr const char* kPageWritableFolder = "/persist/nailspa/";

// Copies what changed in the writable folder to the browser's storage (asynchronously). Cheap when
// nothing changed; a second call while one runs is skipped.
void persistPageFiles();

// Offers the file at path as a download named fileName. False when it cannot be read.
bool offerDownload(const std::string& path, const std::string& fileName);

// Hands the picture at path to the browser's share sheet where it can share files, else offers it as a
// download. False when it cannot be read.
bool sharePicture(const std::string& path, const std::string& fileName);

} // namespace eng
