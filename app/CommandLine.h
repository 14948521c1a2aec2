// The options of the `nailspa` executable, parsed from argv.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    // Frame size in pixels; unset means 450x750 in a window, 768x1280 headless.
    std::optional<eng::Size> frameSize;
    std::string resourcesDir; // empty: next to the executable, then the installed share folder
    std::string writableDir;  // empty: the per-user data folder
    std::string language;     // "zh", "en" or empty (device language)
    std::optional<uint32_t> seed;
    std::string scriptFile;
    std::string shotsDir; // folder for relative shot and dump names; empty: the current folder
    std::optional<double> quitAfter;
    std::optional<int> startLevel;
    // The parents' switches, each on|off, stored before the game starts; unset leaves the stored
    // choice alone: --parental-gate, --all-levels, --promotion, --music, --sound.
    std::optional<bool> parentalGate;
    std::optional<bool> allLevels;
    std::optional<bool> promotion;
    std::optional<bool> music;
    std::optional<bool> sound;
    bool debugLog = false;    // the engine's running commentary on standard error
    std::string promotionUrl; // empty: the built-in promotion server
    bool showHelp = false;
    bool showVersion = false;

    eng::Size effectiveFrameSize() const;
};

struct CommandLineResult {
    AppOptions options;
    std::string error; // empty on success
    bool ok() const { return error.empty(); }
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
// The synopsis and one line per option.
const char* commandLineUsage();
// "nailspa VERSION", the project's version.
const char* versionText();

} // namespace app
