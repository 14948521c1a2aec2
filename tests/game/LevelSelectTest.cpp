// The level selection: house signs, starting a level, the unlock dialog, the back key, the talk timer.
#include "GameTestSupport.h"
#include "ScreenTestSupport.h"

#include "game/menus/LevelScene.h"
#include "game/menus/SelectLevelLayer.h"
#include "game/menus/TalkDialog.h"
#include "game/screens/UnLockLayer.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"

#include "engine/events/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each test reaches the selection through SceneManager, finds the houses by tag and drives them
// with touches and frames. The levels member lives as long as the fixture; a test that needs a
// level to be unavailable declares a narrower LevelsForTest of its own on top.
class LevelSelectFixture : public gametest::ScreenFixture {
protected:
    // Levels two to four as stand-ins: these tests are about the road, not the levels.
    gametest::LevelsForTest levels{2, 3, 4};

    // Runs frames after replaceScene so that the new scene is current before it is searched.
    // Returns null if another scene is showing or no direct child is a SelectLevelLayer, so
    // callers assert on it first. The pointer is only good while that scene stays up.
    SelectLevelLayer* openSelection() {
        SceneManager::getInstance()->replaceScene("LevelScene");
        frames();
        eng::Scene* scene = eng::Stage::getInstance().getScene();
        if (scene == nullptr || scene->getName() != "LevelScene") {
            return nullptr;
        }
        for (eng::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<SelectLevelLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }
    // The houses are children of the background sprite, tagged with their level number, not
    // children of the layer itself.
    static MySprite* house(SelectLevelLayer* layer, int level) {
        eng::Sprite* background = layer->getBackgroundLayer()->getBgSprite();
        return dynamic_cast<MySprite*>(background->getChildByTag(level));
    }
    // Relies on the sign being the house's first child; gives null for a missing or childless
    // house.
    static eng::Sprite* sign(SelectLevelLayer* layer, int level) {
        MySprite* h = house(layer, level);
        return h && !h->getChildren().empty() ? dynamic_cast<eng::Sprite*>(h->getChildren().front())
                                              : nullptr;
    }
    std::vector<TalkDialog*> talkDialogs(SelectLevelLayer* layer) { return findAll<TalkDialog>(layer); }
};
using levelselect = LevelSelectFixture;

} // namespace

TEST_F(levelselect, SignsFollowTheUnlockState) {
    struct Case {
        std::set<int> unlockedExtra;
        const char* signs[4];
    };
    // Signs are listed for levels 1 to 4. Level one shows unlocked in every case though it is
    // never in the set. Odd and even levels use different pictures: with {2, 3}, level 2 shows
    // fangzixuanze_2_1.png, level 3 fangzixuanze_2.png, and level 4 the locked
    // fangzixuanze_1_1.png.
    const Case cases[] = {
        {{}, {"fangzixuanze_2.png", "fangzixuanze_1_1.png", "fangzixuanze_1.png", "fangzixuanze_1_1.png"}},
        {{2, 3},
         {"fangzixuanze_2.png", "fangzixuanze_2_1.png", "fangzixuanze_2.png", "fangzixuanze_1_1.png"}},
        {{2, 3, 4},
         {"fangzixuanze_2.png", "fangzixuanze_2_1.png", "fangzixuanze_2.png", "fangzixuanze_2_1.png"}},
    };
    for (const Case& c : cases) {
        // A plain scene in between: the selection frees its sheet when it goes.
        runScene(eng::Scene::create());
        // Stored choices can outlive this restart, as the test of the all-levels choice shows. The
        // sets only grow from case to case, so an unlock carried over cannot spoil a later one;
        // keep that order when adding cases.
        gametest::restartSingletons();
        for (int level : c.unlockedExtra) {
            GameData::getInstance()->updateLevelUnclock(level);
        }
        SelectLevelLayer* layer = openSelection();
        ASSERT_NE(layer, nullptr);
        for (int level = 1; level <= 4; ++level) {
            ASSERT_NE(house(layer, level), nullptr) << level;
            EXPECT_TRUE(shows(sign(layer, level), c.signs[level - 1])) << "level " << level;
            // The number is the sign's first child and depends on the level alone, not on the
            // lock.
            auto* number = dynamic_cast<eng::Sprite*>(sign(layer, level)->getChildren().front());
            EXPECT_TRUE(shows(number, "xuanze_7_" + std::to_string(level) + ".png"));
        }
    }
}

