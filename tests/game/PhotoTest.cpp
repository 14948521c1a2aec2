// The photo saver: time-stamped names, one photo on disk, the album copy and its tips, refused names,
// and the photo screen.
#include "ScreenTestSupport.h"

#include "game/level/LevelBaseLayer.h"
#include "game/screens/CameraLayer.h"
#include "game/shell/MySprite.h"

#include "guilib/Classes/gui/kzuPhoto.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/KeyCode.h"
#include "engine/platform/Device.h"
#include "engine/resources/Image.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/StepUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Saves nodes as PNG photos and follows each request from the drawn frame, through the read-back
// and the worker's write, to the stored key, the album copy, the tip and the completion action.
// The fixture replaces the clock and the album copier with hooks that read its own members, so a
// test picks the next file name and the album's answer by changing a field. Results come back some
// frames after the request, so frames must run before anything is checked. The two level classes
// supply the photo screen with a finished picture or with none.
class PhotoLevel : public LevelBaseLayer {
public:
    static PhotoLevel* create() { return eng::makeReleasedAtFrameEnd<PhotoLevel>(); }
    void initUnFinishImg() override {}
    eng::RefPtr<eng::Image> getFinishImage() override {
        // 200 * 100 pixels of four bytes each make 80000 bytes. The camera test finds the same 200
        // x 100 again as the content size of the picture sprite.
        std::vector<uint8_t> pixels(200 * 100 * 4, 90);
        auto image = eng::RefPtr<eng::Image>::adopt(new eng::Image());
        image->initFromPixels(pixels.data(), 200, 100, false);
        return image;
    }
};

// A level that has no picture of its finished hand.
class BareLevel : public PhotoLevel {
public:
    // Has to be declared again, since the inherited create would build a PhotoLevel, which does
    // have a picture.
    static BareLevel* create() { return eng::makeReleasedAtFrameEnd<BareLevel>(); }
    eng::RefPtr<eng::Image> getFinishImage() override { return nullptr; }
};

// Holds the state the hooks share with the tests. The hooks capture this fixture, so they must not
// outlive it.
class PhotoFixture : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        gametest::ScreenFixture::SetUp();
        // The boxes are kept in a singleton, so those of an earlier test would otherwise turn up
        // in tips().
        eng::Device::getInstance().clearShownMessageBoxes();
        // The member is read at each call and not captured by value, so changing clock in a test
        // changes the name of the next photo.
        kzu_SetPhotoClock([this] { return clock; });
        // Notes each request and answers with albumWorks, so a test can make the album fail
        // without touching the file itself.
        kzu_SetAlbumCopier([this](const std::string& fullPath, const std::string& fileName) {
            copies.push_back({fullPath, fileName});
            return albumWorks;
        });
        scene = eng::Scene::create();
        node = eng::Node::create();
        node->setContentSize({64.5f, 32.9f});
        scene->addChild(node);
        runScene(scene);
    }
    // Both hooks point into this object, so they are taken out before it goes. A hook left behind
    // would be called with a dead fixture by whichever test saves next.
    void TearDown() override {
        kzu_SetPhotoClock(nullptr);
        kzu_SetAlbumCopier(nullptr);
        gametest::ScreenFixture::TearDown();
    }
    // A small node is one band: its texture and framebuffer are made in the two frames after the call,
    // it is drawn in the third, read back two frames later and answered in the frame after, once the
    // worker has the file on disk.
    void saveFrames() { frames(6); }
    // Searches subfolders too, so a photo written to the wrong place shows up. A half-written file
    // such as ".x.png.tmp-Ab3xZ9" has the extension ".tmp-Ab3xZ9" and is not counted, nor is a
    // folder whose name ends in .png.
    std::set<std::string> writtenFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(writable.path())) {
            if (entry.is_regular_file() && entry.path().extension() == ".png") {
                names.insert(fs::relative(entry.path(), writable.path()).string());
            }
        }
        return names;
    }
    // The key holds the full path of the current photo, or is empty when there is none.
    static std::string storedPhoto() {
        return eng::SettingsStore::getInstance().getString("preSaveImageFile", "");
    }
    static std::vector<std::string> tips() {
        std::vector<std::string> texts;
        for (const auto& box : eng::Device::getInstance().getShownMessageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // The fields go into the name in this order and without padding: this value gives
    // "2015_1_3_9_5_7.png".
    eng::CalendarTime clock{2015, 1, 3, 9, 5, 7};
    bool albumWorks = true;
    std::vector<std::pair<std::string, std::string>> copies;
    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;
};
using photo = PhotoFixture;

} // namespace

