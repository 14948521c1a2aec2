#include "app/WindowRunner.h"

#include "app/GameHost.h"
#include "app/ScriptActions.h"
#include "app/ScriptPlayer.h"
#include "app/WindowInput.h"

#include "game/shell/GameStartup.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/SdlWindowContext.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"

#include <SDL.h>

#include <memory>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "engine/audio/AudioEngine.h"
#include "engine/platform/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace app {

namespace {

#ifndef __EMSCRIPTEN__
constexpr double kFrameLimit = 1.0 / 60.0; // the page is paced by the browser's animation frames
#endif
// Small enough for a corner of the desktop, large enough that every button stays a fingertip wide.
constexpr int kMinWidth = 300;
constexpr int kMinHeight = 500;
constexpr const char* kIcon = "tubiao.png";
constexpr float kDesignShape = 768.0f / 1280.0f;

const char* windowTitle() {
    return eng::Device::getInstance().getLanguage() == eng::Language::Chinese ? "美甲沙龙" : "Nail Spa";
}

// The game's title in the language it plays in, its icon, and the smallest size it is usable at.
void dressWindow(SDL_Window* window) {
    SDL_SetWindowTitle(window, windowTitle());
    SDL_SetWindowMinimumSize(window, kMinWidth, kMinHeight);
    eng::RefPtr<eng::Image> icon(eng::Image::create());
    if (!icon->initFromFile(kIcon)) {
        eng::log("window: no icon %s", kIcon);
        return;
    }
    // Decoded pictures are straight-alpha RGBA bytes, the byte order SDL_PIXELFORMAT_RGBA32 names on
    // any machine.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->getData()),
                                                              icon->getWidth(), icon->getHeight(), 32,
                                                              icon->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        eng::log("window: cannot use the icon (%s)", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

struct WindowLoop {
    GameHost& host;
    SDL_Window* window;
    WindowInput pointer{host.input(), window};
    bool quit = false;

    void handle(const SDL_Event& ev) {
        if (pointer.handle(ev))
            return;
        if (ev.type == SDL_QUIT)
            quit = true;
        else if (ev.type == SDL_WINDOWEVENT)
            handleWindow(ev.window);
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
#ifndef __EMSCRIPTEN__
        // The host ignores a second background or foreground, whether from the window or a script.
        // A page is told by its visibility instead (see pageVisibilityChanged).
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            host.enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            host.enterForeground();
            break;
#endif
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            if (dw > 0 && dh > 0)
                eng::Stage::getInstance().setFrameSize({static_cast<float>(dw), static_cast<float>(dh)});
            break;
        }
        default:
            break;
        }
    }
};

// One window's run: stepped by a loop on the desktop, once per animation frame in a page.
struct WindowRun {
    WindowRun(const AppOptions& o, SDL_Window* w)
        : options(o)
        , window(w) {}

    const AppOptions& options;
    GameHost host;
    SDL_Window* window;
    std::unique_ptr<WindowLoop> loop;
    std::unique_ptr<ScriptPlayer> player;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 start = 0;
    Uint64 last = 0;
    std::vector<ScriptEvent> afterFrame;

    // False when the run is over.
    bool step() {
        if (loop->quit || host.ended())
            return false;
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            loop->handle(ev);
        const Uint64 nowTicks = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(nowTicks - last) / frequency;
        const double sinceStart = static_cast<double>(nowTicks - start) / frequency;
        last = nowTicks;
        if (options.quitAfter && sinceStart >= *options.quitAfter)
            return false;
        afterFrame.clear();
        for (const ScriptEvent& e : player->eventsDue(sinceStart)) {
            if (appliesAfterFrame(e))
                afterFrame.push_back(e);
            else if (!applyScriptEvent(host, e, options.shotsDir))
                loop->quit = true;
        }
        if (loop->quit)
            return false;
        const bool away = host.inBackground();
        // Away, nothing is drawn: shots show the last frame.
        if (!away)
            host.frame(static_cast<float>(elapsed));
        for (const ScriptEvent& e : afterFrame)
            applyScriptEvent(host, e, options.shotsDir);
        if (away) {
#ifndef __EMSCRIPTEN__
            SDL_Delay(50);
#endif
            return true;
        }
        host.context().swapBuffers();
#ifdef __EMSCRIPTEN__
        // Settings and progress reach the browser's storage within a second of being written.
        if (++framesSinceStored >= 60) {
            framesSinceStored = 0;
            eng::persistPageFiles();
        }
#else
        // Without vsync, do not spin a core.
        const double frameTime = static_cast<double>(SDL_GetPerformanceCounter() - nowTicks) / frequency;
        if (frameTime < kFrameLimit * 0.5)
            SDL_Delay(static_cast<Uint32>((kFrameLimit - frameTime) * 1000.0));
#endif
        return true;
    }

