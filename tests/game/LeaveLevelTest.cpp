// Leaving a level by the home button or the back key: at once while the level holds no work; once it
// holds some, both go one way, and the first press only asks (the home button wiggles) until a second
// press within two seconds leaves.
#include "LevelThreeTestSupport.h"

#include "game/level/GameScene.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelOneLayer.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/menus/LevelScene.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/MySprite.h"

#include "engine/events/KeyCode.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

enum class Press { Home, Back };

const char* nameOf(Press press) {
    return press == Press::Home ? "home" : "back";
}

// Presses and what a child sees afterwards, shared by the level fixtures below.
template <class Fixture>
class Leaving : public Fixture {
protected:
    LevelBaseLayer* layer() const { return this->scene ? this->scene->getCurLayer() : nullptr; }
    void press(Press how) {
        if (how == Press::Home) {
            MySprite* home = layer()->getHomeBtn();
            this->tap(home->getParent()->toWorld(home->getPosition()));
        } else {
            this->key(eng::KeyCode::Back);
        }
        this->frames(3);
    }
    bool stillInLevel() const {
        return eng::Stage::getInstance().getScene() == static_cast<eng::Scene*>(this->scene);
    }
    bool inLevelSelection() const {
        return dynamic_cast<LevelScene*>(eng::Stage::getInstance().getScene()) != nullptr;
    }
};

class leavelevel : public Leaving<LevelFixture> {
protected:
    bool drawsFrames() const override { return false; }
    // Soap over the first wash point: one tick of the heart bar, as a child makes it.
    void soapOnePoint() {
        dragTool(11, {handPoint(0.0591f, 0.7517f)});
        frames(30);
    }
};

using leavelevelthree = Leaving<LevelThreeFixture>;

} // namespace

TEST_F(leavelevel, WithoutWorkOnePressLeavesEveryLevel) {
    struct Case {
        int level;
        Press press;
    };
    const Case cases[] = {{1, Press::Home}, {2, Press::Back}, {4, Press::Home}, {4, Press::Back}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << nameOf(c.press));
        ASSERT_NE(startGame(c.level), nullptr);
        const eng::RefPtr<LevelBaseLayer> keep(layer());
        ASSERT_FALSE(layer()->holdsWork());
        press(c.press);
        EXPECT_TRUE(inLevelSelection());
        scene = nullptr;
    }
}

TEST_F(leavelevel, WithWorkTheFirstPressAsksAndASecondWithinTwoSecondsLeaves) {
    struct Case {
        int level;
        Press first;
        Press second;
    };
    // Home and back are one path: either press confirms the other.
    const Case cases[] = {
        {1, Press::Home, Press::Home}, {1, Press::Back, Press::Back}, {2, Press::Back, Press::Home},
        {4, Press::Home, Press::Back}, {4, Press::Back, Press::Back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << ", " << nameOf(c.first) << " then " << nameOf(c.second));
        ASSERT_NE(startGame(c.level), nullptr);
        const eng::RefPtr<LevelBaseLayer> keep(layer());
        if (c.level == 1) {
            soapOnePoint();
        } else {
            // The bar as a first tick of any tool leaves it.
            layer()->setPercentage(6.25f);
        }
        const float work = layer()->getPercentage();
        ASSERT_GT(work, 0.0f);

        press(c.first);
        EXPECT_TRUE(stillInLevel()) << "one press only asks";
        EXPECT_FLOAT_EQ(layer()->getPercentage(), work) << "the work is kept";
        EXPECT_TRUE(layer()->getHomeBtn()->isVisible());
        EXPECT_NE(layer()->getHomeBtn()->findActionByTag(kConfirmTapTag), nullptr) << "the home button asks";

        frames(60);
        press(c.second);
        EXPECT_TRUE(inLevelSelection());
        scene = nullptr;
    }
}

TEST_F(leavelevel, AfterTwoSecondsTheNextPressAsksAgain) {
    ASSERT_NE(startGame(1), nullptr);
    const eng::RefPtr<LevelBaseLayer> keep(layer());
    soapOnePoint();
    ASSERT_TRUE(layer()->holdsWork());
    press(Press::Back);
    frames(125); // just past two seconds: the question has lapsed
    EXPECT_EQ(layer()->getHomeBtn()->findActionByTag(kConfirmTapTag), nullptr);
    EXPECT_FLOAT_EQ(layer()->getHomeBtn()->getRotation(), 0.0f) << "the button rests upright";
    press(Press::Home);
    EXPECT_TRUE(stillInLevel()) << "counted as a first press";
    press(Press::Back);
    EXPECT_TRUE(inLevelSelection());
}

TEST_F(leavelevel, OnceTheFinishScreenHasBankedTheHeartsLeavingIsFree) {
    // Level four stays after OK for its photo, with the home button showing.
    ASSERT_NE(startGame(4), nullptr);
    const eng::RefPtr<LevelBaseLayer> keep(layer());
    layer()->setPercentage(25.9f);
    ASSERT_TRUE(layer()->holdsWork());
    tap(layer()->getNextBtn()->getParent()->toWorld(layer()->getNextBtn()->getPosition()));
    frames();
    ASSERT_NE(layer()->getChildByName("finishLayer"), nullptr);
    EXPECT_FALSE(layer()->holdsWork()) << "the finish screen has counted the hearts";
    press(Press::Back); // the finish screen's OK
    ASSERT_TRUE(layer()->isGameOver());
    ASSERT_TRUE(stillInLevel());
    press(Press::Home);
    EXPECT_TRUE(inLevelSelection());
}

TEST_F(leavelevelthree, APaintedNailMakesTheBackKeyAskBeforeLeaving) {
    ASSERT_NE(startLevelThree(), nullptr);
    FingerLayer2* closeUp = openFinger(2);
    ASSERT_NE(closeUp, nullptr);
    if (closeUp->getCurPanel() == nullptr) {
        openPanel(FingerLayer2::kPolish);
    }
    rubNail(3);
    closeWithBack();
    frames(3);
    ASSERT_TRUE(three->holdsWork());

    press(Press::Back);
    EXPECT_TRUE(stillInLevel()) << "the back key only asks";
    EXPECT_TRUE(three->getFingerHasClicked(1)) << "the painted nail is kept";
    press(Press::Back);
    EXPECT_TRUE(inLevelSelection());
}
