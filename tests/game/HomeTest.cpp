// The home screen: what it shows, the sound button, start and back.
#include "SceneTestSupport.h"

#include "game/menus/HomeLayer.h"
#include "game/menus/HomeScene.h"
#include "game/menus/ParentsCorner.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"
#include "platform/gate/CParentalGate.h"
#include "platform/gate/CParentalGateDialog.h"
#include "platform/promotion/CAdMenuButton.h"
#include "platform/rate/CRateButton.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/NineSliceSprite.h"

#include <gtest/gtest.h>

namespace {

// Puts the home screen's pictures, sheets and sounds on disk and records the log lines. Tests
// start the screen through launchHome and then find its parts by type, name or draw order.
class HomeFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        // The pictures differ in size so that a test can tell from a node's content size which one
        // it shows: 300 by 120 is the title, 200 by 90 the start button, 90 by 70 the rating
        // button.
        writeSheet("img/homeScene.plist", {{"kaishi_1.png", 300, 120},
                                           {"kaishi_5.png", 200, 90},
                                           {"kaishi_2_1.png", 60, 60},
                                           {"kaishi_2_2.png", 60, 62},
                                           {"kaishi_4.png", 90, 70}});
        writeSheet("platform.plist", {{"platform_dummy.png", 4, 4}});
        writePicture("img/bg/kaishi_.jpg", 768, 1280);
        gametest::writeSilentWav(resources.path() / "audio/game.wav", 2.0f);
        gametest::writeSilentWav(resources.path() / "audio/sub_button.wav", 0.2f);
        // setLogSink hands back the sink it replaces. The new one captures this fixture, so
        // TearDown must put the old one back before the fixture is gone.
        previousSink = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(previousSink);
        // restartSingletons leaves the audio engine alone, so it is dropped here; otherwise music
        // and pause state would carry over into the next test.
        eng::AudioEngine::destroyInstance();
        gametest::SceneFixture::TearDown();
    }
    // Goes through the scene manager as the game does, then runs the stage so that the change
    // takes effect. Returns null when another scene is showing, which is why callers assert on the
    // result first.
    HomeLayer* launchHome() {
        SceneManager::getInstance()->replaceScene("HomeScene");
        frames();
        auto* scene = dynamic_cast<HomeScene*>(eng::Stage::getInstance().getScene());
        return scene ? scene->getCurLayer() : nullptr;
    }
    // Takes the first MySprite among the children, so it relies on the start button coming before
    // any other child of that type.
    MySprite* startButton(HomeLayer* layer) const {
        for (eng::Node* child : layer->getChildren()) {
            if (auto* sprite = dynamic_cast<MySprite*>(child)) {
                return sprite;
            }
        }
        return nullptr;
    }
    // Where a node's centre is on screen, in design units.
    static eng::Vec2 centreOf(const eng::Node* node) {
        // Works from the content size in the node's own coordinates, so the anchor point does not
        // matter: a 200 by 90 button is hit at its (100, 45).
        const eng::Size size = node->getContentSize();
        return node->toWorld({size.width / 2, size.height / 2});
    }

    eng::LogSink previousSink;
    std::vector<std::string> logLines;
};
using home = HomeFixture;

} // namespace