TEST_F(photo, EmptyNameGivesTheTimeStampedFileAndTheKeyNamesIt) {
    int completions = 0;
    kzu_SaveToFile(node, eng::Call::create([&] { ++completions; }), "", false, true);
    EXPECT_EQ(completions, 0); // written after the frame is drawn
    saveFrames();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(writtenFiles(), (std::set<std::string>{"2015_1_3_9_5_7.png"}));
    EXPECT_EQ(storedPhoto(), writable.str() + "2015_1_3_9_5_7.png");
    eng::Image image;
    ASSERT_TRUE(image.initFromFile(storedPhoto()));
    // The node measures 64.5 x 32.9 and the photo 64 x 32: fractions are cut off, since rounding
    // would give a height of 33.
    EXPECT_EQ(image.getWidth(), 64);
    EXPECT_EQ(image.getHeight(), 32);
    // No album copy asked: no tip even with tips on.
    EXPECT_TRUE(copies.empty());
    EXPECT_TRUE(tips().empty());
}

TEST_F(photo, OnlyTheLastPhotoStaysEvenWhenTwoComeInOneFrame) {
    kzu_SaveToFile(node, nullptr, "", false, false);
    saveFrames();
    // No frame runs between the next two requests, so both are under way together. Three names are
    // used in all, ending in 7, 8 and 9, and only the last may remain.
    clock.second = 8;
    kzu_SaveToFile(node, nullptr, "", false, false);
    clock.second = 9;
    kzu_SaveToFile(node, nullptr, "", false, false);
    saveFrames();
    EXPECT_EQ(writtenFiles(), (std::set<std::string>{"2015_1_3_9_5_9.png"}));
    EXPECT_EQ(storedPhoto(), writable.str() + "2015_1_3_9_5_9.png");
    // Two requests in the same second give one photo too.
    kzu_SaveToFile(node, nullptr, "", false, false);
    // Here the new name equals the one the key already holds, so removing the previous photo must
    // not remove the file just written.
    kzu_SaveToFile(node, nullptr, "", false, false);
    saveFrames();
    EXPECT_EQ(writtenFiles(), (std::set<std::string>{"2015_1_3_9_5_9.png"}));
}

TEST_F(photo, AGameThatEndsWhileAPhotoIsMadeEndsCleanly) {
    // The picture is half made when the stage goes (the fixture's tear-down): it holds nodes, which
    // must go while the stage's services still exist.
    node->addChild(eng::Node::create());
    kzu_SaveToFile(node, eng::Call::create([] {}), "", false, false);
    // Half of the six frames a save takes: the picture is drawn but not yet read back, so there is
    // no file and the completion action is still pending.
    frames(3);
    EXPECT_TRUE(writtenFiles().empty());
}

TEST_F(photo, OnlyOurOwnPreviousPhotoIsDeleted) {
    gametest::TempFolder outside;
    // Each path fails a different part of the test for our own photo: the first has a photo's name
    // but lies in another folder, the other two lie in our folder but have no photo's name.
    const std::string foreign[] = {outside.str() + "2014_0_1_1_1_1.png", writable.str() + "notes.png",
                                   writable.str() + "SettingsStore.xml"};
    for (const std::string& path : foreign) {
        std::ofstream(path) << "keep";
        // Makes the foreign file look like the previous photo, which is the one a save deletes
        // after writing the new one.
        eng::SettingsStore::getInstance().setString("preSaveImageFile", path);
        kzu_SaveToFile(node, nullptr, "", false, false);
        saveFrames();
        EXPECT_TRUE(fs::exists(path)) << path;
    }
}

TEST_F(photo, AlbumCopyAndTips) {
    struct Case {
        bool copy;
        bool tip;
        bool albumWorks;
        std::vector<std::string> tips;
    };
    // The columns are copy, tip, albumWorks and the tips expected. A tip needs both copy and tip,
    // and only then does the album's answer choose between the two texts. A copy with tips off
    // fails or works silently.
    const Case cases[] = {
        {true, true, true, {"saveTip"}}, {true, true, false, {"saveFaild"}}, {true, false, false, {}},
        {false, true, true, {}},         {false, false, true, {}},
    };
    for (const Case& c : cases) {
        eng::Device::getInstance().clearShownMessageBoxes();
        copies.clear();
        albumWorks = c.albumWorks;
        // Gives each round a new name, so finding exactly one file also proves that the photo of
        // the round before was removed.
        ++clock.minute;
        kzu_SaveToFile(node, nullptr, "", c.copy, c.tip);
        saveFrames();
        const std::string name = kzu_PhotoFileName(clock);
        EXPECT_EQ(tips(), c.tips);
        // Whatever the album says, the file stays and the key names it.
        EXPECT_EQ(writtenFiles(), (std::set<std::string>{name}));
        EXPECT_EQ(storedPhoto(), writable.str() + name);
        if (c.copy) {
            ASSERT_EQ(copies.size(), 1u);
            // The copier is given the full path first and then the bare file name.
            EXPECT_EQ(copies[0].first, writable.str() + name);
            EXPECT_EQ(copies[0].second, name);
        } else {
            EXPECT_TRUE(copies.empty());
        }
    }
}

