// LaunchedGame: the game launched for a benchmark the way `nailspa --headless` launches it, at
// 768 x 1280: the real start-up, the generated resources, empty caches and a fresh writable folder per
// launch. Drives it as a player does (touches in design units) and reaches its screens the way the
// game reaches them.
//
// Missing resources: watchForMissingResources() (once, in main) catches every log line saying the game
// drew less than it meant to (a missing frame, sheet, picture or file); missingResources() lists them,
// and the benchmark program fails when any were logged.
//
// Ownership: holds the host (which owns the GL context and renderer) and a fresh writable folder,
// removed when the launch ends. The nodes it returns belong to the running scene.
#pragma once

#include "app/GameHost.h"

#include "engine/base/Geometry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class GLContext;
class Node;
class Renderer;
} // namespace eng

class LevelBaseLayer; // the level on screen (game/level)

namespace bench {

constexpr int kFrameWidth = 768;
constexpr int kFrameHeight = 1280;
constexpr float kFrameTime = 1.0f / 60.0f;
// Long enough for entry animations and the finish screen's hearts to end.
constexpr int kSettleFrames = 150;

void watchForMissingResources();
const std::vector<std::string>& missingResources();
// A missing resource seen elsewhere (another process of the benchmark).
void addMissingResource(const std::string& line);

class LaunchedGame {
public:
    // Launches on the given context, or on a new headless one of the frame's size; in the given writable
    // folder (a returning player's, kept), or in a fresh one removed at the end.
    explicit LaunchedGame(std::unique_ptr<eng::GLContext> context = nullptr,
                          const std::filesystem::path& writable = {});
    ~LaunchedGame();
    LaunchedGame(const LaunchedGame&) = delete;
    LaunchedGame& operator=(const LaunchedGame&) = delete;

    bool started() const { return _started; }
    bool saveShot(const std::string& path) const { return _host.saveShot(path); }
    eng::Renderer& renderer() const;

    void frames(int n);
    // One frame drawn to completion.
    void finishedFrame();
    void down(const eng::Vec2& p);
    void move(const eng::Vec2& p);
    void up(const eng::Vec2& p);
    void tap(const eng::Vec2& p);

    // What the level selection does for a level: pass level and role, then the game scene, settled.
    void enterLevel(int number);
    LevelBaseLayer* level() const;
    eng::Vec2 handCentre() const;
    static eng::Vec2 centreOf(const eng::Node* node);
    // The first visible node tagged so under node, itself excluded; nullptr when none is.
    static const eng::Node* findVisibleTag(const eng::Node* node, int tag);

private:
    // Everything a previous launch in this process left behind, so each launch loads what it needs.
    static void forgetEverything();

    std::filesystem::path _writable;
    bool _freshWritable = false;
    app::GameHost _host;
    bool _started = false;
};

} // namespace bench
