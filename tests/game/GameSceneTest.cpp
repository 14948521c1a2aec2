// The game scene and its touch layer: which level is built, and what reaches it.
#include "LevelTestSupport.h"

#include "game/level/GameScene.h"
#include "game/level/LevelBaseLayer.h"
#include "game/level/TouchLayer.h"
#include "game/levels/LevelOneLayer.h"
#include "game/shell/MySprite.h"

#include "guilib/Classes/gui/kzuUIDialog.h"

#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"

#include <functional>

#include <gtest/gtest.h>

using gametest::LevelFixture;

namespace {

// A level layer that records what the touch layer hands it.
class RecordingLevel : public LevelBaseLayer {
public:
    // Starts the real game scene and checks which level it builds and what its touch layer passes
    // on. To see that, recordInstead() swaps the level for one that only counts calls; input then
    // runs from the simulated finger or sensor through the touch layer to those counters. The same
    // recorder serves a whole test, so counts add up unless they are reset.
    static RecordingLevel* create() { return eng::makeReleasedAtFrameEnd<RecordingLevel>(); }
    void initUnFinishImg() override {}
    // No picture is needed: the finish screen used below is a plain layer that carries the name
    // and does not ask for one.
    eng::RefPtr<eng::Image> getFinishImage() override { return nullptr; }
    bool onTouchBegan(eng::Touch*, eng::Event*) override {
        ++began;
        return false; // the touch layer takes the touch anyway
    }
    void onTouchMoved(eng::Touch*, eng::Event*) override { ++moved; }
    void onTouchEnded(eng::Touch*, eng::Event*) override { ++ended; }
    void onAcceleration(eng::Acceleration*, eng::Event*) override { ++shakes; }
    int began = 0, moved = 0, ended = 0, shakes = 0;
};

class gamescene : public LevelFixture {
protected:
    // The tests read counters and nodes, not pixels, so frames can pass without drawing.
    bool drawsFrames() const override { return false; }
    // Swaps the built level for a recording one, as the scene would hold it.
    RecordingLevel* recordInstead() {
        RecordingLevel* recorder = RecordingLevel::create();
        // The old level leaves before the new one takes its place at the same draw order.
        // setCurLayer() is needed too: adding the child alone would leave the scene naming the
        // detached level as its current one.
        scene->getCurLayer()->detach();
        scene->addChild(recorder, 1);
        scene->setCurLayer(recorder);
        frames();
        return recorder;
    }
};

} // namespace

TEST_F(gamescene, BuildsTheLevelOfThePassLevelAndRecordsBothLayers) {
    startGame(1);
    ASSERT_NE(scene, nullptr);
    LevelBaseLayer* level = scene->getCurLayer();
    ASSERT_NE(dynamic_cast<LevelOneLayer*>(level), nullptr);
    EXPECT_EQ(level->getName(), "levelLayer");
    EXPECT_EQ(level->getDrawOrder(), 1);
    EXPECT_EQ(scene->getChildByName("levelLayer"), level);
    ASSERT_NE(scene->getTouchLayer(), nullptr);
    EXPECT_EQ(scene->getTouchLayer()->getParent(), scene);
    EXPECT_EQ(scene->getTouchLayer()->getDrawOrder(), 100);

    // A number this build has no level for never leaves the player on an empty scene.
    startGame(7);
    // Read before any frame passes: within the next two the stage moves on to the level selection,
    // and this scene is no longer the running one.
    EXPECT_EQ(scene->getCurLayer(), nullptr);
    EXPECT_EQ(scene->getTouchLayer(), nullptr);
    frames(2);
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");
}

TEST_F(gamescene, TouchesReachTheLevelWithoutBeingSwallowed) {
    startGame(1);
    RecordingLevel* recorder = recordInstead();
    int pressed = 0;
    MySprite* button = MySprite::create("#anniu_zhuye.png", [&pressed](MySprite*) { ++pressed; });
    button->setPosition(300, 300);
    recorder->addChild(button);
    frames();
    touchDown({300, 300});
    frames();
    // A move of two units and one is small enough that the button still takes the touch as a
    // press, while the level sees it as a move.
    touchMove({302, 301});
    frames();
    touchUp({302, 301});
    frames();
    // The recorder returned false from its began handler and still gets the move and the end, each
    // once.
    EXPECT_EQ(recorder->began, 1);
    EXPECT_EQ(recorder->moved, 1);
    EXPECT_EQ(recorder->ended, 1);
    EXPECT_EQ(pressed, 1) << "the level's own control still got the touch";
}

