// Level three played by touches: shapes, the close-up of each nail, the thumb's hidden nail, the lamp
// with its stopwatch, the finish and the photo stage.
#include "LevelThreeTestSupport.h"

#include "game/hand/Hand.h"
#include "game/hand/NailFlash.h"
#include "game/level/GameScene.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/shell/MySprite.h"

#include "engine/audio/AudioEngine.h"
#include "engine/events/KeyCode.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tag under which the finish button's pulse action is looked up once the bar is full.
constexpr int kPulseTag = 1;

class levelthree : public gametest::LevelThreeFixture {
protected:
    // Middle of the 768 wide window, low down. A tap here starts the lamp only after the top-bar
    // button at 0.82 has brought the lamp out.
    eng::Vec2 lampPoint() const { return {384.0f, 75.0f}; }
    // Opens the finger, rubs polish over it and closes it again.
    void polishFinger(int finger) {
        // A failed ASSERT in a void helper ends the helper alone, so the calling test runs on and
        // its own checks must catch a nail left bare.
        FingerLayer2* closeUp = openFinger(finger);
        ASSERT_NE(closeUp, nullptr);
        // The tool button is tapped only when no panel is showing, so a panel that is already out
        // is left as it is.
        if (closeUp->getCurPanel() == nullptr) {
            openPanel(FingerLayer2::kPolish);
        }
        // Three rows pass at 0.05, 0.5 and 0.95 of the nail's height, which is enough to leave
        // paint without covering the nail densely.
        rubNail(3);
        closeWithBack();
    }
    // Reads the alpha byte of each four-byte pixel, at offsets 3, 7, 11 and so on. Colour under
    // zero alpha is ignored, and the image must not be null.
    static bool blank(const eng::Image* image) {
        for (std::size_t i = 3; i < image->getDataLen(); i += 4) {
            if (image->getData()[i] != 0) {
                return false;
            }
        }
        return true;
    }
    // A nail counts as worked on when any one of its polish, its pattern or its two kinds of
    // ornament is present, so a wiped nail has to lose all of them.
    static bool hasPaint(NailFlash* nail) {
        return nail->getShowSp() || nail->getFigureShowSp() || nail->getDecorateSp() ||
               !nail->getDecorateVec().empty();
    }
};

} // namespace

TEST_F(levelthree, StartsAtZeroAndOnlyANewShapeCounts) {
    ASSERT_NE(startLevelThree(), nullptr);
    EXPECT_FLOAT_EQ(three->getPercentage(), 0.0f);
    // One point for a new shape, one for each of the five fingers and one for the lamp run.
    EXPECT_EQ(three->getTotalPointsNum(), 7);
    ASSERT_EQ(three->getClickTips().size(), 5u);
    EXPECT_TRUE(three->getClickTips()[0]->isVisible());
    EXPECT_EQ(three->getHand()->getTipCircleVec().size(), 5u);

    // Any touch hides the hints; a shape button brings them back.
    tap({700.0f, 700.0f});
    // The point lies away from the shape buttons, so this tap chooses nothing and the hints go
    // because of the touch itself.
    EXPECT_FALSE(three->getClickTips()[0]->isVisible());
    EXPECT_TRUE(three->getHand()->getTipCircleVec().empty());
    tapShape(1);
    EXPECT_TRUE(three->getClickTips()[0]->isVisible());
    EXPECT_EQ(three->getHand()->getTipCircleVec().size(), 5u) << "one set of markers";
    EXPECT_FLOAT_EQ(three->getPercentage(), 0.0f) << "round is the shape already on the hand";

    tapShape(2);
    EXPECT_EQ(three->getShapeNum(), 2);
    // The first change of shape earns one task of seven, about 14.29 percent.
    EXPECT_NEAR(three->getPercentage(), 100.0f / 7.0f, 1e-4f);
    for (const NailFlash* nail : three->getHand()->getNailFlashVec()) {
        // Tag 5 is the thumb and takes its picture from the muzhi set; the other nails in the
        // vector share the meijia one.
        const bool thumb = nail->getTag() == 5;
        EXPECT_EQ(nail->getPictureName(), thumb ? "muzhi_fangyuan_1.png" : "meijia_fangyuan_1.png");
    }
}

