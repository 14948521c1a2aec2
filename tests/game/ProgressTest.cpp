// The progress store: first-launch values, unlock prices, and what survives a restart.
#include "GameTestSupport.h"

#include "game/shell/GameData.h"

#include "engine/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <limits>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder as the writable folder, so the store starts empty and no
// progress leaks from one test to the next. The tests change progress through GameData and then
// restart the singletons, which stands for a relaunch: whatever still reads back came from the
// folder, not from memory. TearDown runs before the folder member is destroyed, so the last
// restart still finds its folder in place.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override { gametest::useWritableFolder(folder.str()); }
    void TearDown() override { gametest::restartSingletons(); }

    gametest::TempFolder folder;
};
using progress = ProgressFixture;

} // namespace

TEST_F(progress, FirstLaunchHasTenHeartsAndOnlyLevelOne) {
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getTotalHeartNum(), 10);
    EXPECT_EQ(data->getPassLevel(), 1);
    EXPECT_EQ(data->getSelRole(), 1);
    EXPECT_EQ(data->getMaxLevel(), 4);
    EXPECT_EQ(data->getMaxRoleType(), 3);
    EXPECT_FALSE(data->getIsWp8());
    EXPECT_TRUE(data->getLevelIsUnlocked(1));
    for (int level : {2, 3, 4}) {
        EXPECT_FALSE(data->getLevelIsUnlocked(level)) << level;
    }
    // Level 1 is written unlocked at every launch.
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBool("lockLevle_1", false));
}

TEST_F(progress, UnlockPricesAgainstTheHeartTotal) {
    struct Case {
        int level, cost, hearts;
        bool affordable;
    };
    // Having exactly the price is enough: 10 hearts open level 2, 9 do not. Levels without a price
    // (1, 0, 5, -3) cost 0, yet a total of -1 still refuses them, because -1 is less than 0.
    const std::vector<Case> cases = {
        {2, 10, 10, true}, {3, 20, 10, false}, {4, 40, 10, false}, {2, 10, 9, false},  {4, 40, 40, true},
        {1, 0, 0, true},   {0, 0, 0, true},    {5, 0, 0, true},    {-3, 0, -1, false}, {5, 0, -1, false},
    };
    GameData* data = GameData::getInstance();
    for (const Case& c : cases) {
        data->setTotalHeartNum(c.hearts);
        EXPECT_EQ(data->getNeedHeartNumByUnLock(c.level), c.cost) << "level " << c.level;
        EXPECT_EQ(data->canUnLockLevel(c.level), c.affordable) << "level " << c.level << " with " << c.hearts;
    }
}

// The first-launch 10 hearts pay exactly the price of level 2, leaving 0. Since a fresh store
// would give 10 again, reading 0 after the restart shows the spending was stored. The level played
// and the role chosen fall back to 1, and playing level 3 does not unlock it.
TEST_F(progress, UnlockSpendsHeartsAndBothSurviveARestart) {
    GameData* data = GameData::getInstance();
    ASSERT_TRUE(data->canUnLockLevel(2));
    data->subHeartUnlockNum(data->getNeedHeartNumByUnLock(2));
    data->updateLevelUnclock(2);
    data->setPassLevel(3);
    data->setSelRole(2);

    gametest::restartSingletons();
    data = GameData::getInstance();
    EXPECT_EQ(data->getTotalHeartNum(), 0);
    EXPECT_TRUE(data->getLevelIsUnlocked(2));
    EXPECT_FALSE(data->getLevelIsUnlocked(3));
    EXPECT_EQ(data->getPassLevel(), 1) << "the level being played is not stored";
    EXPECT_EQ(data->getSelRole(), 1);
}