TEST_F(home, ShowsTitleStartAndTheSoundOnButtonWithMusic) {
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    // Expected places are fractions of the visible screen, not fixed numbers, so the checks hold
    // for whatever size the stage reports.
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    eng::Sprite* background = layer->getBackgroundLayer()->getBgSprite();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getContentSize(), eng::Size(768, 1280));
    EXPECT_EQ(background->getPosition(), eng::Vec2(win.width / 2, win.height / 2));

    eng::Node* title = nullptr;
    for (eng::Node* child : layer->getChildren()) {
        // The rating button shares the title's z-order.
        if (child->getDrawOrder() == 100 && dynamic_cast<eng::Sprite*>(child)) {
            title = child;
        }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getContentSize(), eng::Size(300, 120));
    // A fraction with a fixed offset: on a screen 1280 units high the title would sit at 1024 - 30
    // = 994.
    EXPECT_EQ(title->getPosition(), eng::Vec2(win.width * 0.5f, win.height * 0.8f - 30));

    MySprite* start = startButton(layer);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getContentSize(), eng::Size(200, 90));
    EXPECT_EQ(start->getPosition(), eng::Vec2(win.width * 0.5f, win.height * 0.18f));

    EXPECT_TRUE(layer->getSoundOnButton()->isVisible());
    // The button on show carries tag 1 and the hidden one 0. The test with the music switched off
    // finds the same rule with the roles swapped.
    EXPECT_EQ(layer->getSoundOnButton()->getTag(), 1);
    EXPECT_FALSE(layer->getSoundOffButton()->isVisible());
    EXPECT_EQ(layer->getSoundOffButton()->getTag(), 0);
    EXPECT_EQ(layer->getSoundOnButton()->getPosition(), eng::Vec2(win.width * 0.106f, win.height * 0.056f));
    EXPECT_EQ(eng::AudioEngine::getInstance().getMusicName(), "audio/game.wav");
    EXPECT_TRUE(eng::AudioEngine::getInstance().isMusicLooping());
}

TEST_F(home, RatingButtonSitsBottomRight) {
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    CRateButton* rate = nullptr;
    for (eng::Node* child : layer->getChildren()) {
        // Keeps the first match and skips the cast once one is found.
        rate = rate ? rate : dynamic_cast<CRateButton*>(child);
    }
    ASSERT_NE(rate, nullptr);
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    EXPECT_EQ(rate->getDrawOrder(), 100);
    EXPECT_EQ(rate->getPosition(), eng::Vec2(win.width * 0.897f, win.height * 0.056f));
    // Anchored at the middle of its lower edge, so the y checked above is where the button's
    // bottom lies, not its centre.
    EXPECT_EQ(rate->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    ASSERT_NE(rate->getRateBtn(), nullptr);
    EXPECT_EQ(rate->getRateBtn()->getContentSize(), eng::Size(90, 70));
}

TEST_F(home, MusicSwitchedOffAtLaunchShowsSoundOffAndStaysSilent) {
    // Stores the switch through Audio, the same way the game does, so the restart below has
    // something to read back.
    Audio::getInstance()->setMusicCanPlay(false);
    gametest::restartSingletons(); // a new launch reads the stored switch
    // The audio engine is not among the restarted singletons. Without this line the silence
    // checked at the end could come from an earlier state instead of from the launch.
    eng::AudioEngine::destroyInstance();
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getSoundOffButton()->isVisible());
    EXPECT_EQ(layer->getSoundOffButton()->getTag(), 1);
    EXPECT_FALSE(layer->getSoundOnButton()->isVisible());
    EXPECT_FALSE(eng::AudioEngine::getInstance().isMusicPlaying());
}

// One button drives two switches, so each press is checked on three levels: the Audio object, the
// stored settings and the mixer itself.
TEST_F(home, SoundButtonSwitchesMusicAndSoundTogether) {
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    tap(centreOf(layer->getSoundOnButton()));
    EXPECT_FALSE(layer->getSoundOnButton()->isVisible());
    EXPECT_TRUE(layer->getSoundOffButton()->isVisible());
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    // The fallback is true, so false can only come from a stored value; a missing key would fail
    // here.
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("music", true));
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("sound", true));
    EXPECT_TRUE(mixer.isMusicPaused());
    // An exact count, so a press that ran its callback twice would be caught even if the state
    // came out right.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "music_callBack"), 1);

    tap(centreOf(layer->getSoundOffButton()));
    EXPECT_TRUE(layer->getSoundOnButton()->isVisible());
    EXPECT_FALSE(layer->getSoundOffButton()->isVisible());
    EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
    EXPECT_FALSE(mixer.isMusicPaused()) << "the music resumes where it paused";
    EXPECT_TRUE(mixer.isMusicPlaying());
}