TEST_F(photo, FailedOrRefusedWritesStillCompleteAndKeepThePreviousPhoto) {
    kzu_SaveToFile(node, nullptr, "", false, false);
    saveFrames();
    // The photo that each refused save below must leave in place, both on disk and in the key.
    const std::string first = storedPhoto();
    gametest::TempFolder outside;
    struct Case {
        std::string name;
        std::string prefix;
    };
    // The first name points into a folder that does not exist; the others would land outside the
    // writable folder. In "a/../../x.png" the first ".." only cancels "a" and the second climbs
    // out, so looking at the start of the name is not enough.
    const Case cases[] = {
        {"missing/folder/x.png", ""},
        {"../escape.png", ""},
        {outside.str() + "abs.png", ""},
        {"x.png", "../"},
        {"x.png", "/tmp/"},
        {"a/../../x.png", ""},
    };
    for (const Case& c : cases) {
        eng::Device::getInstance().clearShownMessageBoxes();
        int completions = 0;
        if (c.prefix.empty()) {
            kzu_SaveToFile(node, eng::Call::create([&] { ++completions; }), c.name, true, true);
        } else {
            // Counted by hand so that the check for exactly one completion below holds for both
            // forms of the call.
            ++completions; // the prefix form has no completion
            kzu_SaveToFile(node, c.name, true, true, c.prefix);
        }
        saveFrames();
        EXPECT_EQ(completions, 1) << c.name;
        // The failure tip comes from the write here and not from the album: the copier would have
        // answered true, and it is never asked.
        EXPECT_EQ(tips(), (std::vector<std::string>{"saveFaild"})) << c.name;
        EXPECT_EQ(storedPhoto(), first) << c.name;
        EXPECT_TRUE(fs::exists(first));
    }
    EXPECT_TRUE(copies.empty());
    EXPECT_FALSE(fs::exists(writable.path().parent_path() / "escape.png"));
    EXPECT_FALSE(fs::exists(outside.path() / "abs.png"));
    EXPECT_EQ(writtenFiles().size(), 1u);
}

