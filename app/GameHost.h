// GameHost: one running game on one GL context, the same for the window and headless.
//
// Owns the context, the renderer and the game's start-up object; lends the renderer to the stage.
// Input from the platform (window events or a script) goes through `input()`; `frame(dt)` runs one
// stage step. Shots read the default framebuffer after the frame has been drawn. Holds a copy of the
// away listener the platform sets.
#pragma once

#include "app/CommandLine.h"
#include "app/StateDump.h"

#include "engine/scene/InputInjector.h"

#include <functional>
#include <memory>
#include <string>

class GameStartup;

namespace eng {
class GLContext;
class Renderer;
} // namespace eng

namespace app {

class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Sets up folders, language and seed, takes over the context and launches the game.
    // Returns false (with the reason logged) when it cannot start.
    bool start(const AppOptions& options, std::unique_ptr<eng::GLContext> context);

    void frame(float dt);
    bool ended() const;

    eng::InputInjector& input() { return _input; }
    // The app goes away and comes back (home key, a call). Each is ignored when already so.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return _inBackground; }
    // Told after each real change (a repeated one is not), with the new state.
    void setAwayListener(std::function<void(bool away)> listener) { _awayListener = std::move(listener); }
    // The GL context is destroyed with every GL name in it, then its renderer, and both are made again,
    // as Android does behind the game's back: the loss itself is not told, the engine finds the names
    // gone. What was painted comes back from the copies kept when the game went to the background;
    // called while in front, the game goes away and comes back around the loss, as only an app sent
    // away loses its context there. False when no new context could be made (nothing can be drawn).
    bool loseContext();

    // The last drawn frame as a PNG at `path`.
    bool saveShot(const std::string& path) const;
    // The inspector JSON at `path`.
    bool saveDump(const std::string& path) const;
    std::string dumpText() const;

    eng::GLContext& context() const { return *_context; }

private:
    std::unique_ptr<eng::GLContext> _context;
    std::unique_ptr<eng::Renderer> _renderer;
    std::unique_ptr<GameStartup> _game;
    eng::InputInjector _input;
    StateDump _dumper;
    bool _inBackground = false;
    std::function<void(bool)> _awayListener;
};

} // namespace app
