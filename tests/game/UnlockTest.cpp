// The unlock dialog opened from the level selection: prices, hearts, the hint and the close buttons.
#include "GameTestSupport.h"
#include "ScreenTestSupport.h"

#include "game/menus/SelectLevelLayer.h"
#include "game/screens/UnLockLayer.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"

#include "guilib/Classes/gui/kzuText.h"

#include "engine/platform/Device.h"
#include "engine/resources/SettingsFormat.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class UnlockFixture : public gametest::ScreenFixture {
protected:
    // Levels two to four as stand-ins: these tests are about the road, not the levels.
    gametest::LevelsForTest levels{2, 3, 4};

    // Opens the level selection and taps the house of the level.
    UnLockLayer* openDialog(int level) {
        // The new scene is in place only after frames have run, so the search for the layer has to
        // wait for them.
        SceneManager::getInstance()->replaceScene("LevelScene");
        frames();
        for (eng::Node* child : eng::Stage::getInstance().getScene()->getChildren()) {
            // The assignment is intended. Each child that is not the layer sets the pointer to
            // null, so a pointer kept from an earlier scene does not survive a failed search.
            if ((selection = dynamic_cast<SelectLevelLayer*>(child))) {
                break;
            }
        }
        if (selection == nullptr) {
            return nullptr;
        }
        // The houses are tagged with their level number.
        eng::Node* house = selection->getBackgroundLayer()->getBgSprite()->getChildByTag(level);
        tap(centreOf(house));
        // Gives null if the tap opened no dialog, which the callers check before going on.
        return dynamic_cast<UnLockLayer*>(selection->getChildByName("unLockLayer"));
    }
    static bool panelShows(UnLockLayer* dialog, const std::string& frame) {
        for (eng::Sprite* sprite : findAll<eng::Sprite>(dialog->getPanel())) {
            if (shows(sprite, frame)) {
                return true;
            }
        }
        return false;
    }
    // What the stored settings say after a relaunch.
    static int storedHearts() {
        // A GameData pointer fetched before this call belongs to the time before the relaunch, so
        // callers must fetch the instance again.
        gametest::restartSingletons();
        return GameData::getInstance()->getTotalHeartNum();
    }

    SelectLevelLayer* selection = nullptr;
};
using unlock = UnlockFixture;

} // namespace

TEST_F(unlock, ConfirmSpendsThePriceOrShowsNotEnoughHearts) {
    struct Case {
        int level;
        int hearts;
        bool unlocks;
        int heartsAfter;
    };
    // The prices follow from the rows: level 2 costs 10, level 3 costs 20 (25 leaves 5) and level
    // 4 costs 40. The refused rows are one heart short, and the exact price is enough.
    const Case cases[] = {
        {2, 10, true, 0}, {2, 9, false, 9}, {3, 25, true, 5}, {4, 39, false, 39}, {4, 40, true, 0},
    };
    // Kept outside the loop so that each folder lasts beyond the case that stores into it,
    // including the relaunch at its end.
    std::vector<std::unique_ptr<gametest::TempFolder>> folders;
    for (const Case& c : cases) {
        // An empty scene replaces the level selection of the previous case before the stored data
        // changes beneath it.
        runScene(eng::Scene::create());
        // Each case is a first launch of its own.
        folders.push_back(std::make_unique<gametest::TempFolder>());
        gametest::useWritableFolder(folders.back()->str());
        GameData* data = GameData::getInstance();
        // The levels before the wanted one must be open, or the dialog shows the hint without an
        // offer. For level 4 this unlocks 2 and 3; for level 2 the loop does nothing.
        for (int level = 2; level < c.level; ++level) {
            data->updateLevelUnclock(level);
        }
        data->setTotalHeartNum(c.hearts);
        // A role other than 1, so that the return to role 1 after an unlock can be told from no
        // change.
        data->setSelRole(2);
        UnLockLayer* dialog = openDialog(c.level);
        ASSERT_NE(dialog, nullptr) << c.level;
        EXPECT_TRUE(panelShows(dialog, "jiesuotankuang_6_" + std::to_string(c.level) + ".png"));
        auto buttons = findAll<MySprite>(dialog);
        // The offer has two buttons: index 0 closes it and index 1 confirms.
        ASSERT_EQ(buttons.size(), 2u);
        tap(centreOf(buttons[1]));

        EXPECT_EQ(data->getTotalHeartNum(), c.heartsAfter) << c.level << " " << c.hearts;
        EXPECT_EQ(data->getLevelIsUnlocked(c.level), c.unlocks);
        if (c.unlocks) {
            EXPECT_EQ(data->getPassLevel(), c.level);
            EXPECT_EQ(data->getSelRole(), 1);
        } else {
            EXPECT_TRUE(panelShows(dialog, "jiesuotankuang_4.png"));
            EXPECT_FALSE(panelShows(dialog, "jiesuotankuang_7.png"));
            // The refusal changes the panel's buttons, so they are looked up again and not taken
            // from the earlier list.
            auto close = findAll<MySprite>(dialog);
            ASSERT_EQ(close.size(), 1u);
            EXPECT_EQ(data->getSelRole(), 2);
            tap(centreOf(close[0]));
            EXPECT_EQ(selection->getChildByName("unLockLayer"), nullptr);
        }
        // Has to come last in the case, because the relaunch inside it makes data outdated.
        EXPECT_EQ(storedHearts(), c.heartsAfter);
    }
}

