// What lies beneath the photo screen drawn once into a picture: the screen looks the same to the bit,
// fewer pixels are shaded, what is drawn above stays live, and everything comes back as it was.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/levels/LevelOneLayer.h"
#include "game/screens/CameraLayer.h"
#include "game/screens/StillBeneath.h"

#include "engine/events/KeyCode.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/PixelCounter.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A see-through gradient, so blending order shows in every channel.
eng::Sprite* gradientSprite(int width, int height, uint8_t blue) {
    // Four bytes a pixel, row after row. The cast comes before the multiplication so that the
    // whole product is computed in size_t.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Red rises with x and green with y, so no two corners look alike. At width 768 the
            // last column gets 767 * 255 / 768 = 254, which still fits the byte.
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = blue;
            // Alpha runs from 80 to 249, so no pixel is fully opaque or fully clear and each thing
            // drawn beneath still shows through.
            p[3] = static_cast<uint8_t>(80 + (x + y) % 170);
        }
    }
    eng::Image image;
    image.initFromPixels(pixels.data(), width, height, false);
    auto texture = eng::RefPtr<eng::Texture>::adopt(new eng::Texture());
    texture->initFromImage(&image);
    return eng::Sprite::createWithTexture(texture.get());
}

class StillBeneathFixture : public gametest::LevelFixture {
protected:
    // Steps by zero seconds: the frame is drawn anew but no time passes, so two pictures can
    // differ only by what the test changed between them.
    eng::RefPtr<eng::Image> drawn() {
        eng::Stage::getInstance().step(0.0f);
        return context->readPixels();
    }
    // The lengths are compared first, which keeps memcmp from reading past the shorter picture.
    // There is no tolerance: one differing byte fails.
    static bool samePixels(const eng::Image* a, const eng::Image* b) {
        return a->getDataLen() == b->getDataLen() &&
               std::memcmp(a->getData(), b->getData(), a->getDataLen()) == 0;
    }
    // Pictures among the node's own children.
    static std::size_t pictures(const eng::Node* node) {
        std::size_t n = 0;
        for (const eng::Node* child : node->getChildren()) {
            n += dynamic_cast<const eng::RenderTexture*>(child) ? 1 : 0;
        }
        return n;
    }
    // The counter lives on this stack frame, so the renderer must let go of it before the return
    // or it would keep a dangling pointer.
    double overdraw() {
        eng::PixelCounter counter;
        renderer->setPixelCounter(&counter);
        frames();
        renderer->setPixelCounter(nullptr);
        return counter.perFramePixels().screen;
    }
};
using stillbeneath = StillBeneathFixture;

// One arrangement of the same screen. The rows vary how deep the layer and its dim are nested and
// where the layer stands.
struct Layout {
    const char* name;
    bool layerInALevel;  // else straight in the scene
    bool dimInABackdrop; // else straight in the layer
    eng::Vec2 layerAt;
};