TEST_F(progress, HeartsSurviveAProcessKilledRightAfterTheChange) {
    // The changes are made in a child process, so the parent's memory never holds them and can
    // learn of them only through the folder both share.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GameData::getInstance()->setTotalHeartNum(23);
        GameData::getInstance()->updateLevelUnclock(3);
        _exit(0); // no destructors, no flush at exit: as if the process were killed here
    }
    int status = 0;
    // Waiting first makes sure the child has finished writing before the parent reads; WIFEXITED
    // then tells a normal exit from a crash.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    gametest::restartSingletons();
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 23);
    EXPECT_TRUE(GameData::getInstance()->getLevelIsUnlocked(3));
}

TEST_F(progress, EarnedHeartsStopAtTheLimitsOfAnInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int hearts, earned, after;
    };
    // Sums are held at the limits: kMax - 3 plus 3 lands exactly on kMax, while kMax - 1 plus 3
    // would pass it by 2 and is cut back. A negative gain at kMin stays at kMin.
    const Case cases[] = {
        {4, 3, 7}, {kMax, 3, kMax}, {kMax - 1, 3, kMax}, {kMax - 3, 3, kMax}, {-5, 3, -2}, {kMin, -1, kMin},
    };
    GameData* data = GameData::getInstance();
    for (const Case& c : cases) {
        ASSERT_TRUE(data->setTotalHeartNum(c.hearts));
        EXPECT_TRUE(data->addHeartNum(c.earned));
        EXPECT_EQ(data->getTotalHeartNum(), c.after) << c.hearts << " + " << c.earned;
        EXPECT_EQ(eng::SettingsStore::getInstance().getInt("_totalHeratNum", 10), c.after);
    }
    // kMin + 5 less 40 would fall 35 below the smallest int, so the total must stop at kMin.
    ASSERT_TRUE(data->setTotalHeartNum(kMin + 5));
    EXPECT_TRUE(data->subHeartUnlockNum(40));
    EXPECT_EQ(data->getTotalHeartNum(), kMin) << "spending never wraps round either";
}

// A full disk: what could not be stored is not done, and the caller hears of it.
TEST_F(progress, ChangesTheDiskRefusesAreNotMade) {
    GameData* data = GameData::getInstance();
    ASSERT_TRUE(data->setTotalHeartNum(25));
    {
        // Writes are refused only while this object lives; the end of the block lets them through
        // again for the retry below.
        gametest::RefusedWrites full;
        EXPECT_FALSE(data->setTotalHeartNum(30));
        EXPECT_FALSE(data->addHeartNum(3));
        EXPECT_TRUE(data->addHeartNum(0)) << "nothing to store";
        EXPECT_FALSE(data->subHeartUnlockNum(10));
        EXPECT_FALSE(data->updateLevelUnclock(3));
        // Level 2 costs 10 and the total is 25, so only the refused write can make this fail.
        EXPECT_FALSE(data->unlockWithHearts(2));
        EXPECT_EQ(data->getTotalHeartNum(), 25);
        EXPECT_EQ(eng::SettingsStore::getInstance().getInt("_totalHeratNum", 10), 25) << "nor in the store";
        for (int level : {2, 3}) {
            EXPECT_FALSE(data->getLevelIsUnlocked(level)) << level;
        }
    }
    gametest::restartSingletons();
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 25);
    EXPECT_FALSE(GameData::getInstance()->getLevelIsUnlocked(2));
    // The same unlock now succeeds and takes its price once: 25 - 10 = 15.
    EXPECT_TRUE(GameData::getInstance()->unlockWithHearts(2));
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 15);
    EXPECT_TRUE(GameData::getInstance()->getLevelIsUnlocked(2));
}

TEST_F(progress, LevelOneIsOpenOnAFolderThatTakesNoWrites) {
    gametest::RefusedWrites full;
    // Restarting under refused writes makes the launch itself fail to store level 1, so the level
    // must count as open without its key.
    gametest::restartSingletons();
    GameData* data = GameData::getInstance();
    EXPECT_FALSE(eng::SettingsStore::getInstance().hasKey("lockLevle_1")) << "the write failed";
    EXPECT_TRUE(data->getLevelIsUnlocked(1));
    EXPECT_EQ(data->getTotalHeartNum(), 10);
}