TEST_F(levelthree, ANewShapeWipesEveryNailAndKeepsOneShapeSheet) {
    // The sheets must be on disk before the level starts, because the first shape's sheet is
    // expected in the atlas straight after the start. Sheet numbers run two ahead of shapes, so
    // shape 1 is sheet 3.
    writeShapeSheets();
    ASSERT_NE(startLevelThree(), nullptr);
    eng::FrameAtlas& atlas = eng::FrameAtlas::getInstance();
    eng::TextureStore& store = eng::TextureStore::getInstance();
    EXPECT_TRUE(atlas.hasSheet("img/levelLayer3_3.plist"));
    polishFinger(2);
    ASSERT_TRUE(hasPaint(three->getHand()->getNailFlash(2)));

    // With work on the hand the first tap only asks.
    tapShape(4);
    // The shape and the paint both survive the first tap; the same tap repeated is the consent
    // that wipes the hand.
    EXPECT_EQ(three->getShapeNum(), 1);
    EXPECT_TRUE(hasPaint(three->getHand()->getNailFlash(2)));
    tapShape(4);
    EXPECT_EQ(three->getShapeNum(), 4);
    for (NailFlash* nail : three->getHand()->getNailFlashVec()) {
        EXPECT_FALSE(hasPaint(nail)) << "nail " << nail->getTag();
    }
    // Walks all five sheets and expects just the current one, with its texture. For shape 4 that
    // is levelLayer3_6, so sheet 3 from the start must have been dropped as well.
    for (int shape = 1; shape <= 5; ++shape) {
        const std::string base = "img/levelLayer3_" + std::to_string(shape + 2);
        EXPECT_EQ(atlas.hasSheet(base + ".plist"), shape == 4) << base;
        EXPECT_EQ(store.findTexture(base + ".png") != nullptr, shape == 4) << base;
    }
    // Nothing on the hand now: the next shape needs one tap.
    tapShape(5);
    EXPECT_EQ(three->getShapeNum(), 5);
}

TEST_F(levelthree, TheThumbIsEditedOnTheHiddenNailAndCopiedWhenTheCloseUpCloses) {
    ASSERT_NE(startLevelThree(), nullptr);
    Hand* hand = three->getHand();
    FingerLayer2* closeUp = openFinger(5);
    ASSERT_NE(closeUp, nullptr);
    EXPECT_EQ(closeUp->getNailFlash(), hand->getNailFlash(6));
    EXPECT_EQ(closeUp->getSelectedFinger(), 6);
    openPanel(FingerLayer2::kPolish);
    // Card 0 is the red polish that the pixel check below relies on.
    choose(FingerLayer2::kPolish, 0);
    rubNail(8);
    closeWithBack();

    EXPECT_FALSE(hand->getNailFlash(6)->isVisible());
    // The clicked flags count from zero, so finger 5 is index 4, although the editing took place
    // on nail 6.
    EXPECT_TRUE(three->getFingerHasClicked(4));
    NailFlash* thumb = hand->getNailFlash(5);
    ASSERT_NE(thumb->getShowSp(), nullptr);
    // Held: the next close replaces the thumb's picture.
    const eng::RefPtr<eng::Image> copy(thumb->getShowImg());
    ASSERT_NE(copy.get(), nullptr);
    const eng::Rgba middle = copy->getPixel(copy->getWidth() / 2, copy->getHeight() / 2);
    EXPECT_GT(middle.a, 0);
    EXPECT_GT(middle.r, middle.g) << "the red polish of the close-up";
    // The thumb's mask is an ellipse in a 24 x 28 picture. For the corner pixel the offsets are
    // 11.5/12 and 13.5/14, whose squares add up to about 1.85, beyond the limit of 1.
    EXPECT_EQ(copy->getPixel(0, 0).a, 0) << "cut to the thumb's outline";

    // Closing another finger copies the hidden nail again: the thumb keeps its look.
    polishFinger(1);
    ASSERT_NE(thumb->getShowImg(), nullptr);
    // A different address proves that a new picture was made; as the old one is still held, its
    // address cannot have been reused.
    EXPECT_NE(thumb->getShowImg(), copy.get());
    EXPECT_EQ(largestDifference(thumb->getShowImg(), copy.get()), 0);
}

TEST_F(levelthree, AShapeChangeAfterAThumbPatternLeavesNoStaleSprite) {
    ASSERT_NE(startLevelThree(), nullptr);
    Hand* hand = three->getHand();
    openFinger(5);
    openPanel(FingerLayer2::kPattern);
    choose(FingerLayer2::kPattern, 3);
    closeWithBack();
    // The pattern has to be on the hidden nail and in the thumb's copy first, or the later checks
    // for its absence would prove nothing.
    ASSERT_NE(hand->getNailFlash(6)->getFigureShowSp(), nullptr);
    ASSERT_FALSE(blank(hand->getNailFlash(5)->getFigureShowImg()));

    // The pattern counts as work on the hand, so the first tap asks and the second changes the
    // shape.
    tapShape(3);
    tapShape(3);
    ASSERT_EQ(three->getShapeNum(), 3);
    EXPECT_EQ(hand->getNailFlash(6)->getFigureShowSp(), nullptr);
    // Open and close another finger: the thumb copy walks the hidden nail's layers.
    openFinger(2);
    closeWithBack();
    const eng::Image* thumbPattern = hand->getNailFlash(5)->getFigureShowImg();
    // After the wipe the copy still gives the thumb a pattern picture, but one without a single
    // visible pixel.
    ASSERT_NE(thumbPattern, nullptr);
    EXPECT_TRUE(blank(thumbPattern));
}