TEST_F(stillbeneath, TheScreenLooksTheSameToTheBitAndComesBackAsItWas) {
    const Layout layouts[] = {
        {"layer in the scene, dim in the layer", false, false, {0, 0}},
        {"layer in a level, dim in a backdrop", true, true, {0, 0}},
        {"layer moved off the origin", true, true, {12, -7}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        eng::Scene* scene = eng::Scene::create();
        eng::Sprite* floor = gradientSprite(768, 1280, 30);
        floor->setPosition(384, 640);
        scene->addChild(floor, -1);
        eng::Node* parent = scene;
        eng::Sprite* aboveInLevel = nullptr;
        // In a level, the layer's siblings are the hand at order 0, below it, and this extra
        // sprite at order 400, above the layer's 300.
        if (layout.layerInALevel) {
            parent = eng::Node::create();
            scene->addChild(parent, 1);
            aboveInLevel = gradientSprite(90, 70, 220);
            aboveInLevel->setPosition(300, 900);
            parent->addChild(aboveInLevel, 400);
        }
        eng::Sprite* hand = gradientSprite(400, 500, 120);
        hand->setPosition(350, 600);
        parent->addChild(hand, 0);
        // Hidden before the still is taken. Giving back has to restore the earlier state, not
        // simply show every sibling.
        eng::Sprite* alreadyHidden = gradientSprite(50, 50, 10);
        alreadyHidden->setVisible(false);
        parent->addChild(alreadyHidden, 1);
        // Drawn after the level: stays live over the screen.
        eng::Sprite* aboveInScene = gradientSprite(60, 60, 250);
        aboveInScene->setPosition(100, 100);
        scene->addChild(aboveInScene, 500);

        eng::Node* layer = eng::Node::create();
        layer->setPosition(layout.layerAt);
        parent->addChild(layer, 300);
        eng::Node* dimParent = layer;
        if (layout.dimInABackdrop) {
            dimParent = eng::Node::create();
            layer->addChild(dimParent, -2);
        }
        eng::ColorLayer* dim = eng::ColorLayer::create(eng::Rgba(0, 0, 0, 200));
        // Undoes the layer's offset: with the layer at (12, -7) the dim goes to (-12, 7), so it
        // covers the same area in every layout. The frame is not corrected and moves with the
        // layer.
        dim->setPosition(-layout.layerAt);
        dimParent->addChild(dim);
        eng::Sprite* frame = gradientSprite(500, 700, 60);
        frame->setPosition(384, 640);
        layer->addChild(frame, 3);
        runScene(scene);
        frames(2);

        // The reference picture and pixel count must be read before take, while everything beneath
        // is still drawn live.
        const eng::RefPtr<eng::Image> live = drawn();
        const double liveOverdraw = overdraw();
        StillBeneath still;
        ASSERT_TRUE(still.take(*layer, *dim, -1));
        EXPECT_TRUE(samePixels(live.get(), drawn().get()));
        // The originals are hidden because the picture now stands for them. The floor hangs in the
        // scene itself, so in the level layouts the hiding has to reach beyond the layer's own
        // siblings.
        EXPECT_FALSE(hand->isVisible());
        EXPECT_FALSE(floor->isVisible());
        EXPECT_FALSE(dim->isVisible());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(aboveInScene->isVisible());
        // The floor, the hand and the dim become one copy.
        EXPECT_LT(overdraw(), liveOverdraw - 0.9);

        // What is drawn above the layer is not frozen in the picture.
        aboveInScene->setPosition(140, 180);
        // Null in the first layout, which has no level node.
        if (aboveInLevel) {
            aboveInLevel->setPosition(500, 300);
        }
        // Captured while the picture is still in use but after the sprites moved. Had either been
        // baked into the picture, its old place would show here and differ from the live drawing
        // after giveBack.
        const eng::RefPtr<eng::Image> withStill = drawn();
        still.giveBack();
        EXPECT_TRUE(samePixels(drawn().get(), withStill.get()));
        EXPECT_TRUE(hand->isVisible());
        EXPECT_TRUE(floor->isVisible());
        EXPECT_TRUE(dim->isVisible());
        EXPECT_FALSE(alreadyHidden->isVisible());
        EXPECT_EQ(pictures(layer), 0u);
    }
}

// The layer is never added to the scene, so take has nothing beneath it to draw. The RefPtr keeps
// the layer alive, as no parent does.
TEST_F(stillbeneath, NothingChangesForALayerOutsideTheRunningScene) {
    eng::Scene* scene = eng::Scene::create();
    runScene(scene);
    frames();
    eng::RefPtr<eng::Node> layer = eng::Node::create();
    eng::ColorLayer* dim = eng::ColorLayer::create(eng::Rgba(0, 0, 0, 200));
    layer->addChild(dim);
    StillBeneath still;
    EXPECT_FALSE(still.take(*layer, *dim, -1));
    // A refused take must leave no trace: not marked as taken, the dim still shown, and no picture
    // added beside it as a second child.
    EXPECT_FALSE(still.isTaken());
    EXPECT_TRUE(dim->isVisible());
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(stillbeneath, ThePhotoScreenShowsTheLevelAsOnePictureUntilItCloses) {
    writeSheet("img/finishLayer.plist",
               {{"tankuang_2.png", 300, 200}, {"paizhao_3.png", 100, 60}, {"paizhao_4.png", 100, 60}});
    LevelOneLayer* level = startLevelOne();
    ASSERT_NE(level, nullptr);
    frames(2);
    const Hand* hand = level->getHand();
    ASSERT_NE(hand, nullptr);
    // Checked beforehand, since a hand that was hidden from the start would make the later check
    // pass for nothing.
    ASSERT_TRUE(hand->isVisible());

    CameraLayer* camera = CameraLayer::create(level);
    level->addChild(camera, 300, "cameraLayer");
    frames();
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(pictures(camera), 1u);

    // The Back key closes the photo screen, and the level must get its hand back without the test
    // calling giveBack itself.
    key(eng::KeyCode::Back);
    frames();
    EXPECT_EQ(level->getChildByName("cameraLayer"), nullptr);
    EXPECT_TRUE(hand->isVisible());
}

} // namespace
