// Toolkit sprites and the flash: frame-or-file names, failure naming, the mirrored pair, the fade steps.
#include "SceneTestSupport.h"

#include "guilib/Classes/gui/kzuFlash.h"
#include "guilib/Classes/gui/kzuParticle.h"
#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/actions/InstantActions.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
using toolkit_scene = gametest::SceneFixture;
}

TEST_F(toolkit_scene, SpritesComeFromFramesThenFilesAndNameTheirSource) {
    addFrame("shared.png", 10, 12);
    writePicture("shared.png", 30, 30); // a file of the same name loses to the frame
    // Has no frame of that name, so it can only be found by falling back to the file.
    writePicture("img/only_file.png", 7, 5);
    struct Case {
        std::string name;
        eng::Size size;
        std::string nodeName;
    };
    // A name that leads nowhere still yields a sprite and a frame, both of zero size, and the
    // sprite's empty name is what tells the failure apart.
    const std::vector<Case> cases = {
        {"shared.png", {10, 12}, "shared.png"},
        {"img/only_file.png", {7, 5}, "img/only_file.png"},
        {"img/missing.png", {0, 0}, ""},
        {"#shared.png", {0, 0}, ""}, // "#" is not special here
        {"", {0, 0}, ""},
    };
    for (const Case& c : cases) {
        eng::Sprite* sprite = kzu_CreateSprite(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->getContentSize(), c.size) << c.name;
        EXPECT_EQ(sprite->getName(), c.nodeName) << c.name;
        ASSERT_NE(kzu_GetSpriteFrame(c.name), nullptr) << c.name;
        EXPECT_EQ(kzu_GetSpriteFrame(c.name)->getOriginalSize(), c.size) << c.name;
    }
    // The empty frame is one shared object: two calls give the same pointer.
    EXPECT_EQ(kzu_EmptySpriteFrame(), kzu_EmptySpriteFrame());
}

TEST_F(toolkit_scene, FlipSpritePlacesPictureAndMirror) {
    addFrame("half.png", 40, 30);
    eng::Sprite* horizontal = kzu_CreateFlipSprite("half.png", true);
    // The picture and its mirror lie side by side, so the 40 wide half makes 80 while the height
    // stays 30.
    EXPECT_EQ(horizontal->getContentSize(), eng::Size(80, 30));
    ASSERT_EQ(horizontal->getChildrenCount(), 1u);
    eng::Node* container = horizontal->getChildren().front();
    auto* first = static_cast<eng::Sprite*>(container->getChildByTag(1));
    auto* second = static_cast<eng::Sprite*>(container->getChildByTag(2));
    ASSERT_TRUE(first && second);
    // Both halves stand at (40, 15), the middle of the 80 x 30 sprite. The first is held by its
    // right edge and fills x 0 to 40, the second by its left edge and fills 40 to 80, so they meet
    // without a gap.
    EXPECT_EQ(first->getAnchorPoint(), eng::Vec2(1, 0.5f));
    EXPECT_EQ(second->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(first->getPosition(), eng::Vec2(40, 15));
    EXPECT_EQ(second->getPosition(), eng::Vec2(40, 15));
    EXPECT_TRUE(second->isFlippedX());
    EXPECT_FALSE(first->isFlippedX());

    eng::Sprite* vertical = kzu_CreateFlipSprite("half.png", false);
    EXPECT_EQ(vertical->getContentSize(), eng::Size(40, 60));
    auto* lower = static_cast<eng::Sprite*>(vertical->getChildren().front()->getChildByTag(2));
    EXPECT_TRUE(lower->isFlippedY());
    // Held by its top edge, the mirrored half hangs downward from the point where it is placed.
    EXPECT_EQ(lower->getAnchorPoint(), eng::Vec2(0.5f, 1));
}

TEST_F(toolkit_scene, FlashFadesByItsStepThenRunsTheCallbackOnce) {
    eng::Scene* scene = eng::Scene::create();
    // The flash puts its layer into the running scene, so one has to be running first.
    runScene(scene);
    int calls = 0;
    kzu_DoFlash(20, eng::Call::create([&calls] { ++calls; }));
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<eng::ColorLayer*>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDrawOrder(), 9999);
    EXPECT_EQ(layer->getOpacity(), 255);
    std::vector<int> opacities;
    // Each frame takes the step of 20 off 255, which leaves 55 after ten. The flash ends once the
    // opacity is below twice the step, and 55 is not yet below 40.
    for (int frame = 1; frame <= 10; ++frame) {
        frames();
        opacities.push_back(layer->getOpacity());
    }
    EXPECT_EQ(opacities, (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55}));
    EXPECT_EQ(calls, 0);
    frames(); // the eleventh frame: 35 < 40
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // More frames after the end show that the finished flash does not fire its callback again.
    frames(5);
    EXPECT_EQ(calls, 1);

    // A callback may chain the next flash; that one runs its whole course.
    int chained = 0;
    // The second flash starts from inside the first one's callback, so the ending flash must not
    // tear down what its callback has just set up.
    kzu_DoFlash(60, eng::Call::create([&calls, &chained] {
                    ++calls;
                    kzu_DoFlash(60, eng::Call::create([&chained] { ++chained; }));
                }));
    frames(3); // 195, 135, then 75 < 120: the first callback
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(scene->getChildrenCount(), 1u) << "the chained flash shows";
    // This pointer was taken during the very first flash, so the check also expects the same layer
    // to be used again, back at full opacity.
    EXPECT_EQ(layer->getOpacity(), 255);
    frames(2);
    EXPECT_EQ(chained, 0);
    frames();
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // A step larger than the whole opacity wraps below zero (255 - 300 is 211 in a byte) and ends at once.
    kzu_DoFlash(300, eng::Call::create([&calls] { ++calls; }));
    frames();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Set back by hand, so a callback run by mistake below would show as 3.
    calls = 2;

    // Without a running scene the callback is kept, not run.
    eng::Stage::getInstance().end();
    frames();
    kzu_DoFlash(10, eng::Call::create([&calls] { ++calls; }));
    // With a step of 10 a flash would end on its 24th frame, at 15 < 20, so 40 frames are enough
    // to expose a callback that runs after all.
    frames(40);
    EXPECT_EQ(calls, 2);
}