TEST_F(home, HoldingTheSoundButtonSwitchesTheParentalGateNotTheSound) {
    writeGatePictures();
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    // Turns seconds into frames at 60 a second and adds 2 to land clearly past the limit: a hold
    // of 3 s would make 182 frames.
    const int holdFrames = static_cast<int>(HomeLayer::kGateHoldSeconds * 60.0f) + 2;
    // Presses, lets frames pass and releases on the same spot. The two frames after the release
    // let its effects arrive before the checks.
    auto hold = [&](eng::ui::Button* button, int frameCount) {
        const eng::Vec2 at = centreOf(button);
        touchDown(at);
        frames(frameCount);
        touchUp(at);
        frames(2);
    };
    ASSERT_FALSE(CParentalGate::isOn());
    // Just short of the hold: an ordinary press, the sound goes off and the gate stays off.
    hold(layer->getSoundOnButton(), holdFrames - 10);
    EXPECT_FALSE(CParentalGate::isOn());
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    // Held: the gate comes on at once, and the sound is left as it was.
    hold(layer->getSoundOffButton(), holdFrames);
    EXPECT_TRUE(CParentalGate::isOn());
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_TRUE(layer->getSoundOffButton()->isVisible());
    // Read with false as the fallback, so true proves that the switch was stored.
    EXPECT_TRUE(eng::SettingsStore::getInstance().getBool(CParentalGate::kSettingKey, false));

    // Switching it off is for grown-ups: the hold asks the question, and only the answer switches it.
    hold(layer->getSoundOffButton(), holdFrames);
    CParentalGateDialog* question = CParentalGate::getOpenQuestion();
    ASSERT_NE(question, nullptr);
    // The gate must still be on while the question is open; switching it off first would make the
    // answer pointless.
    EXPECT_TRUE(CParentalGate::isOn());
    answerGate(question, true);
    EXPECT_FALSE(CParentalGate::isOn());
    EXPECT_EQ(CParentalGate::getOpenQuestion(), nullptr);
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay()) << "the held presses never touched the sound";
}

TEST_F(home, StartHidesItselfAndLeadsToTheLevelSelection) {
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    MySprite* start = startButton(layer);
    ASSERT_NE(start, nullptr);
    // Read before the tap, because the same point is used for both press and release.
    const eng::Vec2 where = start->getPosition();
    touchDown(where);
    frames();
    touchUp(where);
    // Checked right after the release with no frame in between, so the button has to hide itself
    // in the touch handler and not when the scene changes.
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(start->isEnabled()) << "a second tap while the scene changes does nothing";
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene()->getName(), "LevelScene");
}

TEST_F(home, BackKeyQuitsAndTheSceneFreesItsSheet) {
    launchHome();
    // Shows that the sheet was loaded in the first place; without it the null checked after the
    // back key would prove nothing.
    EXPECT_NE(eng::FrameAtlas::getInstance().findFrameQuietly("kaishi_5.png"), nullptr);
    key(eng::KeyCode::Back);
    frames();
    EXPECT_TRUE(eng::Stage::getInstance().isEnded());
    EXPECT_EQ(eng::FrameAtlas::getInstance().findFrameQuietly("kaishi_5.png"), nullptr);
    // Frames and texture live in separate stores, so both are checked: dropping the frames alone
    // would leave the picture in memory.
    EXPECT_EQ(eng::TextureStore::getInstance().findTexture("img/homeScene.png"), nullptr);
    EXPECT_NE(eng::FrameAtlas::getInstance().findFrameQuietly("platform_dummy.png"), nullptr)
        << "the platform sheet stays for later screens";
}

// ---- The parents' corner --------------------------------------------------------------------------

