// Scene bases, the background layer, the scene manager and the node helpers.
#include "SceneTestSupport.h"

#include "game/shell/BackgroundLayer.h"
#include "game/shell/BasicLayer.h"
#include "game/shell/BasicScene.h"
#include "game/shell/MySprite.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SpriteHelpers.h"

#include "guilib/Classes/gui/CSceneEx.h"

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

using eng::Vec2;

namespace {

// Records the background and foreground calls it hears.
class RecordingLayer : public BasicLayer {
public:
    // The layer keeps only a pointer to the log, so the log has to outlive every call made to the
    // layer. The name becomes the prefix of each entry, as in "top:bg".
    static RecordingLayer* create(std::vector<std::string>* log, std::string name) {
        auto* layer = eng::makeReleasedAtFrameEnd<RecordingLayer>();
        layer->m_log = log;
        layer->setName(std::move(name));
        return layer;
    }
    void applicationDidEnterBackground() override { m_log->push_back(getName() + ":bg"); }
    void applicationWillEnterForeground() override { m_log->push_back(getName() + ":fg"); }

private:
    std::vector<std::string>* m_log = nullptr;
};

class TestScene : public BasicScene {
public:
    static TestScene* create() { return eng::makeReleasedAtFrameEnd<TestScene>(); }
};

using scenes = gametest::SceneFixture;

} // namespace

TEST_F(scenes, BackgroundReachesNestedBasicLayersOnly) {
    std::vector<std::string> log;
    TestScene* scene = TestScene::create();
    RecordingLayer* top = RecordingLayer::create(&log, "top");
    RecordingLayer* nested = RecordingLayer::create(&log, "nested");
    RecordingLayer* deeper = RecordingLayer::create(&log, "deeper");
    // A plain node sits between the scene and underPlain. Forwarding goes from basic layer to
    // basic layer and stops at any other node, so underPlain must leave no entry in the log.
    eng::Node* plain = eng::Node::create();
    RecordingLayer* underPlain = RecordingLayer::create(&log, "underPlain");
    scene->addChild(top);
    top->addChild(nested);
    nested->addChild(deeper);
    scene->addChild(plain);
    plain->addChild(underPlain);
    runScene(scene);

    // The hooks are called directly on the scene, and the expected list fixes the order too: each
    // layer reports before the layers nested in it, and the whole background pass ends before the
    // foreground pass begins.
    scene->applicationDidEnterBackground();
    scene->applicationWillEnterForeground();
    EXPECT_EQ(log, (std::vector<std::string>{"top:bg", "nested:bg", "deeper:bg", "top:fg", "nested:fg",
                                             "deeper:fg"}));
}

TEST_F(scenes, BackKeyDoesNothingAtSceneLevel) {
    runScene(TestScene::create());
    eng::Scene* running = eng::Stage::getInstance().getScene();
    key(eng::KeyCode::Back);
    key(eng::KeyCode::Menu);
    // A scene change or an end of the stage requested by a key would only show after a frame, so
    // the checks wait for one.
    frames();
    EXPECT_EQ(eng::Stage::getInstance().getScene(), running);
    EXPECT_FALSE(eng::Stage::getInstance().isEnded());
}

TEST_F(scenes, BackgroundLayerIsMadeOnceAtMinusTwo) {
    BasicLayer* layer = BasicLayer::create();
    // The background layer is created by the first call and returned again by the second. One
    // child in total shows that the second call added nothing, and the draw order of -2 puts it
    // behind children with the usual order of 0.
    BackgroundLayer* first = layer->getBackgroundLayer();
    EXPECT_EQ(layer->getBackgroundLayer(), first);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(first->getDrawOrder(), -2);
    EXPECT_EQ(first->getParent(), layer);
}

