// GameStartup: the game's object for the application callbacks. The app (window or headless) makes one,
// calls launch once its view and folders are set up, forwards background and
// foreground, and destroys it when the process ends.
//
// Launch: picture unscrambling, the promotion kick-off, the banner, the photo savers' album copy, what
// killed photo saves left, the game's own album (each photo kept there too; tidied on the worker), the
// resource set and design resolution (768 x 1280, fixed height), the language folder, then the home
// scene. Holds no game state;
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

class GameStartup {
public:
    // Seeds the 48-bit random family with the current time in seconds.
    explicit GameStartup(GameConfig config = {});
    // Releases the promotion client (manager, then HTTP client), ends the audio engine, releases the
    // string table and stops keeping photos in the album.
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    // Always true: a missing folder simply yields no files.
    bool launch();
    // Stops drawing, tells the running scene's layers, pauses the music.
    void enterBackground();
    // Starts drawing, tells the layers, resumes the music when it is switched on.
    void enterForeground();
    static SurfaceAttributes getSurfaceAttributes() { return {}; }

    // The search paths launch appends, in order, for a resource set and a language.
    static std::vector<std::string> launchSearchPaths(bool wp8, bool chinese);
    const GameConfig& getConfig() const { return m_config; }

private:
    void registerResourceUnscrambling() const;
    void startPromotion() const;
    void keepPhotosInAlbum() const;

    GameConfig m_config;
};