TEST_F(unlock, TwoConfirmTouchesBeforeTheSceneChangesChargeOnce) {
    GameData::getInstance()->setTotalHeartNum(20);
    UnLockLayer* dialog = openDialog(2);
    ASSERT_NE(dialog, nullptr);
    MySprite* confirm = findAll<MySprite>(dialog)[1];
    const eng::Vec2 at = centreOf(confirm);
    touchDown(at);
    touchUp(at);
    // No frames() call separates the two touches, so the second one reaches a dialog whose unlock
    // has already been paid. One charge leaves 10 of the 20 hearts, two would leave none.
    touchDown(at);
    touchUp(at);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 10);
    EXPECT_EQ(storedHearts(), 10);
}

TEST_F(unlock, ALevelUnlockedWhileTheDialogIsOpenStartsWithoutACharge) {
    GameData::getInstance()->setTotalHeartNum(20);
    UnLockLayer* dialog = openDialog(2);
    ASSERT_NE(dialog, nullptr);
    // The dialog was built while the level was locked, so the confirm button has to look at the
    // lock again when tapped. It then starts the level and takes no hearts.
    GameData::getInstance()->updateLevelUnclock(2);
    tap(centreOf(findAll<MySprite>(dialog)[1]));
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 20);
    EXPECT_EQ(GameData::getInstance()->getPassLevel(), 2);
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "GameScene");
    EXPECT_EQ(storedHearts(), 20);
}

