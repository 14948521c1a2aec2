// Shared set-up for the bridge tests: a private writable folder, a fresh facade standing for a launch,
// and captured log lines.
#pragma once

#include "tests/support/TempFolder.h"

#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "platform/bridge/CPlatformDelegate.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platformtest {

using TempFolder = testsupport::TempFolder;

// Points the writable folder (and so the stored settings) at dir, dropping the loaded settings.
void useWritableFolder(const std::filesystem::path& dir);

// A facade of its own, built the way the game's single one is at launch (reads "EnableShake", sets the
// Java class path). Owned by the returned handle.
eng::RefPtr<CPlatformDelegate> launchFacade();

// Collects every engine log line while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(const std::string& line) const;

private:
    std::vector<std::string> _lines;
    eng::LogSink _previous;
};

} // namespace platformtest
