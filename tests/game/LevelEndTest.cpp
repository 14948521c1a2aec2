// The end of a level: the finish screen with its hearts, game over, and the photo of the finished hand.
#include "LevelTestSupport.h"

#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"

#include "guilib/Classes/gui/kzuPhoto.h"

#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using gametest::LevelFixture;

namespace {

class levelend : public LevelFixture {
protected:
    void TearDown() override {
        kzu_SetPhotoClock(nullptr);
        LevelFixture::TearDown();
    }
    int photosOnDisk() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(writable.path()))
            count += entry.path().extension() == ".png";
        return count;
    }
};

} // namespace

TEST_F(levelend, FinishAddsTheEarnedHeartsAndHidesTheNextButton) {
    ASSERT_NE(startLevelOne(), nullptr);
    const eng::RefPtr<LevelOneLayer> keep(level);
    GameData::getInstance()->setTotalHeartNum(4);
    level->setPercentage(100.0f);
    level->levelFinish();
    frames();
    eng::Node* finish = level->getChildByName("finishLayer");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->getDrawOrder(), 200);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 4 + 3) << "a full bar earns three hearts";
    EXPECT_FALSE(level->getNextBtn()->isVisible());
    EXPECT_TRUE(level->getUpContainer()->isVisible());

    // The back key with the finish screen open ends the level as OK does, once.
    key(eng::KeyCode::Back);
    frames(3);
    EXPECT_TRUE(level->isGameOver());
    EXPECT_EQ(level->getChildByName("finishLayer"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 7);
}

TEST_F(levelend, TwoPhotoRequestsInQuickSuccessionTakeOnePhoto) {
    ASSERT_NE(startLevelOne(), nullptr);
    int second = 0;
    kzu_SetPhotoClock([&second] {
        eng::CalendarTime t{};
        t.year = 2015;
        t.second = second++;
        return t;
    });
    level->cameraCallBack();
    EXPECT_TRUE(level->isSaving());
    frames(5);
    level->cameraCallBack(); // while the flash runs: ignored
    frames(40);
    EXPECT_EQ(second, 1) << "one photo was named";
    EXPECT_EQ(photosOnDisk(), 1);
    EXPECT_FALSE(level->isSaving()) << "cleared 0.1 s after the save finished";
    const std::string stored = eng::SettingsStore::getInstance().getString("preSaveImageFile", "");
    EXPECT_TRUE(std::filesystem::exists(stored)) << stored;

    // Once the save has settled a new request takes a new photo, and only the last one is kept.
    level->cameraCallBack();
    frames(40);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(photosOnDisk(), 1);
    EXPECT_NE(eng::SettingsStore::getInstance().getString("preSaveImageFile", ""), stored);
}

TEST_F(levelend, LeavingInTheFrameOfThePhotoDoesNotReachTheGoneLevel) {
    ASSERT_NE(startLevelOne(), nullptr);
    bool saveStarted = false;
    kzu_SetPhotoClock([&saveStarted] {
        saveStarted = true;
        return eng::CalendarTime{};
    });
    // Timers run after the actions of a frame and before its drawing: the scene is left in the very
    // frame whose drawing writes the photo.
    eng::Scheduler& scheduler = eng::Stage::getInstance().getScheduler();
    const eng::RefPtr<eng::Node> watcher(eng::Node::create());
    scheduler.schedule(
        [&](float) {
            if (saveStarted) {
                scheduler.unschedule("leave", watcher.get());
                eng::Stage::getInstance().replaceScene(eng::Scene::create());
            }
        },
        watcher.get(), "leave", 0.0f, false);
    const eng::RefCounted* gone = level;
    level->cameraCallBack();
    for (int frame = 0; frame < 60 && !saveStarted; ++frame) {
        frames(1);
    }
    ASSERT_TRUE(saveStarted);
    EXPECT_NE(eng::Stage::getInstance().getScene(), scene);
    EXPECT_EQ(photosOnDisk(), 1);
    EXPECT_FALSE(scheduler.isScheduled("saveCallOnce", gone)) << "the save done call reached a dead level";
    level = nullptr;
    scene = nullptr;
}
