// AppDelegate: the game's object for the application callbacks. The app (window or headless) makes one,
// calls applicationDidFinishLaunching once its view and folders are set up, forwards background and
// foreground, and destroys it when the process ends.
//
// Launch: picture unscrambling, the promotion kick-off, the banner, the resource set and design
// resolution (768 x 1280, fixed height), the language folder, then the home scene. Holds no game state;
// owns nothing but its configuration.
#pragma once

#include "game/shell/GameConfig.h"

#include <string>
#include <vector>

// What the game asks of the drawing surface.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
};

class AppDelegate {
public:
    // Seeds the 48-bit random family with the current time in seconds.
    explicit AppDelegate(GameConfig config = {});
    // Releases the promotion client (manager, then HTTP client), ends the audio engine and releases the
    // string table.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Always true: a missing folder simply yields no files.
    bool applicationDidFinishLaunching();
    // Stops drawing, tells the running scene's layers, pauses the music.
    void applicationDidEnterBackground();
    // Starts drawing, tells the layers, resumes the music when it is switched on.
    void applicationWillEnterForeground();
    static SurfaceAttributes getSurfaceAttributes() { return {}; }

    // The search paths launch appends, in order, for a resource set and a language.
    static std::vector<std::string> launchSearchPaths(bool wp8, bool chinese);
    const GameConfig& getConfig() const { return m_config; }

private:
    void registerResourceUnscrambling() const;
    void startPromotion() const;

    GameConfig m_config;
};