namespace {

// Adds the pictures of the parents' corner and of the gate's question to the home screen's set,
// and offers the way in through that question.
class CornerFixture : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        writeGatePictures();
        for (const char* picture :
             {"img/jiazhang_6.png", "img/jiazhang_9.png", "img/jiazhang_8_1.png", "img/jiazhang_8_2.png",
              "img/jiazhang_8_3.png", "img/jiazhang_8_4.png", "img/jiazhang_8_5.png"}) {
            // 110 wide, so that the tests can ask for buttons of at least 100 units.
            writePicture(picture, 110, 110);
        }
        writePicture("img/jiazhang_7_1.png", 170, 100);
        writePicture("img/jiazhang_7_2.png", 170, 100);
    }
    static eng::Node* cornerButton(HomeLayer* layer) { return layer->getChildByName("parentsCornerButton"); }
    static ParentsCorner* corner(HomeLayer* layer) {
        // Null while no corner is open, which the tests use as the sign that it is closed.
        return dynamic_cast<ParentsCorner*>(layer->getChildByName("parentsCorner"));
    }
    // Through the gate's question, answered right.
    ParentsCorner* openCorner(HomeLayer* layer) {
        // Needs a gate that is not in its waiting time, since then the dialog shows the time left
        // instead of a question. The 30 frames let the dialog come up before it is answered.
        tap(centreOf(cornerButton(layer)));
        frames(30);
        answerGate(CParentalGate::getOpenQuestion(), true);
        return corner(layer);
    }
    // Searches by type, because the button's presence among the layer's children is what the
    // promotion switch changes.
    static bool promotionButtonShown(HomeLayer* layer) {
        for (eng::Node* child : layer->getChildren()) {
            if (dynamic_cast<CAdMenuButton*>(child)) {
                return true;
            }
        }
        return false;
    }
};
using parentsCorner = CornerFixture;

} // namespace

TEST_F(parentsCorner, TheCornerButtonAsksEvenWithTheGateOff) {
    // States the starting point: the question below has to appear although the gate's own switch
    // is off.
    ASSERT_FALSE(CParentalGate::isOn());
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(cornerButton(layer), nullptr);
    // A picture, in reach of a grown-up's finger, away from the child's buttons at the bottom.
    EXPECT_GE(cornerButton(layer)->getContentSize().width, 100.0f);
    EXPECT_GT(cornerButton(layer)->getPosition().y,
              eng::Stage::getInstance().getScreenInDesign().height * 0.9f);

    tap(centreOf(cornerButton(layer)));
    frames(30);
    CParentalGateDialog* question = CParentalGate::getOpenQuestion();
    ASSERT_NE(question, nullptr) << "the corner opened without asking";
    EXPECT_EQ(corner(layer), nullptr);
    // A wrong answer also starts the wait that the next part of the test relies on.
    answerGate(question, false);
    EXPECT_EQ(corner(layer), nullptr) << "a wrong answer opened the corner";

    // Within the wait: the time left, no question, no corner.
    tap(centreOf(cornerButton(layer)));
    frames(30);
    ASSERT_NE(CParentalGate::getOpenQuestion(), nullptr);
    EXPECT_TRUE(CParentalGate::getOpenQuestion()->isWaiting());
    // Runs the whole wait at 60 frames a second plus 2 frames. The dialog opened during the wait
    // is not tapped again; it must take an answer once the time is over.
    frames(static_cast<int>(CParentalGate::kWaitSeconds * 60) + 2);
    answerGate(CParentalGate::getOpenQuestion(), true);
    ParentsCorner* opened = corner(layer);
    ASSERT_NE(opened, nullptr);
    for (int row = 0; row < ParentsCorner::kRowCount; ++row) {
        ASSERT_NE(opened->getSwitch(row), nullptr) << row;
        EXPECT_GE(opened->getSwitch(row)->getContentSize().width, 100.0f) << "a switch a finger can hit";
    }
}