TEST_F(photo, CameraLayerFramesTheFinishedHandAndLeavesOnBack) {
    // The frame and both buttons come from the sheet the photo screen loads itself.
    writeSheet("img/finishLayer.plist",
               {{"tankuang_2.png", 300, 200}, {"paizhao_3.png", 100, 60}, {"paizhao_4.png", 100, 60}});
    eng::FrameAtlas::getInstance().addSheet("img/gameScene.plist");
    PhotoLevel* level = PhotoLevel::create();
    scene->addChild(level);
    CameraLayer* camera = CameraLayer::create(level);
    level->addChild(camera, 300, "cameraLayer");
    // No photo is taken at this point; the call only lets six frames pass for the new layer.
    saveFrames();

    auto frames9 = findAll<eng::ui::NineSliceSprite>(camera);
    ASSERT_FALSE(frames9.empty());
    // On the 768 x 1280 screen this is 576 x 768, centred at (384, 640).
    EXPECT_EQ(frames9[0]->getContentSize(), eng::Size(0.75f * 768, 0.6f * 1280));
    EXPECT_EQ(centreOf(frames9[0]), eng::Vec2(384, 640));
    ASSERT_NE(camera->getPictureSprite(), nullptr);
    // Only the scale changes, so the picture shows at 154 x 77 while its content size stays 200 x
    // 100.
    EXPECT_FLOAT_EQ(camera->getPictureSprite()->getScale(), 0.77f);
    EXPECT_EQ(camera->getPictureSprite()->getContentSize(), eng::Size(200, 100));

    key(eng::KeyCode::Back);
    saveFrames();
    EXPECT_EQ(level->getChildByName("cameraLayer"), nullptr);

    // Both buttons lie wholly on screen, below the frame, and answer where they are drawn.
    const eng::Rect window(0, 0, 768, 1280);
    // Gives the last sprite that shows the frame, or null when none does, so the caller has to
    // check before using it.
    const auto button = [&](CameraLayer* layer, const char* frame) {
        MySprite* found = nullptr;
        for (MySprite* sprite : findAll<MySprite>(layer)) {
            found = shows(sprite, frame) ? sprite : found;
        }
        return found;
    };
    camera = CameraLayer::create(level);
    level->addChild(camera, 300, "cameraLayer");
    saveFrames();
    for (const char* frame : {"paizhao_3.png", "paizhao_4.png"}) {
        MySprite* sprite = button(camera, frame);
        ASSERT_NE(sprite, nullptr) << frame;
        // The box is in the parent's space and is compared with the screen as it stands, which
        // holds only while the two spaces coincide.
        const eng::Rect box = sprite->getBoundsInParent();
        EXPECT_TRUE(window.containsPoint(box.origin) &&
                    window.containsPoint(box.origin + eng::Vec2(box.size.width, box.size.height)))
            << frame;
        // The lower edge of the frame is at 640 - 0.3 * 1280 = 256, and the added 1 allows for
        // rounding, so a button's top must stay below 257.
        EXPECT_LT(box.origin.y + box.size.height, 640.0f - 0.3f * 1280.0f + 1.0f) << frame;
    }
    tap(centreOf(button(camera, "paizhao_4.png")));
    EXPECT_EQ(level->getChildByName("cameraLayer"), nullptr);

    // Shooting hands over to the level, which closes the preview and takes the photo.
    camera = CameraLayer::create(level);
    level->addChild(camera, 300, "cameraLayer");
    saveFrames();
    MySprite* shoot = nullptr;
    for (MySprite* button : findAll<MySprite>(camera)) {
        shoot = shows(button, "paizhao_3.png") ? button : shoot;
    }
    ASSERT_NE(shoot, nullptr);
    ASSERT_TRUE(window.containsPoint(centreOf(shoot)));
    tap(centreOf(shoot));
    // Checked before the photo frames run: the tap alone starts the save and closes the preview.
    // The level leaves its saving state only once those frames have passed.
    EXPECT_TRUE(level->isSaving());
    EXPECT_EQ(level->getChildByName("cameraLayer"), nullptr);
    frames(gametest::kPhotoFrames);
    EXPECT_EQ(writtenFiles().size(), 1u);
    EXPECT_FALSE(level->isSaving());

    // Without a finished picture the frame stays empty.
    BareLevel* bare = BareLevel::create();
    scene->addChild(bare);
    CameraLayer* empty = CameraLayer::create(bare);
    bare->addChild(empty, 300, "cameraLayer");
    EXPECT_EQ(empty->getPictureSprite(), nullptr);
    // The picture belongs inside the scroll view, so an empty frame means a view that is there but
    // holds no sprite.
    const auto views = findAll<eng::ui::ScrollView>(empty);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(findAll<eng::Sprite>(views[0]).empty());
    // The earlier previews are closed already, so this is the last layer using the sheet. Frames
    // run before the check that the sheet is gone.
    empty->detach();
    saveFrames();
    // The frame's sheet went with the layer.
    EXPECT_FALSE(eng::FrameAtlas::getInstance().hasSheet("img/finishLayer.plist"));
}

TEST_F(photo, LaunchSweepsWhatKilledSavesLeftAndKeepsTheNamedPhoto) {
    // What a kill leaves, and what the next launch keeps of it.
    struct Case {
        std::string name;
        bool kept;
    };
    const std::string named = "2015_1_3_9_5_7.png";
    // A photo's name is six numbers joined by underscores plus ".png". A temporary file is a dot,
    // such a name, ".tmp-" and six characters. "toolong" has seven characters and "notes" is no
    // photo's name, so those files are not ours to remove.
    const Case cases[] = {
        {named, true},                             // the key names it
        {"2015_1_3_9_5_8.png", false},             // renamed, killed before the key moved
        {"2015_1_3_9_4_0.png", false},             // the key moved, killed before the old one went
        {".2015_1_3_9_5_9.png.tmp-Ab3xZ9", false}, // killed mid-write, no final file
        {"." + named + ".tmp-Qw3rty", false},      // killed mid-write of the named one
        {".2015_1_3_9_5_9.png.tmp-toolong", true},
        {"notes.png", true},
        {".notes.png.tmp-Ab3xZ9", true},
        {"album", true}, // a folder of photo-like name is no photo
    };
    for (const Case& c : cases) {
        if (c.name == "album") {
            fs::create_directory(writable.path() / c.name);
        } else {
            std::ofstream(writable.file(c.name)) << "x";
        }
    }
    // This folder does carry a photo's name, so only the fact that it is a folder spares it from
    // the sweep.
    fs::create_directory(writable.path() / "2015_1_1_1_1_1.png");
    eng::SettingsStore::getInstance().setString("preSaveImageFile", writable.str() + named);
    kzu_RemovePhotoLeftovers();
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(writable.path() / c.name), c.kept) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(writable.path() / "2015_1_1_1_1_1.png"));

    // With no photo named, no photo-named file stays.
    eng::SettingsStore::getInstance().setString("preSaveImageFile", "");
    // The file that the key protected a moment ago is now a leftover like the others, while
    // notes.png still stays because of its name.
    kzu_RemovePhotoLeftovers();
    EXPECT_FALSE(fs::exists(writable.path() / named));
    EXPECT_TRUE(fs::exists(writable.path() / "notes.png"));
}