TEST_F(levelselect, LockedHouseOpensTheUnlockDialogInsteadOfStarting) {
    // Values that starting level one would overwrite: a start sets the pass level to the house's
    // number and the role to 1. Finding 0 and 3 afterwards proves that no start happened.
    GameData::getInstance()->setPassLevel(0);
    GameData::getInstance()->setSelRole(3);
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    tap(centreOf(house(layer, 2)));
    auto* dialog = dynamic_cast<UnLockLayer*>(layer->getChildByName("unLockLayer"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getSelLevel(), 2);
    // Above the talk dialog, which is drawn at 100.
    EXPECT_EQ(dialog->getDrawOrder(), 200);
    EXPECT_FALSE(layer->isStarting());
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), 0);
    EXPECT_EQ(GameData::getInstance()->getSelRole(), 3);

    // The dialog is modal: the unlocked house behind it does not start.
    tap(centreOf(house(layer, 1)));
    EXPECT_FALSE(layer->isStarting());
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), 0);
    EXPECT_EQ(GameData::getInstance()->getSelRole(), 3);
}

TEST_F(levelselect, ALevelThisBuildCannotOpenLooksLockedAndIsNeitherSoldNorEntered) {
    // The second list names levels that cannot be opened, which takes level 3 away again while
    // this object lives.
    gametest::LevelsForTest unbuilt({}, {3});
    // With hearts in hand and the level stored as unlocked, neither a lack of hearts nor the lock
    // can explain why the house stays shut.
    GameData::getInstance()->setTotalHeartNum(100);
    GameData::getInstance()->updateLevelUnclock(3);
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(shows(sign(layer, 3), "fangzixuanze_1.png")) << "stored as unlocked, still shown locked";
    tap(centreOf(house(layer, 3)));
    // Gives a scene change that was wrongly requested time to show up.
    frames(10);
    EXPECT_EQ(layer->getChildByName("unLockLayer"), nullptr);
    EXPECT_FALSE(layer->isStarting());
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");

    // Even a dialog opened for it by other means charges nothing and enters nothing.
    UnLockLayer* dialog = UnLockLayer::create();
    ASSERT_NE(dialog, nullptr);
    dialog->setSelLevel(4);
    layer->addChild(dialog);
    // Level 4 becomes unavailable only now, after the dialog was made for it, so the check has to
    // happen when the callback runs.
    gametest::LevelsForTest alsoUnbuilt({}, {4});
    // Calls the dialog's handler directly, without a touch or a sender.
    dialog->bindCallBack(nullptr);
    frames(10);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 100);
    EXPECT_FALSE(GameData::getInstance()->getLevelIsUnlocked(4));
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");
}

TEST_F(levelselect, EveryLevelOpenEntersAnyBuiltLevelWithoutHearts) {
    gametest::LevelsForTest unbuilt({}, {3});
    GameData* data = GameData::getInstance();
    data->setAllLevelsOpen(true);
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(shows(sign(layer, 4), "fangzixuanze_2_1.png")) << "open, so it shows unlocked";
    EXPECT_TRUE(shows(sign(layer, 3), "fangzixuanze_1.png")) << "a level this build lacks stays shut";
    // The shut house is tried first, because a successful tap on level 4 leaves this scene and
    // takes the layer with it.
    tap(centreOf(house(layer, 3)));
    frames(5);
    EXPECT_FALSE(layer->isStarting());
    EXPECT_EQ(layer->getChildByName("unLockLayer"), nullptr);

    // A fresh player's level four: entered at once, no unlock dialog, no hearts spent, nothing stored as
    // bought, so switching the choice off gives back the player's own progress.
    const eng::Vec2 four = centreOf(house(layer, 4));
    // Separate touches run no frame, so the layer still exists when isStarting is read below.
    touchDown(four);
    touchUp(four);
    EXPECT_EQ(layer->getChildByName("unLockLayer"), nullptr);
    EXPECT_TRUE(layer->isStarting());
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "GameScene");
    EXPECT_EQ(data->getPassLevel(), 4);
    // Nothing in this test sets the hearts, so 10 is the starting amount, unspent.
    EXPECT_EQ(data->getTotalHeartNum(), 10);
    EXPECT_FALSE(data->getLevelIsUnlocked(4));
    // The instance is fetched anew from here on, because data was taken before the restart.
    gametest::restartSingletons();
    EXPECT_TRUE(GameData::getInstance()->getAllLevelsOpen()) << "the choice is stored";
    GameData::getInstance()->setAllLevelsOpen(false);
    // getLevelIsOpen takes the all-levels choice into account, while getLevelIsUnlocked reported
    // level 4 as not unlocked even with the choice on. With it off, level 4 is shut again and
    // level 1 stays open.
    EXPECT_FALSE(GameData::getInstance()->getLevelIsOpen(4));
    EXPECT_TRUE(GameData::getInstance()->getLevelIsOpen(1));
}