TEST_F(levelthree, TheStopwatchBlocksTheLampBackAndFinishButtons) {
    ASSERT_NE(startLevelThree(), nullptr);
    Hand* hand = three->getHand();
    const eng::Vec2 handHome = hand->getPosition();
    // The same button has two stages: it first brings the lamp out, and with the lamp out it
    // finishes the level.
    tap(upPoint(0.82f));
    ASSERT_EQ(three->getLampNodes().size(), 3u);
    for (const eng::Node* node : three->getLampNodes()) {
        EXPECT_TRUE(node->isVisible());
    }
    EXPECT_FLOAT_EQ(hand->getScale(), 0.9f);
    // The prop with tag 11 stands for the shape tray here: hidden while the lamp is out, shown
    // again after back.
    EXPECT_FALSE(three->getPropContainer()->getChildByTag(11)->isVisible());
    // No close-up while the lamp is out.
    tap(hand->toWorld(hand->getNailButtonVec()[2]->getPosition()));
    EXPECT_EQ(three->getCloseUp(), nullptr);

    tap(lampPoint());
    // Half a second at 60 frames a second: the 0.3 s descent is over and the stopwatch is running.
    frames(30);
    ASSERT_TRUE(three->isBusy());
    ASSERT_NE(three->getChildByName("stopWatch"), nullptr);
    tap(upPoint(0.18f));
    EXPECT_FALSE(three->getPropContainer()->getChildByTag(11)->isVisible()) << "back ignored";
    tap(upPoint(0.82f));
    EXPECT_EQ(three->getChildByName("finishLayer"), nullptr) << "finish ignored";
    // A further lamp tap during the run must neither complete the task nor start a second run.
    tap(lampPoint());
    EXPECT_EQ(three->getTaskMap().at(LevelThreeLayer::kDryTask)[0], false);

    // The run ends: 0.3 s down, 3.4 s of watch, 0.5 s up.
    frames(60 * 4);
    // 30 and 240 frames make 4.5 s, past the 4.2 s that the whole run takes.
    EXPECT_FALSE(three->isBusy());
    EXPECT_FALSE(three->isReturning());
    EXPECT_EQ(three->getChildByName("stopWatch"), nullptr);
    EXPECT_EQ(three->getChildByName("uitravioletBg"), nullptr);
    EXPECT_EQ(three->getChildByName("uitravioletFront"), nullptr);
    EXPECT_TRUE(three->getTaskMap().at(LevelThreeLayer::kDryTask)[0]);
    // The lamp run alone is worth one task, with no shape change or polish needed before it.
    EXPECT_NEAR(three->getPercentage(), 100.0f / 7.0f, 1e-4f);

    // The back button that was ignored during the run now puts the lamp away and restores the
    // hand's size and height.
    tap(upPoint(0.18f));
    EXPECT_TRUE(three->getPropContainer()->getChildByTag(11)->isVisible());
    EXPECT_FALSE(three->getLampNodes()[0]->isVisible());
    EXPECT_FLOAT_EQ(hand->getScale(), 1.0f);
    EXPECT_NEAR(hand->getPositionY(), handHome.y, 1e-3f);
    ASSERT_NE(openFinger(3), nullptr) << "nail taps are back";
}

TEST_F(levelthree, TheLampSoundsWhenItGoesDownOnTheHandNotWhileItIsBusy) {
    const char* const lamp = "audio/tool_lamp.wav";
    // Long enough to be still playing when the test looks.
    gametest::writeSilentWav(resources.path() / lamp, 30.0f);
    ASSERT_NE(startLevelThree(), nullptr);
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    tap(upPoint(0.82f));
    // Bringing the lamp out does not load its sound; the tap that sends it down does.
    EXPECT_FALSE(mixer.isEffectLoaded(lamp));
    // Taken as a baseline, so that sounds already playing do not disturb the count.
    const std::size_t playing = mixer.getActiveEffectCount();
    tap(lampPoint());
    EXPECT_TRUE(mixer.isEffectLoaded(lamp));
    EXPECT_EQ(mixer.getActiveEffectCount(), playing + 1);
    frames(30);
    ASSERT_TRUE(three->isBusy());
    tap(lampPoint());
    EXPECT_EQ(mixer.getActiveEffectCount(), playing + 1) << "an ignored tap is silent";
}