TEST_F(unlock, LevelBehindALockedOneShowsTheHintWithOneCloseButton) {
    // 100 hearts would cover the price of 40, so only the locked levels 2 and 3 can be the reason
    // for the hint.
    GameData::getInstance()->setTotalHeartNum(100);
    UnLockLayer* dialog = openDialog(4);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(panelShows(dialog, "qingjiesuo_2.png"));
    EXPECT_FALSE(panelShows(dialog, "jiesuotankuang_7.png"));
    auto buttons = findAll<MySprite>(dialog);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(shows(buttons[0], "jiesuotankuang_3.png"));

    // Outside the panel nothing happens, not even to the house beneath.
    tap({20, 20});
    tap(centreOf(selection->getBackgroundLayer()->getBgSprite()->getChildByTag(1)));
    EXPECT_EQ(selection->getChildByName("unLockLayer"), dialog);
    EXPECT_FALSE(selection->isStarting());

    tap(centreOf(buttons[0]));
    frames();
    EXPECT_EQ(selection->getChildByName("unLockLayer"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 100);
    EXPECT_FALSE(GameData::getInstance()->getLevelIsUnlocked(4));
}

// A kill may land after any write: every state the disk passes through has the hearts spent and the
// level unlocked together, or neither.
TEST_F(unlock, EveryStateOnDiskHasBothTheSpendAndTheUnlockOrNeither) {
    GameData::getInstance()->setTotalHeartNum(25);
    UnLockLayer* dialog = openDialog(2);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::map<std::string, eng::SettingsStore::Value>> states;
    // Reads the file back at each save, so states holds every version in order. A file that cannot
    // be decoded becomes an empty map, which fails the check for the hearts entry below.
    eng::SettingsStore::setSaveObserver([&](const std::string& path) {
        states.push_back(eng::decodeSettings(testsupport::readFile(path))
                             .value_or(std::map<std::string, eng::SettingsStore::Value>{}));
    });
    tap(centreOf(findAll<MySprite>(dialog)[1]));
    // The observer refers to the local states, and the relaunch further down should add nothing to
    // them.
    eng::SettingsStore::setSaveObserver(nullptr);

    // Without a single recorded save the loop below would check nothing and still pass.
    ASSERT_FALSE(states.empty());
    for (const auto& state : states) {
        const auto hearts = state.find("_totalHeratNum");
        const auto lock = state.find("lockLevle_2");
        ASSERT_NE(hearts, state.end());
        const bool spent = hearts->second == eng::SettingsStore::Value(int64_t{15});
        // A missing entry counts as locked, the same as a stored value other than true.
        const bool unlocked = lock != state.end() && lock->second == eng::SettingsStore::Value(true);
        // Only 25 (untouched) and 15 (the price of 10 paid) are allowed, so a partial or double
        // charge fails even if the lock agrees.
        EXPECT_TRUE(spent || hearts->second == eng::SettingsStore::Value(int64_t{25}));
        EXPECT_EQ(spent, unlocked) << "hearts spent: " << spent << ", level unlocked: " << unlocked;
    }
    EXPECT_EQ(storedHearts(), 15);
    EXPECT_TRUE(GameData::getInstance()->getLevelIsUnlocked(2));
}

// A full disk at the moment of the unlock: nothing is spent or unlocked, the player is told, the offer
// stays open, and a relaunch finds hearts and lock as they were.
TEST_F(unlock, AnUnlockTheDiskCannotKeepSpendsNothingAndSaysSo) {
    GameData::getInstance()->setTotalHeartNum(25);
    UnLockLayer* dialog = openDialog(2);
    ASSERT_NE(dialog, nullptr);
    // Drops earlier messages, so that the single box expected below comes from this tap.
    eng::Device::getInstance().clearShownMessageBoxes();
    {
        // Writes are refused only inside this block; the relaunch after it reads the disk with
        // writing possible again.
        gametest::RefusedWrites full;
        tap(centreOf(findAll<MySprite>(dialog)[1]));
        frames();
        GameData* data = GameData::getInstance();
        EXPECT_EQ(data->getTotalHeartNum(), 25);
        EXPECT_FALSE(data->getLevelIsUnlocked(2));
        EXPECT_EQ(data->getPassLevel(), 1);
        ASSERT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");
        ASSERT_EQ(selection->getChildByName("unLockLayer"), dialog);
        const auto& boxes = eng::Device::getInstance().getShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, getLocalString("progressNotSaved"));

        // The house is still locked: it opens the offer again, not the level.
        tap(centreOf(findAll<MySprite>(dialog)[0]));
        frames();
        ASSERT_EQ(selection->getChildByName("unLockLayer"), nullptr);
        tap(centreOf(selection->getBackgroundLayer()->getBgSprite()->getChildByTag(2)));
        ASSERT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene") << "the level was entered";
        EXPECT_FALSE(selection->isStarting());
        EXPECT_NE(selection->getChildByName("unLockLayer"), nullptr);
    }
    EXPECT_EQ(storedHearts(), 25);
    // Asks a new instance, made by the relaunch in storedHearts(), so the answer comes from the
    // stored settings.
    EXPECT_FALSE(GameData::getInstance()->getLevelIsUnlocked(2));
}
