// The level base shared by every level: back key, home and next buttons, pulse, guide hand, frame.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/FingerBaseLayer.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/menus/LevelScene.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"

#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/progress/FillSprite.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/CharMapLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::LevelFixture;

namespace {

// Stands in for a real close-up. Its back handler only counts and does not hide or remove
// anything, so the layer stays in the level after the back key and the test has to hide it itself.
class CountingCloseUp : public FingerBaseLayer {
public:
    static CountingCloseUp* create() { return eng::makeReleasedAtFrameEnd<CountingCloseUp>(); }
    void hideOrDelSelf() override { ++closed; }
    int closed = 0;
};

class levelbase : public LevelFixture {
protected:
    bool drawsFrames() const override { return false; }
    // A node's position is in its parent's coordinates, so the parent does the conversion. The
    // node must already be attached, as the parent pointer is used unchecked.
    eng::Vec2 worldOf(eng::Node* node) const { return node->getParent()->toWorld(node->getPosition()); }
};

} // namespace

// The back key acts on one thing per press: the open close-up first, and the finish screen only
// once no close-up shows.
TEST_F(levelbase, BackKeyClosesTheCloseUpThenEndsTheFinishedLevel) {
    ASSERT_NE(startLevelOne(), nullptr);
    // Ending the level leaves for the level selection; keep the layer to look at it afterwards.
    const eng::RefPtr<LevelOneLayer> keep(level);
    CountingCloseUp* closeUp = CountingCloseUp::create();
    // The name comes from FingerBaseLayer, since the subclass sets none.
    EXPECT_EQ(closeUp->getName(), "fingerLayer");
    level->addChild(closeUp, 200);
    level->setFingerBaseLayer(closeUp);
    frames();

    key(eng::KeyCode::Back);
    frames();
    EXPECT_EQ(closeUp->closed, 1) << "the close-up's own back handler";
    EXPECT_FALSE(level->isGameOver()) << "only the close-up is closed";

    // The counting handler left the close-up showing, so it is hidden here to let the next press
    // reach the finish screen. The hand is hidden too, so that finding it visible later proves
    // that ending the level brought it back.
    closeUp->setVisible(false);
    level->getHand()->setVisible(false);
    // A bare node is enough, because only its name marks the finish screen as open.
    eng::Node* finish = eng::Node::create();
    finish->setName("finishLayer");
    level->addChild(finish, 200);
    key(eng::KeyCode::Back);
    frames();
    EXPECT_TRUE(level->isGameOver()) << "ends the level as OK does";
    EXPECT_EQ(level->getChildByName("finishLayer"), nullptr);
    EXPECT_TRUE(level->getHand()->isVisible());
    // Once over, touches are ignored.
    tap(trayPoint(11));
    EXPECT_EQ(level->getSelProp(), nullptr);
}

TEST_F(levelbase, BackKeyWithNothingOpenReturnsToTheLevelSelection) {
    ASSERT_NE(startLevelOne(), nullptr);
    const eng::RefPtr<LevelOneLayer> keep(level);
    key(eng::KeyCode::Back);
    frames();
    EXPECT_NE(dynamic_cast<LevelScene*>(eng::Stage::getInstance().getScene()), nullptr);
    EXPECT_FALSE(level->isGameOver()) << "left as by the home button, not ended";
}

TEST_F(levelbase, HomeButtonHidesItselfAndLeavesTheLevel) {
    ASSERT_NE(startLevelOne(), nullptr);
    const eng::RefPtr<LevelOneLayer> keep(level);
    // Kept only to compare addresses at the end; it is not followed after the tap, when the scene
    // may have been released.
    eng::Scene* gameScene = eng::Stage::getInstance().getScene();
    MySprite* home = level->getHomeBtn();
    ASSERT_NE(home, nullptr);
    tap(worldOf(home));
    EXPECT_FALSE(home->isVisible()) << "a second tap cannot leave twice";
    frames();
    EXPECT_NE(eng::Stage::getInstance().getScene(), gameScene);
}

TEST_F(levelbase, NextButtonFinishesTheLevel) {
    ASSERT_NE(startLevelOne(), nullptr);
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back straight after the tap,
    // before any check and before the vector goes out of scope.
    eng::LogSink previous = eng::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    tap(worldOf(level->getNextBtn()));
    eng::setLogSink(previous);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "levelFinish"), lines.end());
    EXPECT_FALSE(level->getHand()->isVisible());
    EXPECT_FALSE(level->getNextBtn()->isVisible()) << "the top bar's own items are hidden";
    EXPECT_TRUE(level->getHeartSp()->isVisible());
    EXPECT_TRUE(level->getUpContainer()->getChildByName("leftSp")->isVisible());
    EXPECT_TRUE(level->getUpContainer()->getChildByName("rightSp")->isVisible());
}

