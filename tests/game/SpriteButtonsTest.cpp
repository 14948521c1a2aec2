// Toolkit sprite-buttons and the check box: zoom, pressed picture, drags, margins and claiming.
#include "SceneTestSupport.h"

#include "guilib/Classes/gui/kzuAnimation.h"
#include "guilib/Classes/gui/kzuUICheckBox.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/PlayFrames.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Runs an empty scene in which each test places its buttons, and collects the nodes handed to the
// end-touch callback.
class SpriteButtonsFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        addFrame("pic.png", 100, 100);
        addFrame("pic_down.png", 90, 90);
        scene = eng::Scene::create();
        runScene(scene);
    }
    // Placed at (400, 400): covers x 350..450, y 350..450.
    kzuUISpriteEx* place(kzuUISpriteEx* sprite) {
        sprite->setPosition(400, 400);
        // Recording the target, and not just a count, lets a test check both how often the
        // callback ran and for which node.
        sprite->setEndTouchCallback(
            eng::CallWithNode::create([this](eng::Node* target) { ends.push_back(target); }));
        scene->addChild(sprite);
        // Lets the sprite go through a frame in the running scene before the first touch arrives.
        frames();
        return sprite;
    }

    eng::Scene* scene = nullptr;
    // Grows over the whole test and is not cleared between taps, so tests with several taps
    // compare it with its size before the tap.
    std::vector<eng::Node*> ends;
};
using sprite_buttons = SpriteButtonsFixture;

} // namespace

