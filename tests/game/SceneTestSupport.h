// A headless stage for scene tests: private resource and writable folders, a 768 x 1280 window with the
// fixed-height policy, a fixed 60 Hz clock and synthetic touches and keys given in design units.
#pragma once

#include "GameTestSupport.h"

#include "engine/base/Geometry.h"
#include "engine/scene/InputInjector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CParentalGateDialog;

namespace eng {
class Scene;
}

namespace gametest {

// A full-screen photo from the shoot until the level may shoot again: the flash, the picture made a
// band a frame, the worker's file and the level's short wait, with room to spare.
constexpr int kPhotoFrames = 60;

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of 1/60 s. Before each, the stage's worker finishes what it was given, so its answers
    // come at the next frame and every run replays exactly.
    void frames(int n = 1);
    // After each frame of frames(): fixtures that draw wait here for the frame before, as a window would.
    virtual void endFrame() {}
    void touchDown(const eng::Vec2& design);
    void touchMove(const eng::Vec2& design);
    void touchUp(const eng::Vec2& design);
    // What a host sends when the system takes a touch away.
    void touchCancel(const eng::Vec2& design);
    // Down, one frame, up, one frame.
    void tap(const eng::Vec2& design);
    void key(eng::KeyCode key);
    // Runs the scene as the running one (applied by the next frame).
    void runScene(eng::Scene* scene);

    // A solid picture of that size cached as a sprite frame under name (no GL needed).
    static void addFrame(const std::string& name, int width, int height);
    // A solid PNG file under the resource root.
    void writePicture(const std::string& relativePath, int width, int height) const;

    struct SheetFrame {
        std::string name;
        int width, height;
    };
    // A sprite sheet (texture-packer format 2) under the resource root, its texture beside it named like
    // the sheet with ".png"; the frames lie side by side.
    void writeSheet(const std::string& plistPath, const std::vector<SheetFrame>& frames) const;

    // The parental gate's pictures (panel, keys, hourglass, answer slot) at the game's sizes.
    void writeGatePictures() const;
    // Taps the digits of a two-digit number on the open question's pad, then lets it settle.
    void typeOnGatePad(const CParentalGateDialog* question, int number);
    // Types the answer, or a two-digit number that is not it.
    void answerGate(const CParentalGateDialog* question, bool right);

    TempFolder resources;
    TempFolder writable;
    eng::InputInjector input;
};

} // namespace gametest