// The limit is strict: 99.8 starts nothing and 99.9 does. The bar is set directly and blinkNextBtn
// called by hand, so each call can be judged alone.
TEST_F(levelbase, NextButtonPulsesOnlyAboveNinetyNinePointEightAndOnlyOnce) {
    ASSERT_NE(startLevelOne(), nullptr);
    MySprite* next = level->getNextBtn();
    level->getHeartProgress()->setPercentage(99.8f);
    level->blinkNextBtn();
    EXPECT_EQ(next->findActionByTag(1), nullptr);
    level->getHeartProgress()->setPercentage(99.9f);
    level->blinkNextBtn();
    eng::Action* pulse = next->findActionByTag(1);
    ASSERT_NE(pulse, nullptr);
    // A second call must leave the running pulse in place. The same action pointer and a count of
    // one rule out both a restart and a second pulse on top, which would disturb the scale.
    level->blinkNextBtn();
    EXPECT_EQ(next->findActionByTag(1), pulse);
    EXPECT_EQ(next->getRunningActionCount(), 1u);
    // 18 frames are 0.3 s at 60 frames a second, by when the button has grown to about 1.1.
    frames(18);
    EXPECT_NEAR(next->getScale(), 1.1f, 0.02f);
}

// At 768 units a second and 60 frames a second the hand moves 12.8 units a frame, so the
// tolerances of 1 and 2 units catch a travel that is even one frame off.
TEST_F(levelbase, GuideHandTravelsOneWindowWidthPerSecond) {
    ASSERT_NE(startLevelOne(), nullptr);
    level->showGuide({0, 600}, {768, 600});
    eng::Sprite* guide = level->getGuideSp();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getName(), "guideSp");
    EXPECT_EQ(level->getChildByName("guideSp"), guide);
    frames(30);
    EXPECT_NEAR(guide->getPositionX(), 384.0f, 2.0f);
    frames(30);
    EXPECT_NEAR(guide->getPositionX(), 768.0f, 1.0f);
    level->hideGuide();
    EXPECT_FALSE(guide->isVisible());
    // Starts a new travel on the hand that hideGuide only made invisible. 384 units take 30
    // frames, so after 15 it should be at 192; a leftover of the first travel would show as a
    // wrong position.
    level->showGuide({0, 600}, {384, 600});
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(level->getChildByName("guideSp"), guide) << "one guide hand, reused";
    frames(15);
    EXPECT_NEAR(guide->getPositionX(), 192.0f, 2.0f) << "half the width: half a second each way";
}

namespace {
using canvas = levelbase;
}

// The total is set before the level is built because the label reads it then. A later change to
// GameData does not reach the label by itself: whoever changes the total during a level has to
// call updateHeartLabel.
TEST_F(canvas, HeartLabelShowsTheTotalAtBuildTimeUntilRefreshed) {
    GameData::getInstance()->setTotalHeartNum(25);
    ASSERT_NE(startLevelOne(), nullptr);
    EXPECT_EQ(level->getHeartLabel()->getString(), "25");
    GameData::getInstance()->setTotalHeartNum(30);
    EXPECT_EQ(level->getHeartLabel()->getString(), "25");
    level->updateHeartLabel();
    EXPECT_EQ(level->getHeartLabel()->getString(), "30");
    // Cells are a tenth of the 200-unit digit strip.
    EXPECT_EQ(level->getHeartLabel()->getItemWidth(), 20);
}

TEST_F(canvas, VisibilityGroupsKeepTheBarsThemselves) {
    ASSERT_NE(startLevelOne(), nullptr);
    level->visPropContainerChildren(false);
    // The two halves form the bar's background, so they must stay while everything else in the
    // container goes.
    for (eng::Node* child : level->getPropContainer()->getChildren()) {
        const bool half = child->getName() == "leftSp" || child->getName() == "rightSp";
        EXPECT_EQ(child->isVisible(), half) << child->getName();
    }
    level->visPropContainerChildren(true);
    // This works on the containers and not on their children, so the children are shown again
    // first to keep the two switches apart.
    level->visibleUI(false);
    EXPECT_FALSE(level->getUpContainer()->isVisible());
    EXPECT_FALSE(level->getHeartBar()->isVisible());
    EXPECT_FALSE(level->getPropContainer()->isVisible());
    level->visibleUI(true);
    EXPECT_TRUE(level->getPropContainer()->isVisible());
    // The two halves of a bar meet in the middle with one unit of overlap.
    eng::Node* left = level->getPropContainer()->getChildByName("leftSp");
    eng::Node* right = level->getPropContainer()->getChildByName("rightSp");
    EXPECT_FLOAT_EQ(right->getPositionX() - left->getPositionX(), 1.0f);
}
