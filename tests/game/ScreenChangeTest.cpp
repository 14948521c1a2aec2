// Screen changes that come too fast or go to a screen of the same kind: the screen that ends up running
// draws its pictures, and the frames it looks up later are still there.
#include "LevelTestSupport.h"

#include "game/levels/LevelOneLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Marks the scene being replaced (the new one may well reuse its address).
constexpr int kOldTag = 4711;

// Supplies the sheets and backgrounds of the home, level selection and level screens, and collects
// log lines so a test can count refused scene changes. The pictures are real files, so each screen
// loads and releases them itself as it comes and goes.
class ScreenChangeFixture : public gametest::LevelFixture {
protected:
    void SetUp() override {
        gametest::LevelFixture::SetUp();
        writeSheet("img/homeScene.plist", {{"kaishi_1.png", 300, 120},
                                           {"kaishi_5.png", 200, 90},
                                           {"kaishi_2_1.png", 60, 60},
                                           {"kaishi_2_2.png", 60, 62},
                                           {"kaishi_4.png", 90, 70}});
        writeSheet("platform.plist", {{"platform_dummy.png", 4, 4}});
        writePicture("img/bg/kaishi_.jpg", 768, 1280);
        writeSheet("img/levelScene.plist", {{"xuanze_2.png", 200, 150},
                                            {"xuanze_3.png", 200, 150},
                                            {"xuanze_4.png", 200, 150},
                                            {"xuanze_5.png", 200, 150},
                                            {"fangzixuanze_1.png", 60, 40},
                                            {"fangzixuanze_2.png", 62, 40},
                                            {"xuanze_7_1.png", 20, 20}});
        writeSheet("img/gameScene.plist", {{"meijia_fanhui.png", 80, 80}});
        writePicture("img/bg/xuanze_1.jpg", 768, 1280);
        // The sink captures this fixture, so TearDown has to put the earlier sink back before the
        // fixture is destroyed. It does that first, so lines logged during the base teardown no
        // longer land here.
        previousSink = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(previousSink);
        gametest::LevelFixture::TearDown();
    }
    std::string runningName() const { return eng::Stage::getInstance().getScene()->getName(); }
    // A pixel of the background, away from every button and house.
    bool backgroundDrawn() {
        // Written pictures have every channel at 200, so a threshold of 64 leaves wide room for
        // blending while a black screen still fails.
        const eng::Rgba pixel = screenAt(384, 1100);
        return pixel.r > 64 && pixel.g > 64 && pixel.b > 64;
    }
    int droppedChanges() const {
        // Matches part of a line, so the count relies on the word "dropped" staying in the message
        // logged for a refused change.
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.find("dropped") != std::string::npos;
        }));
    }
    enum class Press { Back, HomeDown, HomeUp, Frame };
    void play(Press press) {
        // Computed before the switch, so every press, even Back or Frame, needs a level whose home
        // button still exists.
        const eng::Vec2 home = level->getHomeBtn()->toWorld({40, 40});
        switch (press) {
        case Press::Back:
            // Neither a key nor a touch runs a frame here; only Press::Frame does. That is how two
            // presses can fall into the same frame.
            key(eng::KeyCode::Back);
            break;
        case Press::HomeDown:
            touchDown(home);
            break;
        case Press::HomeUp:
            touchUp(home);
            break;
        case Press::Frame:
            frames();
            break;
        }
    }

    eng::LogSink previousSink;
    std::vector<std::string> logLines;
};
using scene_change = ScreenChangeFixture;

} // namespace

TEST_F(scene_change, TwoChangesInOneFrameLeaveTheFirstScreenDrawn) {
    struct Case {
        const char* what;
        bool finished;              // the finish screen is open
        std::vector<Press> presses; // the last two land in the same frame
    };
    const std::vector<Case> cases = {
        {"two back presses on the finish screen", true, {Press::Back, Press::Back}},
        {"two back presses in the level", false, {Press::Back, Press::Back}},
        {"back plus the home button", false, {Press::HomeDown, Press::Frame, Press::Back, Press::HomeUp}},
        {"the home button, then back", false, {Press::HomeDown, Press::Frame, Press::HomeUp, Press::Back}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the check for exactly one dropped change does not count those
        // of earlier cases.
        logLines.clear();
        ASSERT_NE(startLevelOne(), nullptr);
        if (c.finished) {
            // The level is set to 100 percent before it is finished, and the frame afterwards lets
            // the finish screen open. The assert makes sure the back presses really meet that
            // screen.
            level->setPercentage(100.0f);
            level->levelFinish();
            frames();
            ASSERT_NE(level->getChildByName("finishLayer"), nullptr);
        }
        for (const Press press : c.presses) {
            play(press);
        }
        // The first frame applies the pending change; the second lets the new screen run once more
        // before its pixels are read.
        frames(2);
        EXPECT_EQ(runningName(), "LevelScene");
        // Two requests were made and one must be refused. A count of 0 would mean that both went
        // through or that only one was ever asked for.
        EXPECT_EQ(droppedChanges(), 1);
        EXPECT_TRUE(backgroundDrawn());
        // The refused change must not take the surviving screen's frames with it. A picture
        // already on screen could hide that loss, so the atlas is asked directly.
        EXPECT_NE(eng::FrameAtlas::getInstance().findFrameQuietly("xuanze_2.png"), nullptr);
    }
}

TEST_F(scene_change, AChangeToTheSameKindOfScreenKeepsItsPicturesAndFrames) {
    struct Case {
        const char* name;
        const char* laterFrame; // a frame the new screen may still ask for
    };
    const Case cases[] = {{"HomeScene", "kaishi_2_2.png"}, {"LevelScene", "xuanze_5.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first change only brings the screen up. The case under test is the second one, where
        // the old and new screens share a sheet and releasing the old screen must not remove what
        // the new one has just loaded.
        SceneManager::getInstance()->replaceScene(c.name);
        frames();
        ASSERT_EQ(runningName(), c.name);
        ASSERT_TRUE(backgroundDrawn());
        eng::Stage::getInstance().getScene()->setTag(kOldTag);
        SceneManager::getInstance()->replaceScene(c.name);
        frames(2);
        // A new scene does not carry the mark, so a differing tag proves that the scene was really
        // replaced. The name alone would be the same either way.
        EXPECT_NE(eng::Stage::getInstance().getScene()->getTag(), kOldTag);
        EXPECT_EQ(runningName(), c.name);
        EXPECT_TRUE(backgroundDrawn());
        EXPECT_NE(eng::FrameAtlas::getInstance().findFrameQuietly(c.laterFrame), nullptr);
    }
}

TEST_F(scene_change, LevelOneAgainShowsItsHandAndBackground) {
    ASSERT_NE(startLevelOne(), nullptr);
    // Left of the hand only the background shows.
    ASSERT_GT(screenAt(40, 700).r, 64);
    // Marked before the change, so the assert below can tell a fresh level from the old one still
    // running.
    eng::Stage::getInstance().getScene()->setTag(kOldTag);
    SceneManager::getInstance()->replaceScene("GameScene");
    frames(2);
    ASSERT_NE(eng::Stage::getInstance().getScene()->getTag(), kOldTag);
    EXPECT_EQ(runningName(), "GameScene");
    EXPECT_GT(screenAt(40, 700).r, 64);
    // The middle of the hand, turned into a screen point. Background and hand are read separately
    // because one could be lost while the other still draws.
    const eng::Vec2 hand = handPoint(0.5f, 0.5f);
    EXPECT_GT(screenAt(static_cast<int>(hand.x), static_cast<int>(hand.y)).r, 64);
}