TEST_F(gamescene, NothingReachesTheLevelThroughAScreenOrDialogOverIt) {
    startGame(1);
    RecordingLevel* recorder = recordInstead();
    struct Case {
        const char* what;
        // A function and not a ready node, so the cover can be opened in the middle of a drag.
        std::function<eng::Node*()> open;
    };
    const Case cases[] = {
        {"finish screen",
         [&] {
             eng::Node* finish = eng::Layer::create();
             finish->setName("finishLayer");
             // The 200 ranks the layer among the level's children only. The touch layer sits at
             // 100 in the scene, beside the level at 1, so draw order alone does not keep touches
             // from it and it has to check for a cover.
             recorder->addChild(finish, 200);
             return finish;
         }},
        {"photo screen",
         [&] {
             eng::Node* camera = eng::Layer::create();
             camera->setName("cameraLayer");
             recorder->addChild(camera, 200);
             return camera;
         }},
        {"dialog on the scene",
         [&] {
             kzuUIDialog* dialog = kzuUIDialog::create("");
             // Without a parent the dialog lands on the running scene, beside the level; the next
             // case puts it inside the level. Both places must count as covering.
             dialog->show(nullptr);
             return dialog;
         }},
        {"dialog in the level",
         [&] {
             kzuUIDialog* dialog = kzuUIDialog::create("");
             dialog->show(recorder);
             return dialog;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->began = recorder->moved = recorder->ended = recorder->shakes = 0;
        // A drag that starts before the cover opens: its end is not handed over through the cover.
        touchDown({200, 600});
        frames();
        eng::Node* cover = c.open();
        // Half a second, enough for a dialog's opening animation to finish.
        frames(30);
        EXPECT_TRUE(scene->getTouchLayer()->isLevelCovered());
        touchMove({220, 600});
        touchUp({220, 600});
        // Rubbing on the cover.
        touchDown({300, 500});
        touchMove({400, 520});
        touchUp({400, 520});
        // Strong enough to count as a shake on an open level, as the next test shows, so a count
        // of 0 is the cover's doing.
        input.acceleration(0, 0, -9.8);
        frames();
        // The one began is from the drag that started before the cover opened. Its move and end
        // came later and are held back, and the rubbing adds nothing.
        EXPECT_EQ(recorder->began, 1);
        EXPECT_EQ(recorder->moved, 0);
        EXPECT_EQ(recorder->ended, 0);
        EXPECT_EQ(recorder->shakes, 0);

        // Once it is gone the level feels touches again; a touch begun on the cover stays with it.
        touchDown({300, 500});
        cover->detach();
        frames();
        EXPECT_FALSE(scene->getTouchLayer()->isLevelCovered());
        touchMove({310, 500});
        touchUp({310, 500});
        tap({300, 500});
        // Two begans are the early drag and the last tap. The touch begun on the cover adds
        // neither a began nor an end, though it lifts after the cover is gone; otherwise ended
        // would be 2.
        EXPECT_EQ(recorder->began, 2);
        EXPECT_EQ(recorder->ended, 1);
    }
}

TEST_F(gamescene, OnlyAStrongShakeReachesTheLevel) {
    startGame(1);
    RecordingLevel* recorder = recordInstead();
    struct Case {
        double x, y, z;
        int shakes;
    };
    // The sizes of the three axes are added without their signs, cut to a whole number and
    // compared with 3. Signed, the third case would sum to 1 and the last to -9.8, yet both count.
    const Case cases[] = {
        {0.9, 0.9, 0.9, 0},    // 2.7: a tilt
        {-1.0, 1.0, -0.99, 0}, // 2.99 truncates to 2
        {1.0, -1.0, 1.0, 1},   // exactly 3
        {0.0, 0.0, -9.8, 1},
    };
    // A running total, because the recorder is not reset between cases: 0, 0, 1, 2.
    int expected = 0;
    for (const Case& c : cases) {
        input.acceleration(c.x, c.y, c.z);
        frames();
        expected += c.shakes;
        EXPECT_EQ(recorder->shakes, expected) << c.x << ", " << c.y << ", " << c.z;
    }
}