TEST_F(levelselect, TwoQuickTapsStartOnlyTheFirstLevel) {
    // Level 2 must be unlocked, or the second tap would lead to the unlock dialog instead of
    // competing for the start.
    GameData::getInstance()->updateLevelUnclock(2);
    GameData::getInstance()->setSelRole(3);
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    const eng::Vec2 first = centreOf(house(layer, 1));
    const eng::Vec2 second = centreOf(house(layer, 2));
    // Both taps land before the scene can change.
    touchDown(first);
    touchUp(first);
    touchDown(second);
    touchUp(second);
    // Both taps reach the callback, so the second one is turned down by the layer and not lost on
    // the way.
    EXPECT_EQ(countLog("level callBack"), 2);
    EXPECT_TRUE(layer->isStarting());
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), 1);
    EXPECT_EQ(GameData::getInstance()->getSelRole(), 1);
    EXPECT_EQ(layer->getChildByName("unLockLayer"), nullptr);
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "GameScene");
    // Checked again after the scene change, in case the second tap took effect late.
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), 1);
}

TEST_F(levelselect, BackKeyClosesTheUnlockDialogFirstThenLeavesForHome) {
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    // Level 3 is locked for a fresh player, so this tap brings up the dialog.
    tap(centreOf(house(layer, 3)));
    ASSERT_NE(layer->getChildByName("unLockLayer"), nullptr);

    key(eng::KeyCode::Back);
    frames();
    EXPECT_EQ(layer->getChildByName("unLockLayer"), nullptr);
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");

    key(eng::KeyCode::Back);
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "HomeScene");
}

// Frames count as 1/60 s, and the one openSelection already ran is included: 171 / 60 is 2.85 s
// and 191 / 60 is 3.18 s, either side of the three-second mark.
TEST_F(levelselect, TalkDialogComesAfterThreeSecondsThenTenAfterClosingNeverTwo) {
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    frames(170); // 2.85 s on screen
    EXPECT_TRUE(talkDialogs(layer).empty());
    frames(20); // 3.18 s
    ASSERT_EQ(talkDialogs(layer).size(), 1u);
    TalkDialog* dialog = talkDialogs(layer).front();
    EXPECT_EQ(dialog->getDrawOrder(), 100);

    // Left open for a long time: the timer runs on but no second dialog comes.
    frames(60 * 25);
    ASSERT_EQ(talkDialogs(layer).size(), 1u);
    // The same pointer shows that the first dialog stayed, rather than being replaced by a new
    // one.
    EXPECT_EQ(talkDialogs(layer).front(), dialog);

    // Decline: the dialog goes and the next one comes about 10 s later.
    auto buttons = findAll<MySprite>(dialog);
    ASSERT_EQ(buttons.size(), 2u);
    // The second button found is the one that declines, so this depends on the order in which
    // findAll returns them.
    tap(centreOf(buttons[1]));
    EXPECT_TRUE(talkDialogs(layer).empty());
    // 590 frames are about 9.8 s and the 20 below bring it to about 10.2 s, so the wait is counted
    // from the closing. A ten-second beat running on from the first dialog at 3 s would strike at
    // 33 s, only some 5 s after this close at about 28 s.
    frames(60 * 9 + 50);
    EXPECT_TRUE(talkDialogs(layer).empty());
    frames(20);
    EXPECT_EQ(talkDialogs(layer).size(), 1u);
}
