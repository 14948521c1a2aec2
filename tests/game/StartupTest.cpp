// Start-up: design resolution, search paths by language, picture unscrambling, background and foreground.
#include "SceneTestSupport.h"

#include "game/shell/Audio.h"
#include "game/shell/BasicLayer.h"
#include "game/shell/BasicScene.h"
#include "game/shell/GameStartup.h"

#include "guilib/Classes/gui/CSceneEx.h"
#include "guilib/Classes/gui/kzuDataCrypto.h"
#include "guilib/Classes/gui/kzuText.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Counts the calls instead of noting that they came, so a layer notified twice is caught as well
// as one left out.
class CountingLayer : public BasicLayer {
public:
    static CountingLayer* create() { return eng::makeReleasedAtFrameEnd<CountingLayer>(); }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

class TestScene : public BasicScene {
public:
    static TestScene* create() { return eng::makeReleasedAtFrameEnd<TestScene>(); }
};

class StartupFixture : public gametest::SceneFixture {
protected:
    void TearDown() override {
        // The language override and the decode function live in singletons, so they are cleared
        // here to keep one test's language or key out of the next. The base teardown follows.
        eng::Device::getInstance().clearLanguageOverride();
        eng::ResourceFiles::getInstance().setDataDecodeFun(nullptr);
        gametest::SceneFixture::TearDown();
    }
    // The search paths after the resource root, relative to it.
    std::vector<std::string> addedSearchPaths() const {
        std::vector<std::string> added;
        for (const std::string& path : eng::ResourceFiles::getInstance().getLookupFolders()) {
            if (path != resources.str()) {
                // Cuts the root off the front, so root + "chinese/" becomes "chinese/". This
                // expects each folder to lie under the root; a path shorter than the root would
                // make substr throw.
                added.push_back(path.substr(resources.str().size()));
            }
        }
        return added;
    }
};
using startup = StartupFixture;

} // namespace

