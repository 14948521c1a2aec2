// The game's sprite button: touch rules, hit area, press look and activation.
#include "SceneTestSupport.h"

#include "game/shell/BasicScene.h"
#include "game/shell/MySprite.h"

#include <gtest/gtest.h>

using eng::Vec2;

namespace {

class TestScene : public BasicScene {
public:
    static TestScene* create() { return eng::makeReleasedAtFrameEnd<TestScene>(); }
};

class WidgetsFixture : public gametest::SceneFixture {
protected:
    // The order matters: the frame must be registered before the button asks for it by name, and
    // the button is in the scene before the scene runs. From then on the scene holds the button,
    // and the fixture's pointers are plain ones.
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        addFrame("btn.png", 100, 60);
        scene = TestScene::create();
        button = MySprite::create("#btn.png", [this](MySprite*) { ++activations; });
        button->setEndablePlayDefaultSound(false);
        button->setPosition(300, 400); // covers x 250..350, y 370..430
        scene->addChild(button);
        runScene(scene);
    }

    TestScene* scene = nullptr;
    MySprite* button = nullptr;
    int activations = 0;
};
using widgets = WidgetsFixture;

} // namespace

TEST_F(widgets, TapInsideActivatesOnRelease) {
    touchDown({300, 400});
    frames();
    // The press look shows while the finger is down, but the count stays at 0 until the release.
    EXPECT_EQ(button->getColor(), (eng::Rgb{166, 166, 166}));
    EXPECT_EQ(activations, 0);
    touchUp({300, 400});
    frames();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(button->getColor(), eng::Rgb::white());
}

TEST_F(widgets, ACancelledPressRestoresLookWithoutActivating) {
    // The base scale differs from 1, so a reset to plain 1 would be noticed. The press scale
    // replaces the base and does not multiply it: 1.1 is expected, not 1.5 * 1.1 = 1.65.
    button->setScale(1.5f);
    button->setEnableChangeScale(true, 1.1f);
    touchDown({300, 400});
    frames();
    ASSERT_FLOAT_EQ(button->getScale(), 1.1f);
    touchCancel({300, 400}); // still over the button
    frames();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(button->getColor(), eng::Rgb::white());
    EXPECT_FLOAT_EQ(button->getScale(), 1.5f);
    tap({300, 400});
    EXPECT_EQ(activations, 1) << "the next press works as usual";
}

TEST_F(widgets, PressEndingOutsideRestoresLookWithoutActivating) {
    button->setScale(1.5f);
    button->setEnableChangeScale(true, 1.1f);
    touchDown({300, 400});
    frames();
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    // The finger leaves the button before it lifts, so the release itself must not count as an
    // activation.
    touchMove({600, 900});
    touchUp({600, 900});
    frames();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(button->getColor(), eng::Rgb::white());
    EXPECT_FLOAT_EQ(button->getScale(), 1.5f) << "the base scale comes back";
}

TEST_F(widgets, CalledBeginActivatesOnDownOnly) {
    button->setCalledBegin();
    touchDown({300, 400});
    frames();
    EXPECT_EQ(activations, 1);
    // The release must not count a second time after the activation on touch down.
    touchUp({300, 400});
    frames();
    EXPECT_EQ(activations, 1);
}

TEST_F(widgets, VisibilityRules) {
    button->setVisible(false);
    EXPECT_FALSE(button->isEnabled()) << "hiding also disables";
    tap({300, 400});
    button->setVisible(true);
    EXPECT_TRUE(button->isEnabled());
    tap({300, 400});
    // One activation for two taps: the tap on the hidden button did nothing, and showing the
    // button enabled it again.
    EXPECT_EQ(activations, 1);

    // Inside an invisible parent no touch reaches it.
    eng::RefPtr<MySprite> held(button);
    // The old button lies at the same place as the new one and would count taps as well, so it
    // leaves the scene; held keeps it alive meanwhile.
    button->detach(false);
    eng::Node* parent = eng::Node::create();
    scene->addChild(parent);
    MySprite* inner = MySprite::create("#btn.png", [this](MySprite*) { ++activations; });
    inner->setEndablePlayDefaultSound(false);
    inner->setPosition(300, 400);
    parent->addChild(inner);
    frames();
    // Only the parent is hidden. The inner button's own flag is unchanged, so the touch has to be
    // stopped by looking at its ancestors.
    parent->setVisible(false);
    tap({300, 400});
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(inner->isVisibleInScene());
    parent->setVisible(true);
    tap({300, 400});
    EXPECT_EQ(activations, 2);

    inner->setEnabled(false);
    tap({300, 400});
    EXPECT_EQ(activations, 2) << "a disabled sprite does not activate";
}

TEST_F(widgets, ResponseScaleShrinksTheHitAreaAboutTheCentre) {
    button->setResponseScale(0.5f); // 50 x 30 around the centre: x 275..325, y 385..415
    struct Case {
        Vec2 point;
        bool hits;
    };
    // The hits include points one unit inside two corners of the reduced area. The misses all lie
    // within the full 100 x 60 button, so they would activate it if the response scale were
    // ignored.
    const std::vector<Case> cases = {
        {{300, 400}, true},  {{276, 386}, true},  {{324, 414}, true},
        {{260, 400}, false}, {{300, 375}, false}, {{340, 420}, false},
    };
    for (const Case& c : cases) {
        const int before = activations;
        tap(c.point);
        EXPECT_EQ(activations - before, c.hits ? 1 : 0) << c.point.x << "," << c.point.y;
    }
    // The full size about the centre: 300 - 50 = 250 and 400 - 30 = 370.
    EXPECT_EQ(button->rect(), eng::Rect(250, 370, 100, 60)) << "rect() ignores the response scale";
}

TEST_F(widgets, CreationRules) {
    // A bare "#" and the single letter give no sprite at all, while a well-formed name whose frame
    // does not exist gives an empty but enabled sprite.
    EXPECT_EQ(MySprite::create("#", nullptr), nullptr);
    EXPECT_EQ(MySprite::create("a", nullptr), nullptr);
    MySprite* missing = MySprite::create("#nothing.png", [this](MySprite*) { ++activations; });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(missing->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(missing->isEnabled());
    // An empty sprite has no area, not even its own position.
    missing->setPosition(600, 900);
    scene->addChild(missing);
    frames();
    // Taps exactly on the sprite's position, which a hit test that counted the edges of an empty
    // area would accept.
    tap({600, 900});
    EXPECT_EQ(activations, 0);
}
