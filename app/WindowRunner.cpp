#include "app/WindowRunner.h"

#include "app/GameHost.h"
#include "app/ScriptActions.h"
#include "app/ScriptPlayer.h"

#include "game/shell/GameStartup.h"

#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/Device.h"
#include "engine/render/SdlWindowContext.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"

#include <SDL.h>

#include <vector>

namespace app {

namespace {

constexpr int kMouseTouch = 1;
constexpr double kFrameLimit = 1.0 / 60.0;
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
    if (!icon->initWithImageFile(kIcon)) {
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

// Mouse positions are window points; the game's frame is the drawable in pixels (HiDPI differs).
eng::Vec2 toFramePixels(SDL_Window* window, int x, int y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {static_cast<float>(x) * dw / std::max(ww, 1), static_cast<float>(y) * dh / std::max(wh, 1)};
}

struct WindowLoop {
    GameHost& host;
    SDL_Window* window;
    bool mouseDown = false;
    bool quit = false;

    void handle(const SDL_Event& ev) {
        switch (ev.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                mouseDown = true;
                host.input().touchDown(kMouseTouch, toFramePixels(window, ev.button.x, ev.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown)
                host.input().touchMove(kMouseTouch, toFramePixels(window, ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                host.input().touchUp(kMouseTouch, toFramePixels(window, ev.button.x, ev.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat)
                break;
            const SDL_Keycode sym = ev.key.keysym.sym;
            const eng::KeyCode key = sym == SDLK_ESCAPE || sym == SDLK_AC_BACK ? eng::KeyCode::Back
                                     : sym == SDLK_F1 || sym == SDLK_MENU      ? eng::KeyCode::Menu
                                                                               : eng::KeyCode::None;
            if (key == eng::KeyCode::None)
                break;
            if (ev.type == SDL_KEYDOWN)
                host.input().keyPressed(key);
            else
                host.input().keyReleased(key);
            break;
        }
        case SDL_WINDOWEVENT:
            handleWindow(ev.window);
            break;
        default:
            break;
        }
    }

    void handleWindow(const SDL_WindowEvent& w) {
        switch (w.event) {
        // The host ignores a second background or foreground, whether from the window or a script.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            host.enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            host.enterForeground();
            break;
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

} // namespace

int runWindow(const AppOptions& options, const InputScript& script) {
    const eng::Size size = options.effectiveFrameSize();
    // The surface the game asks for.
    const SurfaceAttributes wanted = GameStartup::getSurfaceAttributes();
    const eng::SurfaceFormat format{wanted.red,   wanted.green, wanted.blue,
                                    wanted.alpha, wanted.depth, wanted.stencil};
    auto context = eng::SdlWindowContext::create("Nail Spa", static_cast<int>(size.width),
                                                 static_cast<int>(size.height), format);
    if (!context) {
        eng::log("nailspa: cannot open a window");
        return 1;
    }
    SDL_Window* window = context->window();
    GameHost host;
    // A window can be dragged narrower than any phone; screens are then laid out at the design's own
    // shape and shown whole rather than cut at the sides.
    eng::Stage::getInstance().setNarrowestLayout(kDesignShape);
    eng::Device::getInstance().setWindow(window);
    if (!host.start(options, std::move(context))) {
        eng::Device::getInstance().setWindow(nullptr);
        return 1;
    }

    dressWindow(window);
    WindowLoop loop{host, window};
    ScriptPlayer player(script.commands);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    std::vector<ScriptEvent> afterFrame;
    while (!loop.quit && !host.ended()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            loop.handle(ev);
        const Uint64 nowTicks = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(nowTicks - last) / frequency;
        const double sinceStart = static_cast<double>(nowTicks - start) / frequency;
        last = nowTicks;
        if (options.quitAfter && sinceStart >= *options.quitAfter)
            break;
        afterFrame.clear();
        for (const ScriptEvent& e : player.eventsDue(sinceStart)) {
            if (appliesAfterFrame(e))
                afterFrame.push_back(e);
            else if (!applyScriptEvent(host, e, options.shotsDir))
                loop.quit = true;
        }
        if (loop.quit)
            break;
        const bool away = host.inBackground();
        // Away, nothing is drawn: shots show the last frame.
        if (!away)
            host.frame(static_cast<float>(elapsed));
        for (const ScriptEvent& e : afterFrame)
            applyScriptEvent(host, e, options.shotsDir);
        if (away) {
            SDL_Delay(50);
            continue;
        }
        host.context().swapBuffers();
        // Without vsync, do not spin a core.
        const double frameTime = static_cast<double>(SDL_GetPerformanceCounter() - nowTicks) / frequency;
        if (frameTime < kFrameLimit * 0.5)
            SDL_Delay(static_cast<Uint32>((kFrameLimit - frameTime) * 1000.0));
    }
    eng::Device::getInstance().setWindow(nullptr);
    return 0;
}

} // namespace app