TEST_F(parentsCorner, EachSwitchStoresItsChoiceAtOnceAndKeepsIt) {
    // One row per switch: its place in the corner, the settings key behind it and the state a
    // first launch shows.
    struct Case {
        int row;
        const char* key;
        bool byDefault;
    };
    const Case cases[] = {
        {ParentsCorner::kGate, "parentalGate", false},
        {ParentsCorner::kAllLevels, "allLevelsOpen", false},
        {ParentsCorner::kPromotion, "enablePromotion", true},
        {ParentsCorner::kMusic, "music", true},
        {ParentsCorner::kSound, "sound", true},
    };
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    ParentsCorner* opened = openCorner(layer);
    ASSERT_NE(opened, nullptr);
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    // The corner stays open across all rows and each switch is tapped once, so after the loop all
    // five are the opposite of their default: gate and all levels on; promotion, music and sound
    // off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ParentsCorner::isSwitchOn(c.row), c.byDefault);
        tap(centreOf(opened->getSwitch(c.row)));
        EXPECT_EQ(ParentsCorner::isSwitchOn(c.row), !c.byDefault);
        // The fallback is the default, so a choice that was not stored reads as the default and
        // fails.
        EXPECT_EQ(settings.getBool(c.key, c.byDefault), !c.byDefault);
    }
    // Music off pauses it now; the home screen shows the sound-off picture once the corner closes.
    EXPECT_TRUE(eng::AudioEngine::getInstance().isMusicPaused());
    // The home screen behind is checked only after closing, with 30 frames for the corner to go
    // away.
    tap(centreOf(opened->getCloseButton()));
    frames(30);
    EXPECT_EQ(corner(layer), nullptr);
    EXPECT_TRUE(layer->getSoundOffButton()->isVisible());
    EXPECT_FALSE(layer->getSoundOnButton()->isVisible());
    EXPECT_FALSE(promotionButtonShown(layer)) << "promotion off takes its button away";

    // A new launch keeps every choice and makes no promotion button.
    runScene(eng::Scene::create());
    // The empty scene just run has replaced the home screen, so its nodes are off the stage before
    // the singletons they use are destroyed.
    gametest::restartSingletons();
    for (const Case& c : cases) {
        // Asked without a corner open: isSwitchOn is static and has to answer from the stored
        // settings alone.
        EXPECT_EQ(ParentsCorner::isSwitchOn(c.row), !c.byDefault) << c.key;
    }
    // The old pointer belongs to the scene that was replaced, so it is set anew before use.
    layer = launchHome();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(promotionButtonShown(layer));
}

TEST_F(parentsCorner, BackKeyAndATouchBesideCloseTheCornerNotTheGame) {
    HomeLayer* layer = launchHome();
    ASSERT_NE(layer, nullptr);
    ParentsCorner* opened = openCorner(layer);
    ASSERT_NE(opened, nullptr);
    // The same key ends the game on the plain home screen, so the corner has to take it first
    // while it is open.
    key(eng::KeyCode::Back);
    frames(30);
    EXPECT_EQ(corner(layer), nullptr);
    EXPECT_FALSE(eng::Stage::getInstance().isEnded()) << "the back key quit from inside the corner";

    // Closing does not leave the way open: getting in again takes another question and another
    // right answer.
    opened = openCorner(layer);
    ASSERT_NE(opened, nullptr);
    // On the panel between rows: stays open.
    tap(opened->getBackground()->toWorld({290, 20}));
    frames(30);
    // Compares with the pointer from before, so a corner that closed and opened again would not
    // pass unless it were the same object.
    EXPECT_EQ(corner(layer), opened);
    // The point is in the panel's own coordinates, where (0, 0) is its lower left corner, so this
    // lies 20 units outside on both axes.
    tap(opened->getBackground()->toWorld({-20, -20}));
    frames(30);
    EXPECT_EQ(corner(layer), nullptr);
}