TEST_F(photo, TheGameGoesOnDrawingWhileTheWorkerWritesThePhoto) {
    // Hold the worker, so the photo waits behind it.
    std::promise<void> release;
    // A plain future can only be moved. The shared one can be copied into the posted job, which
    // then waits on its own copy.
    std::shared_future<void> held = release.get_future().share();
    eng::Stage::getInstance().getWorker().post([held] { held.wait(); });
    int completions = 0;
    kzu_SaveToFile(node, eng::Call::create([&] { ++completions; }), "", true, true);
    const uint64_t before = eng::Stage::getInstance().getTotalFrames();
    // Ten frames are more than the six a save normally takes, so the photo would be finished by
    // now if the worker were free. If drawing waited for the worker, this loop would never end.
    for (int i = 0; i < 10; ++i) {
        eng::Stage::getInstance().step(1.0f / 60.0f);
    }
    EXPECT_EQ(eng::Stage::getInstance().getTotalFrames(), before + 10);
    // Nothing is told, named or copied before the file is whole.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tips().empty());
    EXPECT_TRUE(copies.empty());
    EXPECT_EQ(storedPhoto(), "");
    release.set_value();
    // The worker runs in its own time once it is let go, so frames are stepped until the answer
    // arrives and not for a fixed count.
    ASSERT_TRUE(testsupport::stepUntil([&] { return completions == 1; }));
    EXPECT_EQ(tips(), (std::vector<std::string>{"saveTip"}));
    EXPECT_EQ(storedPhoto(), writable.str() + "2015_1_3_9_5_7.png");
    eng::Image image;
    EXPECT_TRUE(image.initFromFile(storedPhoto()));
}

TEST_F(photo, APlainFileAlbumCopyRunsOnTheWorkerAndItsAnswerMakesTheTip) {
    const std::thread::id main = std::this_thread::get_id();
    struct Case {
        bool offered; // the platform's copy is plain file work
        bool works;
        std::vector<std::string> tips;
    };
    // With no worker copier offered, the request falls back to the fixture's copier on the main
    // thread, which answers with albumWorks.
    const Case cases[] = {
        {true, true, {"saveTip"}}, {true, false, {"saveFaild"}}, {false, true, {"saveTip"}}};
    for (const Case& c : cases) {
        eng::Device::getInstance().clearShownMessageBoxes();
        copies.clear();
        albumWorks = c.works;
        std::vector<std::thread::id> copiedOn;
        // The hook does not copy anything itself: it is asked for a copier, and null means that
        // none is offered.
        kzu_SetWorkerAlbumCopier([&]() -> kzuAlbumCopier {
            if (!c.offered) {
                return nullptr;
            }
            // Captures this round's locals by reference, so the save must be over before the round
            // ends; saveFrames below sees to that.
            return [&](const std::string& fullPath, const std::string& fileName) {
                copiedOn.push_back(std::this_thread::get_id());
                // The answer is true only if the photo already lies under its final name, so a
                // copy started before the file was in place would show up as the failure tip.
                return c.works && fullPath == writable.str() + fileName && std::filesystem::exists(fullPath);
            };
        });
        ++clock.minute;
        kzu_SaveToFile(node, nullptr, "", true, true);
        saveFrames();
        EXPECT_EQ(tips(), c.tips) << c.offered << c.works;
        if (c.offered) {
            ASSERT_EQ(copiedOn.size(), 1u);
            EXPECT_NE(copiedOn[0], main);
            EXPECT_TRUE(copies.empty()) << "the main thread's copier ran too";
        } else {
            EXPECT_TRUE(copiedOn.empty());
            EXPECT_EQ(copies.size(), 1u);
        }
    }
    // The hook refers to locals of the loop that are gone by now, and TearDown does not reset this
    // one, so it is cleared here.
    kzu_SetWorkerAlbumCopier(nullptr);
}
