// The end of a level: the finish screen with its hearts, game over, and the photo of the finished hand.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/levels/LevelOneMasks.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"

#include "guilib/Classes/gui/kzuPhoto.h"
#include "guilib/Classes/gui/kzuText.h"
#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/JavaBackend.h"

#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/node/StencilClip.h"
#include "engine/platform/Device.h"
#include "engine/resources/Image.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using gametest::LevelFixture;

namespace {

// Stands behind the bridge and counts the Java methods asked for.
class CountingJava : public bridge::JavaBackend {
public:
    // The bridge owns this object, so the counts live in a map of the caller's, which can be read
    // after the backend is gone. The map must outlive the backend.
    explicit CountingJava(std::map<std::string, int>* calls)
        : m_calls(calls) {}
    std::optional<bridge::JavaResult> callStatic(const std::string&, const std::string& method,
                                                 const std::string&,
                                                 const std::vector<bridge::JavaArg>&) override {
        // A method asked for the first time starts from zero, so the map needs no list of names
        // beforehand.
        ++(*m_calls)[method];
        // A filled optional with an empty result reports the call as made; nullopt would say that
        // there was no result at all.
        return bridge::JavaResult{};
    }
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override { return true; }

private:
    std::map<std::string, int>* m_calls;
};

// Unlike levelbase, this fixture does not turn drawing off: photos are written while a frame is
// drawn, and one test compares pixels.
class levelend : public LevelFixture {
protected:
    void TearDown() override {
        // The photo clocks set by the tests capture their locals by reference, and those are gone
        // by now. Clearing the clock here also covers a test that stopped early at a failed
        // ASSERT.
        kzu_SetPhotoClock(nullptr);
        LevelFixture::TearDown();
    }
    int photosOnDisk() const {
        int count = 0;
        // Looks only at the top of the writable folder, not into subfolders. Each comparison adds
        // 0 or 1.
        for (const auto& entry : std::filesystem::directory_iterator(writable.path()))
            count += entry.path().extension() == ".png";
        return count;
    }
};

} // namespace

TEST_F(levelend, FinishAddsTheEarnedHeartsAndHidesTheNextButton) {
    ASSERT_NE(startLevelOne(), nullptr);
    const eng::RefPtr<LevelOneLayer> keep(level);
    // Starts from a known total, so the sum 4 + 3 = 7 does not depend on the first-launch default.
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

    // The back key with the finish screen open ends the level as OK does, once, asking for the
    // interstitial advertisement on the way.
    std::map<std::string, int> javaCalls;
    // The counting backend is in place only around the back key, and is removed before its map
    // goes out of scope.
    CJavaHelper::getInstance()->setBackend(std::make_unique<CountingJava>(&javaCalls));
    key(eng::KeyCode::Back);
    frames(3);
    CJavaHelper::getInstance()->setBackend(nullptr);
    EXPECT_EQ(javaCalls["doShowFullAd"], 1);
    EXPECT_TRUE(level->isGameOver());
    EXPECT_EQ(level->getChildByName("finishLayer"), nullptr);
    // Still 7: the hearts were added when the finish screen opened, and ending the level must not
    // add them a second time.
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 7);
}

// The earned hearts reach the total only as far as the stored settings keep them, and never wrap round.
TEST_F(levelend, EarnedHeartsAreAddedAsFarAsTheyAreKept) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int before;
        float percentage;
        bool diskFull;
        int after;
        bool told;
    };
    // From one below the limit, three earned hearts would overflow an int, so only one is added
    // and the total stops at the limit without a message. A bar at 10 percent earns nothing, so
    // even a full disk gives the player no message.
    const Case cases[] = {
        {"three hearts", 4, 100.0f, false, 7, false},
        {"at the limit already", kMax, 100.0f, false, kMax, false},
        {"one below the limit", kMax - 1, 100.0f, false, kMax, false},
        {"a disk that takes no write", 4, 100.0f, true, 4, true},
        {"nothing earned on a full disk", 4, 10.0f, true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(startLevelOne(), nullptr);
        const eng::RefPtr<LevelOneLayer> keep(level);
        // The starting total has to reach the disk while writes still work, as the check after the
        // relaunch reads it back from there.
        ASSERT_TRUE(GameData::getInstance()->setTotalHeartNum(c.before));
        // Boxes left by an earlier case would otherwise be counted in this one.
        eng::Device::getInstance().clearShownMessageBoxes();
        {
            // Writes are refused for as long as this object lives. The inner block ends that
            // before the settings are read again, and the optional lets the other cases run
            // without it.
            std::optional<gametest::RefusedWrites> full;
            if (c.diskFull) {
                full.emplace();
            }
            level->setPercentage(c.percentage);
            level->levelFinish();
            frames();
        }
        ASSERT_NE(level->getChildByName("finishLayer"), nullptr);
        EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), c.after);
        // Drops the values held in memory, so the next getInstance has to load what was really
        // stored. The default of 10 matches none of the expected totals, so a missing key fails
        // the check.
        eng::SettingsStore::destroyInstance();
        EXPECT_EQ(eng::SettingsStore::getInstance().getInt("_totalHeratNum", 10), c.after)
            << "after a relaunch";
        std::vector<std::string> told;
        for (const auto& box : eng::Device::getInstance().getShownMessageBoxes()) {
            told.push_back(box.text);
        }
        // Comparing whole lists also catches a message shown twice.
        EXPECT_EQ(told, c.told ? std::vector<std::string>{getLocalString("progressNotSaved")}
                               : std::vector<std::string>{});
    }
}