TEST_F(toolkit_scene, RemoveTextureDropsTheTextureAndOptionallyItsFrame) {
    writePicture("img/t.png", 8, 8);
    for (bool alsoFrame : {false, true}) {
        // Loaded anew each round, because the round before removed it from the store.
        eng::Texture* texture = eng::TextureStore::getInstance().loadTexture("img/t.png");
        ASSERT_NE(texture, nullptr);
        // The frame goes by the texture's own file name, which lets one name remove both.
        eng::FrameAtlas::getInstance().addFrame(eng::AtlasFrame::createWithTexture(texture, {0, 0, 8, 8}),
                                                "img/t.png");
        kzu_RemoveTexture("img/t.png", alsoFrame);
        EXPECT_EQ(eng::TextureStore::getInstance().findTexture("img/t.png"), nullptr);
        // The frame must be gone exactly when alsoFrame is true. In the first round it stays in
        // the atlas although the store has dropped its texture.
        EXPECT_EQ(eng::FrameAtlas::getInstance().findFrameQuietly("img/t.png") == nullptr, alsoFrame);
    }
}

TEST_F(toolkit_scene, ParticlesGoOnTopOfTheirParent) {
    // The stream would not create the folder itself. Being a temporary, it closes at the end of
    // its statement, so the file is complete before it is loaded.
    std::filesystem::create_directories(resources.path() / "particle");
    std::ofstream(resources.path() / "particle/sparkle.plist")
        << "<plist><dict><key>duration</key><real>-1</real><key>maxParticles</key><integer>20</integer>"
           "</dict></plist>";
    eng::Node* parent = eng::Node::create();
    EXPECT_EQ(add_particle("particle/sparkle.plist", nullptr, {1, 2}, 1.0f), nullptr) << "no parent, none";
    eng::ParticleEmitter* particles = add_particle("particle/sparkle.plist", parent, {30, 40}, 0.5f);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getParent(), parent);
    // The high order keeps the particles above siblings with ordinary draw orders.
    EXPECT_EQ(particles->getDrawOrder(), 10000);
    EXPECT_EQ(particles->getPosition(), eng::Vec2(30, 40));
    EXPECT_FLOAT_EQ(particles->getScale(), 0.5f);
}
