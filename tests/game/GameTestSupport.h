// Shared set-up for the game tests: a private writable folder per test, and fresh singletons so each
// test starts as a first launch.
#pragma once

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class LevelBaseLayer;

namespace gametest {

using TempFolder = testsupport::TempFolder;

// Deletes the shell's singletons, the promotion client and the stored-settings store, so the next use reads
// the disk again: what a new launch of the game sees.
void restartSingletons();

// Points the file utilities' writable folder at dir and restarts the singletons.
void useWritableFolder(const std::string& dir);

// A mono 16-bit 22050 Hz WAV of silence, with any missing parent folders.
void writeSilentWav(const std::filesystem::path& file, float seconds);

// While it lives, nothing can be written into the writable folder (a full disk, as far as the game can
// tell): the folder is moved aside and a file takes its name. The destructor puts the folder back.
class RefusedWrites {
public:
    RefusedWrites();
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_aside;
};

// For the road around the levels: while it lives, the given level numbers are played by an empty
// stand-in level (or by none at all, with `absent`), whatever this build's catalog has. On destruction
// those numbers get their earlier factories back.
class LevelsForTest {
public:
    LevelsForTest(std::initializer_list<int> standIns, std::initializer_list<int> absent = {});
    ~LevelsForTest();
    LevelsForTest(const LevelsForTest&) = delete;
    LevelsForTest& operator=(const LevelsForTest&) = delete;

private:
    std::vector<std::pair<int, std::function<LevelBaseLayer*()>>> m_earlier;
};

} // namespace gametest
