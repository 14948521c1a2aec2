// Toolkit buttons: the control button's states and the end-touch callback.
#include "SceneTestSupport.h"

#include "guilib/Classes/gui/kzuUIButton.h"

#include "engine/actions/InstantActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/SkinButton.h"

#include <gtest/gtest.h>

namespace {

// Puts a 120 x 80 button into a running scene before each test. Its end-touch callback appends the
// node it is handed to targets, so a test can check both how often the callback ran and who was
// named as the sender.
class ButtonsFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        addFrame("ok.png", 120, 80);
        addFrame("ok_down.png", 120, 80);
        addFrame("ok_mark.png", 20, 20);
        scene = eng::Scene::create();
        button = kzuUIButton::create("ok.png", "ok_down.png", "ok_mark.png");
        button->setPosition(400, 500); // covers x 340..460, y 460..540
        button->setEndTouchCallback(
            eng::CallWithNode::create([this](eng::Node* target) { targets.push_back(target); }));
        scene->addChild(button);
        runScene(scene);
    }

    eng::Scene* scene = nullptr;
    kzuUIButton* button = nullptr;
    std::vector<eng::Node*> targets;
};
using buttons = ButtonsFixture;

} // namespace

TEST_F(buttons, ReleaseInsideRunsTheCallbackWithTheSender) {
    EXPECT_EQ(button->getContentSize(), eng::Size(120, 80));
    eng::ui::SkinButton* control = button->getControl();
    using State = eng::ui::SkinButton::State;
    touchDown({400, 500});
    frames();
    EXPECT_EQ(control->getState(), State::HIGHLIGHTED);
    // The control grows to 1.1 while pressed without any call to setZoomOnTouchDown, so the zoom
    // is on by default.
    EXPECT_FLOAT_EQ(control->getScale(), 1.1f);
    EXPECT_EQ(control->getStateBackground(State::NORMAL)->getChildrenCount(), 1u)
        << "the overlay sits on the picture";
    EXPECT_EQ(control->getStateBackground(State::HIGHLIGHTED)->getContentSize(), eng::Size(120, 80));
    touchUp({400, 500});
    frames();
    // Until setSender is called, the button passes itself to the callback.
    EXPECT_EQ(targets, (std::vector<eng::Node*>{button}));
    EXPECT_EQ(control->getState(), State::NORMAL);
    EXPECT_FLOAT_EQ(control->getScale(), 1.0f);

    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    button->setSender(other);
    // This point is 10 units inside the left edge at 340 and the lower edge at 460, so the hit
    // area is tested near a corner and not just at the centre. The touch still lands on the
    // button; only the reported node changes.
    tap({350, 470});
    EXPECT_EQ(targets.back(), other);
}

TEST_F(buttons, LeavingTheSceneClearsThePress) {
    button->setZoomOnTouchDown(true);
    touchDown({400, 500});
    frames();
    ASSERT_TRUE(button->getControl()->isHighlighted());
    // The reference keeps the button alive once the scene lets go of it, because its control is
    // still read afterwards.
    eng::RefPtr<kzuUIButton> held(button);
    button->detach(false);
    EXPECT_FALSE(button->getControl()->isHighlighted());
    EXPECT_FLOAT_EQ(button->getControl()->getScale(), 1.0f);
    // The finger lifts where the button used to be. With the press already cleared, this must not
    // count as a release inside.
    touchUp({400, 500});
    frames();
    EXPECT_TRUE(targets.empty());
}

TEST_F(buttons, TapPlaysTheButtonsSharedSoundWhenSet) {
    // Half a second of silence is long enough to be still playing when the effects are counted
    // right after a tap.
    gametest::writeSilentWav(resources.path() / "audio/click.wav", 0.5f);
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    if (!mixer.isDeviceOpen()) {
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    }
    tap({400, 500});
    EXPECT_EQ(mixer.getActiveEffectCount(), 0u) << "no sound set: silence";
    kzuUIButton::setTouchMusic("audio/click");
    tap({400, 500});
    EXPECT_EQ(mixer.getActiveEffectCount(), 1u);
    // Without this stop the earlier clip could still be counted, and the zero below would not show
    // that this button is muted.
    mixer.stopAllEffects();
    button->setPlaySound(false);
    tap({400, 500});
    EXPECT_EQ(mixer.getActiveEffectCount(), 0u);
    // Three taps give three callbacks, so the sound settings have no influence on them.
    EXPECT_EQ(targets.size(), 3u);
    kzuUIButton::setTouchMusic("");
    eng::AudioEngine::destroyInstance();
}

TEST_F(buttons, ColourFormCarriesItsTitleOnBothStates) {
    kzuUIButton* plain =
        kzuUIButton::create(eng::Rgba(200, 0, 0, 255), eng::Rgba(90, 0, 0, 255), eng::Size(160, 60), "OK");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), eng::Size(160, 60));
    using State = eng::ui::SkinButton::State;
    for (State state : {State::NORMAL, State::HIGHLIGHTED}) {
        auto* background = dynamic_cast<eng::ColorLayer*>(plain->getControl()->getStateBackground(state));
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getContentSize(), eng::Size(160, 60));
        ASSERT_EQ(background->getChildrenCount(), 1u);
        auto* title = dynamic_cast<eng::Label*>(background->getChildren().front());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), "OK");
        // Half of 160 x 60, the middle of the background.
        EXPECT_EQ(title->getPosition(), eng::Vec2(80, 30));
    }
    EXPECT_EQ(
        dynamic_cast<eng::ColorLayer*>(plain->getControl()->getStateBackground(State::NORMAL))->getColor(),
        (eng::Rgb{200, 0, 0}));
}
