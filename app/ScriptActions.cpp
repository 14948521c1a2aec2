/*
 * Carries out one script event on a running GameHost. Touches, keys and acceleration go to the
 * host's injector, shots and dumps become files, and the rest call the host or print. The runner
 * uses appliesAfterFrame to decide whether an event is applied before or after the frame, and a
 * false result from applyScriptEvent to stop.
 */
#include "app/ScriptActions.h"

#include "app/GameHost.h"

#include "engine/base/Log.h"

#include <filesystem>

#include <cstdio>

namespace app {

namespace {

// With the current folder /tmp, "a.png" and the output folder "out" give /tmp/out/a.png; an
// absolute name ignores the output folder. Missing parent folders are created, and an error there
// is not reported here but shows when the file is written.
std::string outputPath(const std::string& name, const std::string& outputDir) {
    std::filesystem::path path(name);
    if (path.is_relative() && !outputDir.empty())
        path = std::filesystem::path(outputDir) / path;
    std::error_code ec;
    // The engine writes only absolute paths.
    path = std::filesystem::absolute(path, ec).lexically_normal();
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    return path.string();
}

} // namespace

bool appliesAfterFrame(const ScriptEvent& event) {
    return event.kind == ScriptEvent::Kind::Shot || event.kind == ScriptEvent::Kind::Dump;
}

bool applyScriptEvent(GameHost& host, const ScriptEvent& e, const std::string& outputDir) {
    // One fixed id makes down, move and up parts of the same touch; a script plays a single
    // finger.
    constexpr int kScriptTouch = 1;
    using K = ScriptEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
        host.input().touchDown(kScriptTouch, {e.x, e.y});
        break;
    case K::TouchMove:
        host.input().touchMove(kScriptTouch, {e.x, e.y});
        break;
    case K::TouchUp:
        host.input().touchUp(kScriptTouch, {e.x, e.y});
        break;
    case K::TouchCancel:
        host.input().touchCancel(kScriptTouch, {e.x, e.y});
        break;
    case K::Key:
        host.input().key(e.argument == "back" ? eng::KeyCode::Back : eng::KeyCode::Menu);
        break;
    case K::Accel:
        host.input().acceleration(e.x, e.y, e.z);
        break;
    case K::Shot: {
        const std::string path = outputPath(e.argument, outputDir);
        // A file that cannot be written is logged and the run goes on.
        if (!host.saveShot(path))
            eng::log("nailspa: cannot write shot %s", path.c_str());
        break;
    }
    case K::Dump: {
        const std::string path = outputPath(e.argument, outputDir);
        if (!host.saveDump(path))
            eng::log("nailspa: cannot write dump %s", path.c_str());
        break;
    }
    case K::Stage:
        // Progress for whoever watches the run; the engine's own lines stay on standard error.
        std::printf("%s\n", e.argument.c_str());
        // Output to a pipe is usually buffered, so without the flush a watcher would see progress
        // late.
        std::fflush(stdout);
        break;
    case K::Quit:
        return false;
    case K::Background:
        host.enterBackground();
        break;
    case K::Foreground:
        host.enterForeground();
        break;
    case K::ContextLoss:
        if (!host.loseContext()) {
            eng::log("nailspa: no GL context after the context loss; stopping");
            return false;
        }
        break;
    }
    return true;
}

} // namespace app
