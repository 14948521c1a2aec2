// nailspa: the game on the desktop (a window) or headless (offscreen, scripted).
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/WindowRunner.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Exits with 2 for bad options or a script that cannot be read or parsed, and with 0 after
// printing help or the version; otherwise the chosen runner's status is the exit status.
int main(int argc, char** argv) {
    const app::CommandLineResult parsed = app::parseCommandLine({argv + 1, argv + argc});
    if (!parsed.ok()) {
        std::fprintf(stderr, "nailspa: %s\nTry 'nailspa --help' for the options.\n", parsed.error.c_str());
        return 2;
    }
    const app::AppOptions& options = parsed.options;
    if (options.showHelp) {
        std::fputs(app::commandLineUsage(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::fputs(app::versionText(), stdout);
        return 0;
    }
    eng::setDebugLogEnabled(options.debugLog);
    app::InputScript script;
    if (!options.scriptFile.empty()) {
        // Binary mode hands the parser the file's bytes as they are, with no line-ending
        // translation.
        std::ifstream in(options.scriptFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "nailspa: cannot read script %s\n", options.scriptFile.c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = app::parseInputScript(text.str());
        if (!script.ok()) {
            std::fprintf(stderr, "nailspa: %s: %s\n", options.scriptFile.c_str(), script.error.c_str());
            return 2;
        }
        // Runs once the script has parsed cleanly, and passes the file name without folder or
        // extension: "runs/tour.txt" gives "tour".
        app::numberStages(script, std::filesystem::path(options.scriptFile).stem().string());
    }
    // Without a script file, the runner receives the default-constructed script.
    return options.headless ? app::runHeadless(options, script) : app::runWindow(options, script);
}
