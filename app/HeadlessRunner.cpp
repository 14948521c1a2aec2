#include "app/HeadlessRunner.h"

#include "app/GameHost.h"
#include "app/ScriptActions.h"
#include "app/ScriptPlayer.h"

#include "engine/base/Log.h"
#include "engine/render/HeadlessContext.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"

#include <algorithm>
#include <cstdlib>

namespace app {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// With nothing else to end it, a headless run stops this long after the script's last input.
constexpr double kTailAfterScript = 1.0;
constexpr double kRunWithoutScript = 5.0;

double endOfScript(const InputScript& script) {
    double end = 0.0;
    for (const ScriptCommand& c : script.commands) {
        const double duration = c.kind == ScriptCommand::Kind::Drag ? c.values[4] : 0.0;
        end = std::max(end, c.time + duration);
    }
    return end;
}

} // namespace

int runHeadless(const AppOptions& options, const InputScript& script) {
    // Real mixer code, no sound card, unless the caller chose a driver (the disk driver records the mix).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const eng::Size size = options.effectiveFrameSize();
    auto context = eng::HeadlessContext::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!context) {
        eng::log("nailspa: no offscreen GL context");
        return 1;
    }
    GameHost host;
    if (!host.start(options, std::move(context)))
        return 1;

    double stopAt = options.quitAfter ? *options.quitAfter
                                      : (script.commands.empty() ? kRunWithoutScript
                                                                 : endOfScript(script) + kTailAfterScript);
    ScriptPlayer player(script.commands);
    std::vector<ScriptEvent> afterFrame;
    for (long frame = 0;; ++frame) {
        const double now = frame * kFrameTime;
        if (now > stopAt + 1e-9 || host.ended())
            break;
        bool quit = false;
        afterFrame.clear();
        for (const ScriptEvent& e : player.eventsDue(now)) {
            if (appliesAfterFrame(e))
                afterFrame.push_back(e);
            else if (!applyScriptEvent(host, e, options.shotsDir))
                quit = true;
            if (quit)
                break;
        }
        if (quit)
            break;
        // File work asked for in a frame is done before the next, so a script replays exactly.
        eng::Stage::getInstance().getWorker().waitUntilIdle();
        host.frame(static_cast<float>(kFrameTime));
        for (const ScriptEvent& e : afterFrame)
            applyScriptEvent(host, e, options.shotsDir);
        host.context().swapBuffers();
    }
    return 0;
}

} // namespace app