TEST_F(startup, LaunchSetsResolutionAndSearchPathsByLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases = {
        // The promotion client adds its picture folder first (Chinese and English have one).
        {"zh", {"chinese/", "img/high_rc/", "chinese/high_platform/"}},
        {"zh_TW.UTF-8", {"chinese/", "img/high_rc/", "chinese/high_platform/"}},
        {"en", {"english/", "img/high_rc/", "english/high_platform/"}},
        {"es", {"english/", "img/high_rc/", "english/high_platform/"}},
        {"xx", {"english/", "img/high_rc/", "english/high_platform/"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the root again. Launch appends its folders, so those of the
        // previous language would otherwise still be in the list.
        eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
        eng::Device::getInstance().setLanguageOverride(c.language);
        eng::Stage::getInstance().setFrameSize({450, 750});
        // Switched on beforehand so that the check below can see launch switch it off. The home
        // scene must then have been created without a colour layer.
        CSceneEx::setEnableBgColor(true);
        GameStartup app;
        EXPECT_TRUE(app.launch());
        EXPECT_EQ(addedSearchPaths(), c.paths) << c.language;
        EXPECT_EQ(eng::ResourceFiles::getInstance().getLookupFolders().front(), resources.str())
            << "appended, not put in front";
        const eng::Stage& stage = eng::Stage::getInstance();
        EXPECT_EQ(stage.getDesignSize(), eng::Size(768, 1280));
        EXPECT_FLOAT_EQ(stage.getScreenInDesign().height, 1280.0f) << "fixed height";
        // With the height fixed, the width follows the window's shape: 450 / 750 is 0.6, and 0.6
        // of 1280 is 768, the same as the design width.
        EXPECT_FLOAT_EQ(stage.getScreenInDesign().width, 450.0f / 750.0f * 1280.0f);
        EXPECT_FALSE(CSceneEx::isEnableBgColor());
        ASSERT_NE(stage.getScene(), nullptr) << "the first scene runs at once";
        EXPECT_EQ(stage.getScene()->getName(), "HomeScene");
        EXPECT_EQ(dynamic_cast<CSceneEx*>(stage.getScene())->getBgColorLayer(), nullptr);
    }
    // Checks the low-resolution Chinese pair without launching. The function returns folders
    // without the closing slash that the lookup list shows.
    EXPECT_EQ(GameStartup::launchSearchPaths(true, true),
              (std::vector<std::string>{"img/low_rc", "chinese/low_platform"}));
}

// A text the player's language lacks is shown in English rather than as its key.
TEST_F(startup, AChineseTextMissingFromItsTableShowsInEnglish) {
    struct Case {
        const char* what;
        const char* language;
        std::string chineseTable; // "" for no file
        std::string shown;
    };
    const std::string english = R"(<string><item key="saveTip" value="Saved"/></string>)";
    const Case cases[] = {
        {"in the Chinese table", "zh", R"(<string><item key="saveTip" value="已保存"/></string>)", "已保存"},
        {"not in the Chinese table", "zh", R"(<string><item key="other" value="别的"/></string>)", "Saved"},
        {"a Chinese table that is not XML", "zh", "<string><item key=", "Saved"},
        {"no Chinese table", "zh", "", "Saved"},
        {"English", "en", "", "Saved"},
    };
    const auto put = [this](const std::string& relative, const std::string& text) {
        const std::filesystem::path file = resources.path() / relative;
        // An ofstream does not create folders, so the path is made first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    // Silences the log during the loop. The loop uses only EXPECT checks, so the restore at the
    // end is always reached; a failing ASSERT would return before it.
    const eng::LogSink earlier = eng::setLogSink([](const std::string&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the table written by the case before. Without this, "no Chinese table" would
        // still find the broken file of the previous case.
        std::filesystem::remove_all(resources.path() / "chinese");
        put("english/high_platform/config/strMap.xml", english);
        if (!c.chineseTable.empty()) {
            put("chinese/high_platform/config/strMap.xml", c.chineseTable);
        }
        eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
        eng::Device::getInstance().setLanguageOverride(c.language);
        GameStartup app;
        app.launch();
        EXPECT_EQ(getLocalString("saveTip"), c.shown);
        // A key found in neither language comes back unchanged.
        EXPECT_EQ(getLocalString("nowhere"), "nowhere");
    }
    eng::setLogSink(earlier);
}

TEST_F(startup, LaunchRegistersUnscramblingWithTheConfiguredKey) {
    GameConfig config;
    EXPECT_EQ(config.scrambleKey, GameConfig::defaultScrambleKey());
    EXPECT_EQ(GameConfig::defaultScrambleKey(), NAILSPA_SCRAMBLE_KEY) << "the generator's key";
    // The files below are encoded with this same value, so they read back correctly only if launch
    // passes the key from the config on to the decoder.
    config.scrambleKey = 0x3C;
    std::filesystem::create_directories(resources.path() / "img");
    // Binary mode keeps the encoded bytes as they are; text mode may alter line endings on some
    // platforms.
    std::ofstream(resources.path() / "img/a.png", std::ios::binary) << kzu_DataEncode("png bytes", 0x3C);
    std::ofstream(resources.path() / "img/b.jpg", std::ios::binary) << kzu_DataEncode("jpg bytes", 0x3C);
    GameStartup app(config);
    app.launch();
    // A file that cannot be read gives "<missing>", so the comparison fails with a clear message
    // instead of dereferencing an empty result.
    auto text = [](const std::string& name) {
        auto data = eng::ResourceFiles::getInstance().readBytes(name);
        return data ? std::string(data->begin(), data->end()) : std::string("<missing>");
    };
    EXPECT_EQ(text("img/a.png"), "png bytes");
    EXPECT_EQ(text("img/b.jpg"), "jpg bytes");
}

TEST_F(startup, BackgroundAndForegroundReachLayersAndMusic) {
    TestScene* scene = TestScene::create();
    CountingLayer* outer = CountingLayer::create();
    CountingLayer* inner = CountingLayer::create();
    scene->addChild(outer);
    outer->addChild(inner);
    runScene(scene);
    gametest::writeSilentWav(resources.path() / "audio/game.wav", 1.0f);
    // launch is not called, so the test's own scene keeps running and not the home scene.
    // enterBackground and enterForeground work on the shared stage and audio engine.
    GameStartup app;
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    Audio::getInstance()->playMusic("", true);
    // Without music playing, the paused checks below would prove nothing, so the test stops here
    // if it did not start.
    ASSERT_TRUE(mixer.isMusicPlaying());

    app.enterBackground();
    EXPECT_FALSE(eng::Stage::getInstance().isDrawing());
    // The inner layer is reached only through the outer one. A count of exactly 1 on both shows
    // that the call is passed down once and not repeated.
    EXPECT_EQ(inner->background, 1);
    EXPECT_EQ(outer->background, 1);
    EXPECT_TRUE(mixer.isMusicPaused());

    app.enterForeground();
    EXPECT_TRUE(eng::Stage::getInstance().isDrawing());
    EXPECT_EQ(inner->foreground, 1);
    EXPECT_FALSE(mixer.isMusicPaused());

    // With music switched off, a full trip to the background and back must not resume it, unlike
    // the round before.
    Audio::getInstance()->setMusicCanPlay(false);
    app.enterBackground();
    app.enterForeground();
    EXPECT_TRUE(mixer.isMusicPaused()) << "music switched off stays paused";
}