    int framesSinceStored = 0;
};

#ifdef __EMSCRIPTEN__
// A hidden tab gets no animation frames, so SDL's hidden and shown events would wait for the tab to
// show again while the music played on: the page's visibility reaches the game at once instead.
EM_BOOL pageVisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* run) {
    GameHost& host = static_cast<WindowRun*>(run)->host;
    if (e->hidden)
        host.enterBackground();
    else
        host.enterForeground();
    return EM_FALSE;
}

// The page shows whether the game is away, whether its music plays and how often it went either way.
void reportAwayToPage(bool away) {
    // Commas only inside parentheses: EM_ASM is a macro.
    EM_ASM(
        {
            const changes = (window.nailspaAway ? window.nailspaAway.changes : 0) + 1;
            window.nailspaAway = ({away : $0 != 0, musicPlaying : $1 != 0, changes : changes});
        },
        away ? 1 : 0, eng::AudioEngine::getInstance().isMusicPlaying() ? 1 : 0);
}

void stepInPage(void* run) {
    auto* r = static_cast<WindowRun*>(run);
    if (!r->step()) {
        emscripten_cancel_main_loop();
        eng::persistPageFiles();
    }
}
#endif

} // namespace

int runWindow(const AppOptions& options, const InputScript& script) {
    eng::Size size = options.effectiveFrameSize();
#ifdef __EMSCRIPTEN__
    // The page's canvas fills the browser window.
    size = {static_cast<float>(EM_ASM_INT({ return window.innerWidth; })),
            static_cast<float>(EM_ASM_INT({ return window.innerHeight; }))};
#endif
    // The surface the game asks for.
    const SurfaceAttributes wanted = GameStartup::getSurfaceAttributes();
    const eng::SurfaceFormat format{wanted.red,   wanted.green, wanted.blue,
                                    wanted.alpha, wanted.depth, wanted.stencil};
    // A dock matches the window to the menu entry by this class (the entry's StartupWMClass, and on
    // Wayland the entry's own name).
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", NAILSPA_APP_ID);
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", NAILSPA_APP_ID);
    eng::logDebug("window: class %s", NAILSPA_APP_ID);
    auto context = eng::SdlWindowContext::create("Nail Spa", static_cast<int>(size.width),
                                                 static_cast<int>(size.height), format);
    if (!context) {
        eng::log("nailspa: cannot open a window");
        return 1;
    }
    // Lives as long as the page on the web, where main returns while the game goes on.
    auto run = std::make_unique<WindowRun>(options, context->window());
    // A window can be dragged narrower than any phone; screens are then laid out at the design's own
    // shape and shown whole rather than cut at the sides.
    eng::Stage::getInstance().setNarrowestLayout(kDesignShape);
    eng::Device::getInstance().setWindow(run->window);
    if (!run->host.start(options, std::move(context))) {
        eng::Device::getInstance().setWindow(nullptr);
        return 1;
    }
    dressWindow(run->window);
    run->loop = std::make_unique<WindowLoop>(WindowLoop{run->host, run->window});
    run->player = std::make_unique<ScriptPlayer>(script.commands);
    run->start = run->last = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    run->host.setAwayListener(reportAwayToPage);
    emscripten_set_visibilitychange_callback(run.get(), false, pageVisibilityChanged);
    // A page opened in a tab behind the current one starts away.
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden)
        run->host.enterBackground();
    emscripten_set_main_loop_arg(stepInPage, run.release(), 0, false);
    return 0;
#else
    while (run->step()) {
    }
    eng::Device::getInstance().setWindow(nullptr);
    return 0;
#endif
}

} // namespace app
