// Stray touches of a child who taps fast and taps twice: a button that appears under a finger already
// down takes nothing from it, and the second tap of a quick double tap on the finish screen's OK does
// not press the camera button that takes OK's place.
#include "LevelThreeTestSupport.h"

#include "game/levels/LevelThreeLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/TouchShield.h"

#include "guilib/Classes/gui/kzuUIButton.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class StrayTouchFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        addFrame("button.png", 120, 120);
        scene = eng::Scene::create();
        runScene(scene);
        frames();
    }
    eng::Scene* scene = nullptr;
};
using straytouch = StrayTouchFixture;

constexpr eng::Vec2 kSpot{384.0f, 640.0f};

// Each kind of button the game and its toolkit make, placed at the spot, counting its activations.
struct ButtonKind {
    const char* name;
    std::function<eng::Node*(int& presses)> make;
};

const ButtonKind kButtons[] = {
    {"game sprite button",
     [](int& presses) -> eng::Node* {
         MySprite* button = MySprite::create("#button.png", [&presses](MySprite*) { ++presses; });
         button->setEndablePlayDefaultSound(false);
         return button;
     }},
    {"toolkit sprite button, one touch",
     [](int& presses) -> eng::Node* {
         kzuUISpriteEx* button = kzuUISpriteEx::create("button.png");
         button->setEndTouchCallback(eng::Call::create([&presses] { ++presses; }));
         return button;
     }},
    {"toolkit sprite button, all touches",
     [](int& presses) -> eng::Node* {
         kzuUISpriteEx* button = kzuUISpriteEx::create("button.png");
         button->setTouchMode(1);
         button->setEndTouchCallback(eng::Call::create([&presses] { ++presses; }));
         return button;
     }},
    {"toolkit button",
     [](int& presses) -> eng::Node* {
         kzuUIButton* button = kzuUIButton::create("button.png");
         button->setEndTouchCallback(eng::Call::create([&presses] { ++presses; }));
         return button;
     }},
    {"engine button",
     [](int& presses) -> eng::Node* {
         eng::ui::Button* button =
             eng::ui::Button::create("button.png", "", "", eng::ui::Widget::PictureSource::Atlas);
         button->setTouchCallback([&presses](eng::RefCounted*, eng::ui::Widget::TouchPhase phase) {
             presses += phase == eng::ui::Widget::TouchPhase::Ended ? 1 : 0;
         });
         return button;
     }},
};

} // namespace

TEST_F(straytouch, AButtonThatAppearsUnderAFingerWaitsForANewTouch) {
    for (const ButtonKind& kind : kButtons) {
        for (const bool byShowing : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (byShowing ? ", shown" : ", added"));
            int presses = 0;
            eng::Node* button = kind.make(presses);
            ASSERT_NE(button, nullptr);
            // Made before the frames that follow: kept until it is added.
            const eng::RefPtr<eng::Node> keep(button);
            button->setPosition(kSpot);
            if (byShowing) {
                // There all along but hidden when the finger came down.
                button->setVisible(false);
                scene->addChild(button);
                frames();
            }
            touchDown(kSpot);
            frames();
            if (byShowing) {
                button->setVisible(true);
            } else {
                scene->addChild(button);
            }
            frames(2);
            touchMove(kSpot + eng::Vec2{2.0f, 0.0f});
            frames();
            touchUp(kSpot);
            frames(2);
            EXPECT_EQ(presses, 0) << "the finger was down before the button was there";
            // A touch that begins now is the button's, once.
            tap(kSpot);
            frames(2);
            EXPECT_EQ(presses, 1);
            button->detach();
            frames();
        }
    }
}

TEST_F(straytouch, TheShieldTakesTouchesOnlyForItsMoment) {
    int presses = 0;
    MySprite* button = MySprite::create("#button.png", [&presses](MySprite*) { ++presses; });
    button->setEndablePlayDefaultSound(false);
    button->setPosition(kSpot);
    scene->addChild(button);
    frames();
    shieldTouches();
    frames();
    tap(kSpot);
    EXPECT_EQ(presses, 0) << "a tap right after lands on the shield";
    frames(static_cast<int>(kTouchShieldSeconds * 60.0f) + 2);
    tap(kSpot);
    EXPECT_EQ(presses, 1) << "a deliberate tap later goes through";
}

namespace {
class DoubleTapFixture : public gametest::LevelThreeFixture {
protected:
    static eng::Node* findNamed(eng::Node* node, const std::string& name) {
        for (eng::Node* child : node->getChildren()) {
            if (child->getName() == name) {
                return child;
            }
            if (eng::Node* inner = findNamed(child, name)) {
                return inner;
            }
        }
        return nullptr;
    }
};
using doubletap = DoubleTapFixture;
} // namespace

TEST_F(doubletap, TwoQuickTapsOnOkDoNotOpenThePhotoScreen) {
    // The finish screen's panel and OK, as big as the game's.
    addFrame("tankuang_1.png", 640, 760);
    addFrame("tankuang_8.png", 220, 100);
    LevelThreeLayer* level = startLevelThree();
    ASSERT_NE(level, nullptr);
    level->levelFinish();
    frames(30);
    eng::Node* finish = level->getChildByName("finishLayer");
    ASSERT_NE(finish, nullptr);
    eng::Node* ok = findNamed(finish, "okBtn");
    ASSERT_NE(ok, nullptr);
    const eng::Size size = ok->getContentSize();
    const eng::Vec2 spot = ok->toWorld({size.width / 2.0f, size.height / 2.0f});

    // Two taps 0.1 s apart, as a child does; in the game the camera button comes up where OK was, so
    // the second lands on it.
    tap(spot);
    frames(4);
    EXPECT_EQ(level->getChildByName("finishLayer"), nullptr);
    eng::Node* camera = level->getPropContainer()->getChildByName("cameraBtn");
    ASSERT_NE(camera, nullptr);
    const eng::Size cameraSize = camera->getContentSize();
    const eng::Vec2 cameraSpot = camera->toWorld({cameraSize.width / 2.0f, cameraSize.height / 2.0f});
    tap(cameraSpot);
    frames(30);
    EXPECT_EQ(level->getChildByName("cameraLayer"), nullptr) << "the second tap opened the photo screen";

    // The camera button is there for a tap of its own.
    tap(cameraSpot);
    frames(5);
    EXPECT_NE(level->getChildByName("cameraLayer"), nullptr);
}