TEST_F(levelend, TwoPhotoRequestsInQuickSuccessionTakeOnePhoto) {
    ASSERT_NE(startLevelOne(), nullptr);
    int second = 0;
    // The clock is asked once for each photo that is named, so the counter doubles as a count of
    // photos. It also gives each photo a different second, 0 and then 1, so the two file names
    // differ.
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
    // The stored path has moved on to the new photo; with one file left on disk, the older picture
    // has been deleted.
    EXPECT_NE(eng::SettingsStore::getInstance().getString("preSaveImageFile", ""), stored);
}

TEST_F(levelend, LeavingInTheFrameOfThePhotoDoesNotReachTheGoneLevel) {
    ASSERT_NE(startLevelOne(), nullptr);
    bool saveStarted = false;
    // Naming the photo is used as the signal that saving has begun. The clock runs before the
    // frame's timers, so the timer below can still act in the same frame.
    kzu_SetPhotoClock([&saveStarted] {
        saveStarted = true;
        return eng::CalendarTime{};
    });
    // Timers run after the actions of a frame and before its drawing: the scene is left in the very
    // frame whose drawing writes the photo.
    eng::Scheduler& scheduler = eng::Stage::getInstance().getScheduler();
    // The timer needs a target that outlives the scene change, so it is tied to a node outside any
    // scene and held here.
    const eng::RefPtr<eng::Node> watcher(eng::Node::create());
    scheduler.schedule(
        [&](float) {
            if (saveStarted) {
                // With an interval of zero the timer runs every frame; removing it first makes
                // sure the scene is replaced only once.
                scheduler.unschedule("leave", watcher.get());
                eng::Stage::getInstance().replaceScene(eng::Scene::create());
            }
        },
        watcher.get(), "leave", 0.0f, false);
    // Only the address is kept, to ask the scheduler about it. There is deliberately no RefPtr to
    // the level here, as holding one would keep alive the very object that has to be gone.
    const eng::RefCounted* gone = level;
    level->cameraCallBack();
    // Steps one frame at a time to stop at the one where saving begins, and gives up after 60 so
    // that a photo that never starts fails the test instead of hanging it.
    for (int frame = 0; frame < 60 && !saveStarted; ++frame) {
        frames(1);
    }
    ASSERT_TRUE(saveStarted);
    frames(gametest::kPhotoFrames); // the picture is made a band a frame, then the worker's answer
    EXPECT_NE(eng::Stage::getInstance().getScene(), scene);
    EXPECT_EQ(photosOnDisk(), 1);
    EXPECT_FALSE(scheduler.isScheduled("saveCallOnce", gone)) << "the save done call reached a dead level";
    // Both fixture pointers refer to what went with the old scene, so they are cleared before
    // anything can follow them.
    level = nullptr;
    scene = nullptr;
}

TEST_F(levelend, WhatTheFinishPanelCoversIsNotDrawnAndComesBackAtGameOver) {
    struct Case {
        const char* name;
        int panelWidth, panelHeight;
        uint8_t panelAlpha;
        bool covers;
    };
    // The hand is 400 x 500 near the middle.
    const Case cases[] = {
        {"opaque panel over the hand", 700, 900, 255, true},
        {"see-through panel", 700, 900, 200, false},
        {"panel smaller than the hand", 300, 300, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet gives the panel its size, and the PNG written below gives it its pixels. Both
        // must be there before the level finishes and builds its panel.
        writeSheet("img/finishLayer.plist", {{"tankuang_1.png", c.panelWidth, c.panelHeight}});
        // Four bytes a pixel, so a 700 x 900 panel takes 2,520,000. Every byte starts at 180, then
        // the loop sets each fourth one, the alpha, from index 3 on.
        std::vector<uint8_t> rgba(static_cast<std::size_t>(c.panelWidth) * c.panelHeight * 4, 180);
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = c.panelAlpha;
        }
        eng::Image panel;
        panel.initFromPixels(rgba.data(), c.panelWidth, c.panelHeight, false);
        ASSERT_TRUE(panel.writePng(resources.file("img/finishLayer.png")));
        ASSERT_NE(startLevelOne(), nullptr);
        const eng::RefPtr<LevelOneLayer> keep(level);
        LevelOneMasks* masks = level->getMasks();
        ASSERT_NE(masks, nullptr);
        eng::Node* clips[] = {masks->dirtClip(), masks->foamClip(), masks->rinseClip()};
        // A mask may be hidden before the finish, so what each one showed is noted. Covering must
        // not make a hidden one appear, and game over must restore this state, not simply show all
        // three.
        bool shownBefore[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(clips[i], nullptr);
            shownBefore[i] = clips[i]->isVisible();
        }
        level->levelFinish();
        frames(120);
        EXPECT_EQ(level->getHand()->isVisible(), !c.covers);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(clips[i]->isVisible(), shownBefore[i] && !c.covers) << i;
        }
        // The player sees the same screen either way (two frames at the same moment).
        eng::Stage::getInstance().step(0.0f);
        const eng::RefPtr<eng::Image> hidden = context->readPixels();
        // Brings back what the panel covers and draws again with a step of zero seconds, so
        // nothing else moves between the two pictures and any differing byte comes from the
        // hiding.
        level->showBeneathFinish(true);
        eng::Stage::getInstance().step(0.0f);
        const eng::RefPtr<eng::Image> drawn = context->readPixels();
        // memcmp reads the same number of bytes from both images, so their lengths must match
        // first.
        ASSERT_EQ(hidden->getDataLen(), drawn->getDataLen());
        EXPECT_EQ(std::memcmp(hidden->getData(), drawn->getData(), drawn->getDataLen()), 0);

        // Takes back the forced showing, so that game over itself has to bring the hand and the
        // masks back.
        level->showBeneathFinish(false);
        level->gameOver();
        EXPECT_TRUE(level->getHand()->isVisible());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(clips[i]->isVisible(), shownBefore[i]) << i;
        }
    }
}