TEST_F(sprite_buttons, ZoomGrowsFromTheBaseScaleWhilePressed) {
    kzuUISpriteEx* sprite = place(kzuUISpriteEx::create("pic.png"));
    ASSERT_TRUE(sprite->isZoomOnTouch());
    touchDown({400, 400});
    // Enough frames for the zoom to finish, so the end value is measured and not a point on the
    // way.
    frames(8);
    EXPECT_NEAR(sprite->getScale(), 1.2f, 1e-4);
    touchUp({400, 400});
    frames(8);
    EXPECT_NEAR(sprite->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(ends, (std::vector<eng::Node*>{sprite}));

    // Changing the scale between two presses shows that the base is taken anew and not remembered
    // from creation.
    sprite->setScale(2.0f);
    touchDown({400, 400});
    frames(8);
    // The zoom adds 0.2 to the base scale: 2.0 becomes 2.2. Multiplying by 1.2 would give 2.4.
    EXPECT_NEAR(sprite->getScale(), 2.2f, 1e-4);
    touchUp({400, 400});
    frames(8);
    EXPECT_NEAR(sprite->getScale(), 2.0f, 1e-4);
}

TEST_F(sprite_buttons, PressedPictureShowsOnlyWhilePressed) {
    kzuUISpriteEx* sprite = place(kzuUISpriteEx::create("pic.png", "pic_down.png"));
    // Giving a second picture turns the zoom off, so the size checks below see the picture change
    // alone.
    EXPECT_FALSE(sprite->isZoomOnTouch());
    int begins = 0;
    sprite->setBeginTouchCallback(eng::Call::create([&begins] { ++begins; }));
    touchDown({400, 400});
    frames();
    // The content size follows the picture on show, which makes the swap visible without looking
    // at pixels.
    EXPECT_EQ(sprite->getContentSize(), eng::Size(90, 90));
    EXPECT_EQ(begins, 1);
    touchUp({400, 400});
    frames();
    EXPECT_EQ(sprite->getContentSize(), eng::Size(100, 100));
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(sprite_buttons, ALongDragStepIsNotATap) {
    place(kzuUISpriteEx::create("pic.png"));
    touchDown({400, 400});
    frames();
    // x = 440 is still inside the picture, which ends at 450, so it is the length of the step that
    // spoils the tap and not leaving the area. Going back to the start does not repair it.
    touchMove({440, 400}); // one step of 40 units
    touchMove({400, 400});
    touchUp({400, 400});
    frames();
    EXPECT_TRUE(ends.empty());

    touchDown({380, 400});
    frames();
    // This drag also covers 40 units, from 380 to 420, but in two steps of 20. The limit applies
    // to a single step and not to the total distance.
    touchMove({400, 400}); // short steps are fine
    touchMove({420, 400});
    touchUp({420, 400});
    frames();
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(sprite_buttons, MarginsWidenTheHitArea) {
    kzuUISpriteEx* sprite = place(kzuUISpriteEx::create("pic.png"));
    sprite->setZoomOnTouch(false); // a zoom still running would change the area between taps
    struct Case {
        eng::Vec2 point;
        bool inside;
    };
    // The first point lies outside the picture, whose left and lower edges are at 350. It is used
    // again below, where the margins alone make it a hit.
    const std::vector<Case> withoutMargins = {{{345, 335}, false}, {{400, 400}, true}};
    for (const Case& c : withoutMargins) {
        const std::size_t before = ends.size();
        tap(c.point);
        EXPECT_EQ(ends.size() - before, c.inside ? 1u : 0u);
    }
    // The first value widens the left side and the second the bottom, so the area now starts at x
    // 340 and y 330, while the right edge stays at 450.
    sprite->setTouchMargins(eng::Rect(10, 20, 0, 0));
    const std::vector<Case> withMargins = {
        {{345, 335}, true},  // 5 left of the picture and 15 below it
        {{339, 400}, false}, // 11 left
        {{400, 329}, false}, // 21 below
        {{455, 400}, false}, // no margin on the right
    };
    for (const Case& c : withMargins) {
        // Earlier hits are still in ends, so the difference is what this tap added.
        const std::size_t before = ends.size();
        tap(c.point);
        EXPECT_EQ(ends.size() - before, c.inside ? 1u : 0u) << c.point.x << "," << c.point.y;
    }
}

TEST_F(sprite_buttons, TouchesOutsideReachWhatLiesBelow) {
    int below = 0;
    // Wraps a bare node without a picture, so its size has to be set by hand. With the anchor at
    // the corner it covers the 768 by 1280 stage and catches what the button lets through.
    kzuUISpriteEx* back = kzuUISpriteEx::createWitNode(eng::Node::create());
    back->setContentSize({768, 1280});
    back->setAnchorPoint({0, 0});
    back->setEndTouchCallback(eng::Call::create([&below] { ++below; }));
    // The lower order puts it behind the button, which must get the touch first.
    scene->addChild(back, -1);
    place(kzuUISpriteEx::create("pic.png"));
    tap({100, 100});
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(ends.empty());
    tap({400, 400});
    // The count stays at 1 from the tap before: a touch inside the button must not reach the node
    // behind it.
    EXPECT_EQ(below, 1) << "the sprite-button swallows what it claims";
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(sprite_buttons, TextFormTakesTheLabelSize) {
    kzuUISpriteEx* sprite = kzuUISpriteEx::createWithString("Play");
    ASSERT_NE(sprite->getStringLabel(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), sprite->getStringLabel()->getContentSize());
    EXPECT_EQ(sprite->getStringLabel()->getString(), "Play");
    // A new text changes the size of the label, so the button has to take over the size again, or
    // its touch area would still fit the old text.
    sprite->setString("Play again");
    EXPECT_EQ(sprite->getStringLabel()->getString(), "Play again");
    EXPECT_EQ(sprite->getContentSize(), sprite->getStringLabel()->getContentSize());
}

TEST_F(sprite_buttons, CheckBoxFlipsOnTapOnly) {
    kzuUICheckBox* box = kzuUICheckBox::create("pic.png", "pic_down.png");
    box->setPosition(400, 400); // a plain node: its box spans 400..500, the pictures sit at its centre
    std::vector<eng::Node*> targets;
    box->setEndTouchCallback(eng::CallWithNode::create([&targets](eng::Node* t) { targets.push_back(t); }));
    scene->addChild(box);
    frames();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(box->getUncheckedSprite()->isVisible());
    EXPECT_FALSE(box->getCheckedSprite()->isVisible());
    // The middle of the box, which spans 400 to 500 on both axes.
    tap({450, 450});
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getCheckedSprite()->isVisible());
    EXPECT_FALSE(box->getUncheckedSprite()->isVisible());
    tap({450, 450});
    EXPECT_FALSE(box->isChecked());
    // One call for each of the two taps, and the target is the check box itself, not one of its
    // two inner sprites.
    EXPECT_EQ(targets, (std::vector<eng::Node*>{box, box}));
    box->setChecked(true);
    EXPECT_TRUE(box->getCheckedSprite()->isVisible());
    EXPECT_EQ(targets.size(), 2u) << "setChecked runs no callback";
}

TEST_F(sprite_buttons, NumberedAnimationsAreBuiltOnceAndCached) {
    for (int n = 1; n <= 3; ++n) {
        // The widths 11, 12 and 13 make the three frames distinct.
        addFrame("walk_" + std::to_string(n) + ".png", 10 + n, 10);
    }
    eng::PlayFrames* first = kzu_CreateAni("walk_", 3, 0.1f, true);
    ASSERT_EQ(first->getAnimation()->getFrames().size(), 3u);
    // Three frames of 0.1 seconds each.
    EXPECT_FLOAT_EQ(first->getAnimation()->getDuration(), 0.3f);
    EXPECT_TRUE(first->getAnimation()->restoresFirstFrame());
    // Start 0 with 3 frames finds the animation made by the shorter call. The delay of 0.5 and the
    // false flag have no effect here, because the stored animation is returned as it was built.
    EXPECT_EQ(kzu_CreateAni("walk_", 0, 3, 0.5f, false)->getAnimation(), first->getAnimation()) << "cached";
    // Other frame numbers must not find the stored animation: two frames come back, not three.
    EXPECT_EQ(kzu_CreateAni("walk_", 1, 2, 0.1f, false)->getAnimation()->getFrames().size(), 2u);

    // From a sheet: stops at the first missing frame.
    eng::PlayFrames* fromSheet = kzu_CreateAniFromPlist("none.plist", "none.png", "walk_", 0.2f);
    // No sheet called none.plist is written, so the frames come from those added above, and the
    // count ends at 3 because walk_4.png does not exist. The cleared first-frame flag below shows
    // that this is not the cached animation.
    EXPECT_EQ(fromSheet->getAnimation()->getFrames().size(), 3u);
    EXPECT_FALSE(fromSheet->getAnimation()->restoresFirstFrame());
}

TEST_F(sprite_buttons, TapPlaysItsOwnSoundOrTheSharedOne) {
    // Half a second is long enough for the sound to be still active when the count is read after
    // the tap.
    gametest::writeSilentWav(resources.path() / "audio/own.wav", 0.5f);
    gametest::writeSilentWav(resources.path() / "audio/shared.wav", 0.5f);
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    if (!mixer.isDeviceOpen()) {
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    }
    kzuUISpriteEx* sprite = place(kzuUISpriteEx::create("pic.png"));
    tap({400, 400});
    EXPECT_EQ(mixer.getActiveEffectCount(), 0u) << "no sound set: silence";
    // The shared sound is given without its file ending, while setTouchSound below takes the full
    // file name.
    kzuUISpriteEx::setTouchMusic("audio/shared");
    tap({400, 400});
    EXPECT_EQ(mixer.getActiveEffectCount(), 1u);
    // Stops the sound still playing, so that the next count shows what the next tap started.
    mixer.stopAllEffects();
    sprite->setTouchSound("audio/own.wav");
    tap({400, 400});
    // The shared sound is still set at this point, so a count of one means that the two are not
    // played together.
    ASSERT_EQ(mixer.getActiveEffectCount(), 1u);
    mixer.stopAllEffects();
    sprite->setPlaySound(false);
    tap({400, 400});
    EXPECT_EQ(mixer.getActiveEffectCount(), 0u);
    // The shared sound belongs to the class and not to one sprite, so it would stay set for later
    // tests.
    kzuUISpriteEx::setTouchMusic("");
    // Must stay last, since mixer refers to the instance that is destroyed here.
    eng::AudioEngine::destroyInstance();
}