TEST_F(scenes, SwallowingBackgroundHidesTouchesFromWhatLiesBelow) {
    addFrame("button.png", 100, 100);
    TestScene* scene = TestScene::create();
    int taps = 0;
    MySprite* below = MySprite::create("#button.png", [&taps](MySprite*) { ++taps; });
    // This test writes no sound file, so the sprite's default sound is switched off.
    below->setEndablePlayDefaultSound(false);
    below->setPosition(200, 200);
    scene->addChild(below, 0);
    BasicLayer* overlay = BasicLayer::create();
    // The overlay lies above the button, 10 against 0, but does not take touches merely by being
    // there: the first tap still reaches the button.
    scene->addChild(overlay, 10);
    runScene(scene);

    tap({200, 200});
    EXPECT_EQ(taps, 1);
    // From here until removeSwallowTouches the same tap ends at the overlay. The third tap then
    // shows that removal really restores the button, so the count goes 1, 1, 2.
    overlay->addSwallowTouches();
    tap({200, 200});
    EXPECT_EQ(taps, 1) << "the overlay takes every touch";
    overlay->removeSwallowTouches();
    tap({200, 200});
    EXPECT_EQ(taps, 2);
}

TEST_F(scenes, BackgroundPictureAndColour) {
    addFrame("bg_a.png", 50, 40);
    addFrame("bg_b.png", 30, 20);
    BackgroundLayer* background = BackgroundLayer::create();
    background->setBgSprite("#bg_a.png");
    eng::Sprite* sprite = background->getBgSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getDrawOrder(), -100);
    // A null node makes perVec2 measure against the screen, so the picture is expected at the
    // screen's centre.
    EXPECT_EQ(sprite->getPosition(), perVec2(0.5f, 0.5f, nullptr));
    EXPECT_EQ(sprite->getContentSize(), eng::Size(50, 40));

    background->setBgSprite("bg_b.png"); // exact frame name
    // Changing the picture reuses the sprite, so the pointer fetched above stays valid for the
    // rest of the test.
    EXPECT_EQ(background->getBgSprite(), sprite);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(30, 20));
    background->setBgSprite("no_such_picture.png");
    EXPECT_EQ(sprite->getContentSize(), eng::Size(30, 20)) << "unknown names leave the picture";
    writePicture("img/bg/large.png", 200, 100);
    background->setBgSprite("img/bg/large.png"); // a file: its texture, cut to the current size
    EXPECT_EQ(sprite->getContentSize(), eng::Size(30, 20));
    EXPECT_EQ(sprite->getPictureRect(), eng::Rect(0, 0, 30, 20));
    ASSERT_NE(sprite->getTexture(), nullptr);
    // The texture is the full 200 pixels wide although only 30 x 20 of it is shown, which proves
    // that the file was loaded and not the old frame kept.
    EXPECT_EQ(sprite->getTexture()->getPixelWidth(), 200);

    background->setBgSpriteScale(2.0f);
    EXPECT_EQ(sprite->getScale(), 2.0f);

    // The second colour must update the existing colour layer. A second layer would raise the
    // child count at the end above 2, which stands for the sprite and one colour layer. The colour
    // layer's order of -101 keeps it behind the picture at -100.
    background->setRgba({10, 20, 30, 40});
    background->setRgba({50, 60, 70, 80});
    ASSERT_NE(background->getColorLayer(), nullptr);
    EXPECT_EQ(background->getColorLayer()->getDrawOrder(), -101);
    EXPECT_EQ(background->getColorLayer()->getColor(), (eng::Rgb{50, 60, 70}));
    EXPECT_EQ(background->getColorLayer()->getOpacity(), 80);
    EXPECT_EQ(background->getChildrenCount(), 2u);
}

