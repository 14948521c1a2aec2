// A headless stage for the level tests: the scene fixture plus an off-screen GL renderer, so masks and
// photographs draw for real and can be read back. Pictures of fixed sizes stand in for the level's
// resources: a 400 x 500 hand, bars, tools, stamps and markers.
#pragma once

#include "SceneTestSupport.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <string>

namespace eng {
class Image;
class RenderTexture;
} // namespace eng

class GameScene;
class LevelOneLayer;

namespace gametest {

constexpr int kHandWidth = 400;
constexpr int kHandHeight = 500;

class LevelFixture : public SceneFixture {
protected:
    // With a renderer the masks and photographs are drawn and can be read back; without one the level
    // runs its logic only (much faster).
    virtual bool drawsFrames() const { return true; }
    void SetUp() override;
    void TearDown() override;
    void endFrame() override;

    // The frames and pictures every level screen of these tests uses.
    void addLevelPictures();
    // Runs a GameScene for the level and returns its level layer.
    GameScene* startGame(int passLevel);
    LevelOneLayer* startLevelOne();

    // The tray button of a tool tag, in window coordinates.
    eng::Vec2 trayPoint(int tag) const;
    // A hand point given as a fraction of the hand, in window coordinates.
    eng::Vec2 handPoint(float fx, float fy) const;
    // Press the tray button, drag through the points (`steps` moves a frame each per leg; one move per
    // leg tests only the leg's end), lift, let the tool fly home.
    void dragTool(int tag, const std::vector<eng::Vec2>& points, bool release = true, int steps = 1);

    // Alpha of a render texture's pixel at (x, y) counted from its bottom-left corner.
    static int alphaAt(eng::RenderTexture* texture, int x, int y);
    // The running frame read back; pixel at window (x, y), y up.
    eng::Rgba screenAt(int x, int y);

    std::unique_ptr<eng::HeadlessContext> context;
    std::unique_ptr<eng::Renderer> renderer;
    GameScene* scene = nullptr;
    LevelOneLayer* level = nullptr;
};

} // namespace gametest
