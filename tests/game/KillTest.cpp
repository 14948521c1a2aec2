// The game killed at random moments of an unlock and of a level end: the stored settings stay readable,
// keep the player's progress and are never half-changed; the next launch leaves no temporary file.
// A fixed seed picks the moments; NAILSPA_KILL_ROUNDS sets how many (a longer run on demand).
#include "LevelTestSupport.h"

#include "game/levels/LevelOneLayer.h"
#include "game/screens/UnLockLayer.h"
#include "game/shell/GameData.h"

#include "engine/resources/SettingsFormat.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kHearts = 25;     // not the first-launch default, so a reset shows
constexpr int kUnlockCost = 10; // level two
constexpr int kFullBarHearts = 3;

using Values = std::map<std::string, eng::SettingsStore::Value>;

class KillFixture : public gametest::LevelFixture {
protected:
    bool drawsFrames() const override { return false; }

    // What a player with 25 hearts and level two still locked has on disk.
    void writeProgress(const gametest::TempFolder& folder) const {
        const Values values = {{"_totalHeratNum", int64_t{kHearts}}, {"lockLevle_1", true}};
        std::ofstream(folder.file(eng::SettingsStore::kFileName)) << eng::encodeSettings(values);
    }

    // The child: unlock level two from its dialog, then finish level one with a full bar.
    [[noreturn]] void playUnlockAndLevelEnd() {
        eng::Scene* stage = eng::Scene::create();
        UnLockLayer* dialog = UnLockLayer::create();
        dialog->setSelLevel(2);
        dialog->addOtherView();
        stage->addChild(dialog);
        runScene(stage);
        dialog->bindCallBack(nullptr);
        frames();
        if (startLevelOne() != nullptr) {
            level->setPercentage(100.0f);
            level->levelFinish();
        }
        _exit(0);
    }

    // Runs the child and kills it after `delay` (or lets it finish when delay is negative).
    static int runChild(KillFixture& fixture, std::chrono::microseconds delay) {
        const pid_t child = fork();
        if (child == 0) {
            fixture.playUnlockAndLevelEnd();
        }
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // "" when the disk holds one of the states the road passes through, else what is wrong.
    static std::string checkState(const std::string& file) {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            return "the settings file is gone (progress reset)";
        }
        const std::optional<Values> values = eng::decodeSettings(testsupport::readFile(file));
        if (!values) {
            return "the settings file is unreadable";
        }
        const auto hearts = values->find("_totalHeratNum");
        const auto lock = values->find("lockLevle_2");
        if (hearts == values->end()) {
            return "the hearts are gone (progress reset)";
        }
        const bool unlocked = lock != values->end() && lock->second == eng::SettingsStore::Value(true);
        const eng::SettingsStore::Value spent(int64_t{kHearts - kUnlockCost});
        const eng::SettingsStore::Value earned(int64_t{kHearts - kUnlockCost + kFullBarHearts});
        const bool consistent = unlocked ? hearts->second == spent || hearts->second == earned
                                         : hearts->second == eng::SettingsStore::Value(int64_t{kHearts});
        return consistent ? "" : "half-changed: hearts and the lock of level two disagree";
    }

    static int temporaryFiles(const gametest::TempFolder& folder) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            count += entry.path().filename().string().find(".tmp-") != std::string::npos;
        }
        return count;
    }

    gametest::LevelsForTest levels{2}; // level two may be sold whatever this build's catalog has
    std::chrono::microseconds span{0}; // how long one unkilled run takes
};
using kill_test = KillFixture;

} // namespace

TEST_F(kill_test, RandomKillsDuringUnlocksAndLevelEndsNeverHalfChangeTheSettings) {
    const char* roundsText = std::getenv("NAILSPA_KILL_ROUNDS");
    const int rounds = roundsText ? std::atoi(roundsText) : 12;

    // One unkilled run: it ends with the unlock and the hearts of the level end, and gives the span
    // the kills are spread over.
    {
        gametest::TempFolder folder;
        writeProgress(folder);
        gametest::useWritableFolder(folder.str());
        const auto start = std::chrono::steady_clock::now();
        const int status = runChild(*this, std::chrono::microseconds(-1));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        span =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        const std::optional<Values> values =
            eng::decodeSettings(testsupport::readFile(folder.file(eng::SettingsStore::kFileName)));
        ASSERT_TRUE(values);
        EXPECT_EQ(values->at("_totalHeratNum"),
                  eng::SettingsStore::Value(int64_t{kHearts - kUnlockCost + kFullBarHearts}));
        EXPECT_EQ(values->at("lockLevle_2"), eng::SettingsStore::Value(true));
    }

    std::mt19937 random(15);
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        gametest::TempFolder folder;
        writeProgress(folder);
        gametest::useWritableFolder(folder.str());
        const std::chrono::microseconds delay(std::uniform_int_distribution<long>(0, span.count())(random));
        const int status = runChild(*this, delay);
        killed += WIFSIGNALED(status) ? 1 : 0;

        EXPECT_EQ(checkState(folder.file(eng::SettingsStore::kFileName)), "") << "round " << round;
        // The next launch reads what is there and sweeps what the kill left.
        gametest::restartSingletons();
        GameData* data = GameData::getInstance();
        EXPECT_GE(data->getTotalHeartNum(), kHearts - kUnlockCost) << "round " << round;
        EXPECT_EQ(temporaryFiles(folder), 0) << "round " << round;
        gametest::restartSingletons();
    }
    std::printf("kill test: %d rounds, %d killed before the end\n", rounds, killed);
}
