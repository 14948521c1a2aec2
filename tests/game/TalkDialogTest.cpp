// The talk dialog: which level and client it picks, accept and decline.
#include "GameTestSupport.h"
#include "ScreenTestSupport.h"

#include "game/menus/SelectLevelLayer.h"
#include "game/menus/TalkDialog.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"

#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Opens the level selection through the real scene manager and drives its dialogs by frames and
// touches. Results are read back from GameData, where the chosen role and the level to play are
// kept.
class TalkFixture : public gametest::ScreenFixture {
protected:
    // Levels two to four as stand-ins: these tests are about the road, not the levels.
    gametest::LevelsForTest levels{2, 3, 4};

    // The layer is found by type among the scene's direct children, after a frame that lets the
    // new scene take over. Gives null if there is none, so callers assert on it.
    SelectLevelLayer* openSelection() {
        SceneManager::getInstance()->replaceScene("LevelScene");
        frames();
        for (eng::Node* child : eng::Stage::getInstance().getScene()->getChildren()) {
            if (auto* layer = dynamic_cast<SelectLevelLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }
    // Waits for the next dialog of the selection's timer.
    TalkDialog* waitForDialog(SelectLevelLayer* layer) {
        // Gives up after 720 frames, 12 seconds at 60 a second, and then returns null. A dialog
        // already open is returned at once.
        for (int i = 0; i < 60 * 12 && layer->getTalkDialog() == nullptr; ++i) {
            frames();
        }
        return layer->getTalkDialog();
    }
    // Both buttons are told apart only by the order in which findAll meets them: accept first,
    // decline second. Changing the dialog's child order would swap them, and at() throws if one is
    // absent.
    static MySprite* acceptButton(TalkDialog* dialog) { return findAll<MySprite>(dialog).at(0); }
    static MySprite* declineButton(TalkDialog* dialog) { return findAll<MySprite>(dialog).at(1); }
};
using talkdialog = TalkFixture;

} // namespace

TEST_F(talkdialog, OffersOnlyUnlockedLevelsAndEveryRole) {
    struct Case {
        std::set<int> unlocked;
        std::set<int> offered;
        int unbuilt;                // a level this build cannot open, 0 for none
        bool allLevelsOpen = false; // a parent opened every level
    };
    const Case cases[] = {{{1}, {1}, 0},
                          {{1, 3}, {1, 3}, 0},
                          {{1, 2, 3, 4}, {1, 2, 3, 4}, 0},
                          {{1, 2, 3, 4}, {1, 2, 4}, 3},
                          {{1}, {1, 2, 3, 4}, 0, true},
                          {{1}, {1, 2, 4}, 3, true}};
    // A fixed seed makes the random picks repeat from run to run, so the sets gathered below do
    // not vary by chance.
    eng::seedTwister(7);
    for (const Case& c : cases) {
        gametest::LevelsForTest unbuilt({}, {c.unbuilt});
        // An empty scene replaces the previous case's selection before the singletons restart. The
        // unlocks follow the restart and precede the opening of the new selection.
        runScene(eng::Scene::create());
        gametest::restartSingletons();
        for (int level : c.unlocked) {
            GameData::getInstance()->updateLevelUnclock(level);
        }
        GameData::getInstance()->setAllLevelsOpen(c.allLevelsOpen);
        SelectLevelLayer* layer = openSelection();
        ASSERT_NE(layer, nullptr);
        std::set<int> levels;
        std::set<int> roles;
        for (int round = 0; round < 40; ++round) {
            TalkDialog* dialog = waitForDialog(layer);
            ASSERT_NE(dialog, nullptr);
            levels.insert(dialog->getSelLevel());
            roles.insert(GameData::getInstance()->getSelRole());
            // Closes this dialog, so the next round waits for a fresh one with a new pick.
            layer->canCelService();
        }
        // Equality works both ways: no level beyond the expected set may appear, and each expected
        // one must come up within the 40 rounds. With all four unlocked but 3 unbuilt, that leaves
        // 1, 2 and 4.
        EXPECT_EQ(levels, c.offered);
        EXPECT_EQ(roles, (std::set<int>{1, 2, 3}));
    }
}

TEST_F(talkdialog, AcceptStartsItsLevelWithItsClientOnce) {
    GameData::getInstance()->updateLevelUnclock(2);
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    TalkDialog* dialog = waitForDialog(layer);
    ASSERT_NE(dialog, nullptr);
    const int level = dialog->getSelLevel();
    const int role = GameData::getInstance()->getSelRole();
    // Zero serves as a marker, so the level found after the tap can only have been written by
    // accepting.
    GameData::getInstance()->setPassLevel(0);

    const eng::Vec2 at = centreOf(acceptButton(dialog));
    // No frame runs between these touches and the checks, so the selection scene is still there
    // for the second touch.
    touchDown(at);
    touchUp(at);
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), level);
    EXPECT_EQ(GameData::getInstance()->getSelRole(), role);
    // A second touch before the scene changes does nothing more.
    GameData::getInstance()->setPassLevel(0);
    touchDown(at);
    touchUp(at);
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), 0);
}

TEST_F(talkdialog, DeclineKeepsTheRoleAndTheHousesBehindDoNotReact) {
    SelectLevelLayer* layer = openSelection();
    ASSERT_NE(layer, nullptr);
    TalkDialog* dialog = waitForDialog(layer);
    ASSERT_NE(dialog, nullptr);
    // Role 3 differs from the 1 that a house sets, so the checks can tell a kept role from a reset
    // one.
    GameData::getInstance()->setSelRole(3);
    eng::Node* house = layer->getBackgroundLayer()->getBgSprite()->getChildByTag(1);
    tap(centreOf(house));
    EXPECT_FALSE(layer->isStarting());

    tap(centreOf(declineButton(dialog)));
    EXPECT_EQ(layer->getTalkDialog(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getSelRole(), 3);
    // The house starts its level now and puts the role back to 1.
    touchDown(centreOf(house));
    // Again no frame in between: isStarting is read while the selection still exists, and only the
    // frame after it brings in the game scene.
    touchUp(centreOf(house));
    EXPECT_TRUE(layer->isStarting());
    EXPECT_EQ(GameData::getInstance()->getSelRole(), 1);
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "GameScene");
}