TEST_F(scenes, RelativePositionsAndSpriteNames) {
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    // Without a node the two helpers differ: perVec2 falls back to the screen size, while
    // perVec2Center gives the origin.
    EXPECT_EQ(perVec2(0.5f, 0.5f, static_cast<eng::Node*>(nullptr)), Vec2(win.width / 2, win.height / 2));
    EXPECT_EQ(perVec2Center(nullptr), Vec2(0, 0));
    eng::RefPtr<eng::Node> node = eng::Node::create();
    node->setContentSize({200, 100});
    node->setAnchorPoint({0.5f, 0.5f}); // the anchor does not matter
    // Each factor multiplies its own side: 0.25 of 200 is 50 and 0.8 of 100 is 80. Factors above 1
    // are not clamped, so 2.0 of a height of 10 gives 20.
    EXPECT_EQ(perVec2(0.25f, 0.8f, node.get()), Vec2(50, 80));
    EXPECT_EQ(perVec2Center(node.get()), Vec2(100, 50));
    EXPECT_EQ(perVec2(0.5f, 2.0f, eng::Size(10, 10)), Vec2(5, 20));

    addFrame("star.png", 12, 14);
    writePicture("img/pic.png", 8, 6);
    struct Case {
        std::string name;
        eng::Size size;
    };
    // A leading "#" asks for a cached frame, and other names are tried as files. A name that finds
    // nothing still yields a sprite, of size zero, so callers get no null to handle.
    for (const Case& c : std::vector<Case>{{"", {0, 0}},
                                           {"#", {0, 0}},
                                           {"x", {0, 0}},
                                           {"#star.png", {12, 14}},
                                           {"#missing.png", {0, 0}},
                                           {"img/pic.png", {8, 6}},
                                           {"img/missing.png", {0, 0}}}) {
        eng::Sprite* sprite = createSp(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->getContentSize(), c.size) << '"' << c.name << '"';
    }
}

namespace {

// Counts what reaches the scene-wide and the bottom touch hooks.
class HookScene : public CSceneEx {
public:
    static HookScene* create() { return eng::makeReleasedAtFrameEnd<HookScene>(); }
    // Runs before the bottom hook. What it returns decides whether the touch goes on to
    // top_touchBegin, so a test steers the route by setting claimAtScene.
    bool TouchBegin(eng::Touch*, eng::Event*) override {
        ++sceneTouches;
        return claimAtScene;
    }
    bool top_touchBegin(eng::Touch*, eng::Event*) override {
        ++bottomTouches;
        return true;
    }
    void onkeyBack() override { ++backs; }
    void onKeyMenu() override { ++menus; }
    int sceneTouches = 0, bottomTouches = 0, backs = 0, menus = 0;
    bool claimAtScene = false;
};

} // namespace

TEST_F(scenes, SceneBaseHooksAndColourLayer) {
    // The flag is static and is read while a scene is being created. It is switched off again
    // right after this scene, so the later HookScene::create() gets no colour layer.
    CSceneEx::setEnableBgColor(true);
    HookScene* scene = HookScene::create();
    CSceneEx::setEnableBgColor(false);
    ASSERT_NE(scene->getBgColorLayer(), nullptr);
    EXPECT_EQ(scene->getBgColorLayer()->getDrawOrder(), -2);
    EXPECT_EQ(scene->getBgColorLayer()->getRgba(), (eng::Rgba{255, 255, 255, 255}));
    // Only the colour is taken over: the 40 passed as opacity is ignored and the layer stays at
    // 255.
    scene->setSceneBgColor({10, 20, 30, 40});
    EXPECT_EQ(scene->getBgColorLayer()->getRgba(), (eng::Rgba{10, 20, 30, 255})) << "the opacity stays";
    scene->removeBgColor();
    EXPECT_EQ(scene->getBgColorLayer(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(HookScene::create()->getBgColorLayer(), nullptr);

    scene->setTouchEnabled(true);
    scene->setBottomTouchEnabled(true);
    runScene(scene);
    tap({100, 100});
    EXPECT_EQ(scene->sceneTouches, 1);
    EXPECT_EQ(scene->bottomTouches, 1) << "the scene hook declined, so the bottom one gets it";
    scene->claimAtScene = true;
    tap({100, 100});
    EXPECT_EQ(scene->sceneTouches, 2);
    EXPECT_EQ(scene->bottomTouches, 1);

    // No frame is run after the keys, because the hooks are called as soon as a key is injected.
    // The A key must change neither counter.
    key(eng::KeyCode::Back);
    key(eng::KeyCode::Menu);
    key(eng::KeyCode::A);
    EXPECT_EQ(scene->backs, 1);
    EXPECT_EQ(scene->menus, 1);
}
