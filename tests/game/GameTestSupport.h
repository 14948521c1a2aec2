// Shared set-up for the game tests: a private writable folder per test, and fresh singletons so each
// test starts as a first launch.
#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace gametest {

using TempFolder = testsupport::TempFolder;

// Deletes the shell's singletons, the promotion client and the stored-settings store, so the next use reads
// the disk again: what a new launch of the game sees.
void restartSingletons();

// Points the file utilities' writable folder at dir and restarts the singletons.
void useWritableFolder(const std::string& dir);

// A mono 16-bit 22050 Hz WAV of silence, with any missing parent folders.
void writeSilentWav(const std::filesystem::path& file, float seconds);

} // namespace gametest
