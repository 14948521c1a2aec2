// The progress store: first-launch values, unlock prices, and what survives a restart.
#include "GameTestSupport.h"

#include "game/shell/GameData.h"

#include "engine/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives each test a temporary folder for the settings file. TearDown drops the singletons, so
// values loaded from this folder do not reach the next test.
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
    // Levels 2, 3 and 4 cost 10, 20 and 40 hearts; the other levels tried here cost 0. A level is
    // affordable when the hearts are not below its cost, so 10 is enough for level 2 and 9 is not,
    // and a total of -1 is too low even for a cost of 0.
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

TEST_F(progress, UnlockSpendsHeartsAndBothSurviveARestart) {
    GameData* data = GameData::getInstance();
    ASSERT_TRUE(data->canUnLockLevel(2));
    // Checking the price spends nothing. Paying and unlocking are two separate calls, and the
    // starting 10 hearts minus the price of 10 leave 0.
    data->subHeartUnlockNum(data->getNeedHeartNumByUnLock(2));
    data->updateLevelUnclock(2);
    data->setPassLevel(3);
    data->setSelRole(2);

    gametest::restartSingletons();
    // The instance is fetched again because the old pointer belongs to the store from before the
    // restart.
    data = GameData::getInstance();
    EXPECT_EQ(data->getTotalHeartNum(), 0);
    EXPECT_TRUE(data->getLevelIsUnlocked(2));
    EXPECT_FALSE(data->getLevelIsUnlocked(3));
    EXPECT_EQ(data->getPassLevel(), 1) << "the level being played is not stored";
    EXPECT_EQ(data->getSelRole(), 1);
}

TEST_F(progress, HeartsSurviveAProcessKilledRightAfterTheChange) {
    // After the fork the child changes only its own copy of the memory, so the parent can learn
    // the new values solely from what the child wrote to disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GameData::getInstance()->setTotalHeartNum(23);
        GameData::getInstance()->updateLevelUnclock(3);
        _exit(0); // no destructors, no flush at exit: as if the process were killed here
    }
    int status = 0;
    // Waits for the child to end, so the file is read after its last write. A child stopped by a
    // signal fails the WIFEXITED check below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    gametest::restartSingletons();
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 23);
    EXPECT_TRUE(GameData::getInstance()->getLevelIsUnlocked(3));
}