TEST_F(levelthree, AllSevenTasksGiveExactlyAFullBarThenFinishAndPhoto) {
    ASSERT_NE(startLevelThree(), nullptr);
    // The hand is bare, so one tap changes the shape and earns the first task.
    tapShape(2);
    for (int finger = 1; finger <= 5; ++finger) {
        polishFinger(finger);
    }
    // One shape and five fingers are six tasks of seven, about 85.71 percent; the lamp is the one
    // still open.
    EXPECT_NEAR(three->getPercentage(), 600.0f / 7.0f, 1e-4f);
    tap(upPoint(0.82f));
    tap(lampPoint());
    // Five seconds leave room for the 4.2 s lamp run to end and be counted.
    frames(60 * 5);
    EXPECT_FLOAT_EQ(three->getPercentage(), 100.0f);
    eng::Node* finish = three->getUpContainer()->getChildByName("finishBtn");
    ASSERT_NE(finish, nullptr);
    EXPECT_NE(finish->findActionByTag(kPulseTag), nullptr) << "the full bar pulses the finish button";

    // The lamp is still out, so this tap on the same button finishes the level.
    tap(upPoint(0.82f));
    frames(10);
    ASSERT_NE(three->getChildByName("finishLayer"), nullptr);
    EXPECT_FALSE(three->getHand()->isVisible());

    // Called directly in place of a tap on the finish screen's OK button.
    three->gameOver();
    frames(10);
    EXPECT_EQ(eng::Stage::getInstance().getScene(), static_cast<eng::Scene*>(scene))
        << "level three stays after OK";
    EXPECT_TRUE(three->getHand()->isVisible());
    EXPECT_FALSE(three->getNextBtn()->isVisible());
    eng::Node* camera = three->getPropContainer()->getChildByName("cameraBtn");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isVisible());
    for (const eng::Node* node : three->getLampNodes()) {
        EXPECT_FALSE(node->isVisible());
    }
    three->camera_callBack();
    EXPECT_NE(three->getChildByName("cameraLayer"), nullptr);
}

TEST_F(levelthree, HomeAsksASecondTapOnceANailCarriesWork) {
    ASSERT_NE(startLevelThree(), nullptr);
    polishFinger(3);
    // With no close-up open and no lamp out, this top-bar point is the home button.
    tap(upPoint(0.18f));
    frames(3);
    EXPECT_EQ(eng::Stage::getInstance().getScene(), static_cast<eng::Scene*>(scene)) << "one tap only asks";
    tap(upPoint(0.18f));
    frames(3);
    EXPECT_NE(eng::Stage::getInstance().getScene(), static_cast<eng::Scene*>(scene));
}

TEST_F(levelthree, HomeAndTheBackKeyAreOneLeavePathOnceANailIsPainted) {
    struct Case {
        bool firstIsBack;
        bool secondIsBack;
    };
    // The three mixed orders of key and button; home followed by home is the case of the test
    // before.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.firstIsBack ? "back" : "home") << " then " << (c.secondIsBack ? "back" : "home"));
        ASSERT_NE(startLevelThree(), nullptr);
        // Holds the layer through the scene change, so it outlives the frames in which the stage
        // lets go of its scene.
        const eng::RefPtr<LevelThreeLayer> keep(three);
        polishFinger(2);
        NailFlash* painted = three->getHand()->getNailFlash(2);
        ASSERT_TRUE(hasPaint(painted));
        auto press = [this](bool back) {
            if (back) {
                key(eng::KeyCode::Back);
            } else {
                tap(upPoint(0.18f));
            }
            frames(3);
        };

        press(c.firstIsBack);
        EXPECT_EQ(eng::Stage::getInstance().getScene(), static_cast<eng::Scene*>(scene)) << "one press asks";
        EXPECT_TRUE(hasPaint(painted)) << "the painted nail is kept";
        EXPECT_EQ(painted->getParent(), three->getHand());
        // A second's pause between the presses: the question still stands and the next press
        // leaves.
        frames(60);
        press(c.secondIsBack);
        EXPECT_NE(eng::Stage::getInstance().getScene(), static_cast<eng::Scene*>(scene)) << "a second leaves";
        // The scene has left the stage, so the fixture must not keep pointing at it when the next
        // pass starts a level.
        scene = nullptr;
    }
}
