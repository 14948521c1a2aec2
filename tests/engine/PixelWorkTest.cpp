// The renderer's pixel work: the pixel counter behind the frame budgets, and the savings (nearest
// sampling for pixel-exact quads, blending off for opaque ones), which must leave every pixel as it was.
#include "tests/engine/HeadlessScene.h"

#include "engine/node/ScissorClip.h"
#include "engine/node/StencilClip.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/PixelCounter.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

#include <cstring>
#include <string>
#include <vector>

using namespace eng;

namespace {

// The savings tests draw one scene twice and compare the raw bytes. Equal pictures alone would
// also pass if no saving had been applied, so the tests check the counts of savings used as well.
class pixels : public HeadlessScene {
protected:
    // A picture whose every texel differs from its neighbours, alpha included, so any change of
    // sampling shows.
    static Texture* noiseTexture(int w, int h, bool opaque = false) {
        Texture* texture = Texture::create();
        texture->initFromImage(picture(w, h, [opaque](int x, int y) {
            // Mixes x, y and their product and wraps at 256: (1, 0) gives 73, (0, 1) gives 151 and
            // (1, 1) gives 231. Without the opaque flag alpha stays between 96 and 223, so no
            // texel is fully opaque or fully clear.
            const auto v = static_cast<uint8_t>((x * 73 + y * 151 + x * y * 7) & 0xff);
            return Rgba{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v ^ 0x5a),
                        opaque ? uint8_t{255} : static_cast<uint8_t>(96 + (v & 0x7f))};
        }));
        return texture;
    }
    // Makes a copy, so the first frame can still be compared after the second has been drawn.
    static std::vector<uint8_t> bytes(const Image* image) {
        return {image->getData(), image->getData() + image->getDataLen()};
    }
    // The frame drawn with the savings on, then with them off; the savings used the first time.
    struct Both {
        std::vector<uint8_t> saved, plain;
        Renderer::SavingsUsed used;
    };
    // Leaves the default savings switched on again, whatever was set before.
    Both drawBothWays() {
        renderer->setPixelSavings({});
        Both both;
        both.saved = bytes(frame());
        // Must be read before the next frame is drawn, since it describes only the last one.
        both.used = renderer->getSavingsUsedLastFrame();
        renderer->setPixelSavings(PixelSavings::none());
        both.plain = bytes(frame());
        renderer->setPixelSavings({});
        return both;
    }
};

} // namespace

TEST_F(pixels, PixelExactSpritesSampleNearestAndLookTheSame) {
    struct Case {
        const char* name;
        Vec2 position;
        float rotation;
        float scale;
        bool flipped;
        // A frame of the sheet stored turned a quarter (as sheet packers do).
        bool rotatedFrame;
        bool exact;
    };
    // Both sides of the 20 x 12 picture are even, so centred on a whole position its edges fall on
    // whole pixels, also after a quarter turn. Half and quarter positions, other scales and 30
    // degrees put texels between pixels and need linear sampling.
    const Case cases[] = {
        {"whole pixels", {40, 50}, 0, 1, false, false, true},
        {"flipped", {40, 50}, 0, 1, true, false, true},
        {"quarter turn", {40, 50}, 90, 1, false, false, true},
        {"half turn", {40, 50}, 180, 1, true, false, true},
        {"three quarters", {40, 50}, 270, 1, false, false, true},
        {"turned frame", {40, 50}, 0, 1, false, true, true},
        {"turned frame, turned back", {40, 50}, 90, 1, true, true, true},
        {"half pixel", {40.5f, 50}, 0, 1, false, false, false},
        {"quarter pixel", {40, 50.25f}, 0, 1, false, false, false},
        {"scaled", {40, 50}, 0, 2, false, false, false},
        {"shrunk", {40, 50}, 0, 0.5f, false, false, false},
        {"other angle", {40, 50}, 30, 1, false, false, false},
    };
    // Held here because each case clears the scene and draws frames, while the later cases still
    // need the sheet.
    RefPtr<Texture> sheet = noiseTexture(48, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->clearChildren();
        // A 20 x 12 picture at (5, 7) of the sheet; a turned frame stores it 12 wide and 20 high.
        const Rect region(5, 7, 20, 12);
        Sprite* sprite = Sprite::createWithSpriteFrame(
            AtlasFrame::createWithTexture(sheet.get(), region, c.rotatedFrame, {0, 0}, {20, 12}));
        sprite->setPosition(c.position);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setFlippedX(c.flipped);
        scene->addChild(sprite);
        const Both both = drawBothWays();
        // The scene holds a single sprite, so the count is 1 or 0.
        EXPECT_EQ(both.used.nearest, c.exact ? 1u : 0u);
        EXPECT_EQ(both.used.plain, 1u) << "an untinted sprite draws with the texture alone";
        EXPECT_TRUE(both.saved == both.plain) << "the saving changed the picture";
    }
}

TEST_F(pixels, OneInexactSpriteKeepsItsBatchLinearAndWhole) {
    RefPtr<Texture> shared = noiseTexture(16, 16);
    // The shared texture lets all three go into one batch. Only the middle sprite is off the pixel
    // grid, by half a pixel, yet it decides the sampling for its neighbours too.
    for (const Vec2& p : {Vec2{20, 20}, Vec2{60.5f, 20}, Vec2{100, 20}}) {
        Sprite* sprite = Sprite::createWithTexture(shared.get());
        sprite->setPosition(p);
        scene->addChild(sprite);
    }
    const Both both = drawBothWays();
    EXPECT_EQ(renderer->getDrawCallsLastFrame(), 1u);
    EXPECT_EQ(both.used.nearest, 0u);
    EXPECT_TRUE(both.saved == both.plain);
}

TEST_F(pixels, OpacityIsFoundOnceWhenThePictureComesIn) {
    struct Case {
        const char* name;
        uint8_t lastAlpha;
        bool premultipliedInput;
        bool opaque;
    };
    const Case cases[] = {
        {"every pixel opaque", 255, false, true},     {"one pixel nearly opaque", 254, false, false},
        {"one pixel clear", 0, false, false},         {"premultiplied, opaque", 255, true, true},
        {"premultiplied, one clear", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba(8 * 8 * 4, 200);
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 255;
        }
        // The last byte is the alpha of the last pixel, so a scan that stopped early would miss
        // it. Even 254 must count as not opaque.
        rgba.back() = c.lastAlpha;
        Image image;
        image.initFromPixels(rgba.data(), 8, 8, c.premultipliedInput);
        Texture texture;
        ASSERT_TRUE(texture.initFromImage(&image));
        EXPECT_EQ(texture.isOpaque(), c.opaque);
    }
    // A render target starts without a picture to scan, so it must not claim to be opaque.
    Texture target;
    ASSERT_TRUE(target.initAsRenderTarget(8, 8));
    EXPECT_FALSE(target.isOpaque());
}

TEST_F(pixels, OpaqueQuadsDrawWithoutBlendingAndLookTheSame) {
    struct Case {
        const char* name;
        bool opaquePicture;
        uint8_t opacity;
        bool unblended;
    };
    // Blending can be left out only when both the picture and the node's opacity are full; half
    // fading an opaque picture needs it again. The tint does not matter, as it changes colour but
    // not alpha.
    const Case cases[] = {
        {"opaque picture", true, 255, true},
        {"opaque picture, half faded", true, 128, false},
        {"picture with alpha", false, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->clearChildren();
        // Something beneath that blending would have to mix with.
        Sprite* beneath = Sprite::createWithTexture(noiseTexture(128, 128));
        beneath->setAnchorPoint({0, 0});
        // The slight scale keeps the backdrop off the pixel grid, like the tilted sprite above it,
        // so neither qualifies for nearest sampling here.
        beneath->setScale(1.001f);
        scene->addChild(beneath);
        Sprite* sprite = Sprite::createWithTexture(noiseTexture(30, 30, c.opaquePicture));
        sprite->setPosition(50.3f, 60.6f);
        sprite->setRotation(10);
        sprite->setColor({200, 120, 255});
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        const Both both = drawBothWays();
        // The backdrop has alpha in its texels and is always blended, so only the upper sprite can
        // raise this count.
        EXPECT_EQ(both.used.unblended, c.unblended ? 1u : 0u);
        EXPECT_TRUE(both.saved == both.plain);
    }
    // A colour layer of full alpha hides what is beneath it too.
    scene->clearChildren();
    scene->addChild(Sprite::createWithTexture(noiseTexture(40, 40)));
    scene->addChild(ColorLayer::create({10, 200, 30, 255}, 50, 50));
    const Both layer = drawBothWays();
    EXPECT_EQ(layer.used.unblended, 1u);
    EXPECT_TRUE(layer.saved == layer.plain);
}

TEST_F(pixels, CounterAddsAreaAfterClippingPerKindAndNode) {
    PixelCounter counter;
    renderer->setPixelCounter(&counter);
    // With the anchor at the corner, position and size give the covered rectangle directly.
    // Passing no parent returns a loose sprite, as needed for the stencil and the stamp.
    auto add = [&](Node* parent, const char* name, int w, int h, const Vec2& position) {
        Sprite* sprite = Sprite::createWithTexture(noiseTexture(w, h));
        sprite->setName(name);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(position);
        if (parent != nullptr) {
            parent->addChild(sprite);
        }
        return sprite;
    };
    add(scene, "inside", 20, 10, {4, 4});                    // 200
    add(scene, "off the edge", 40, 40, {108, -10});          // 20 x 30 on screen = 600
    add(scene, "turned", 10, 10, {60, 60})->setRotation(45); // 100, turned or not
    ScissorClip* scissor = ScissorClip::create(Rect(0, 0, 10, 10));
    scissor->setPosition(30, 30);
    scene->addChild(scissor);
    add(scissor, "scissored", 30, 30, {-5, -5});                                        // 10 x 10 of it = 100
    StencilClip* clip = StencilClip::create(add(nullptr, "stencil", 10, 10, {80, 80})); // 100
    scene->addChild(clip);
    add(clip, "stenciled", 20, 20, {80, 80}); // 400: stencils do not reduce the count
    RenderTexture* texture = RenderTexture::create(16, 16);
    texture->setPosition(100, 100);
    texture->setName("texture");
    scene->addChild(texture); // 256 on screen
    // Drawn during the update: counts with the next frame.
    Sprite* stamp = add(nullptr, "stamp", 8, 8, {0, 0});
    // Drawn outside a frame, this work has to be kept until the next frame is counted, which is
    // why one frame below reports 64 offscreen pixels.
    texture->begin();
    texture->drawNode(stamp); // 64 offscreen
    texture->end();

    frame();
    ASSERT_EQ(counter.frames(), 1);
    // Screen, offscreen and stencil work are kept apart: the 1656 screen pixels contain neither
    // the 64 of the stamp nor the 100 of the stencil.
    EXPECT_NEAR(counter.total().screen, 200 + 600 + 100 + 100 + 400 + 256, 0.01);
    EXPECT_NEAR(counter.total().offscreen, 64, 0.01);
    EXPECT_NEAR(counter.total().stencil, 100, 0.01);
    EXPECT_NEAR(counter.overdraw(), 1656.0 / (kWidth * kHeight), 1e-6);

    // Returns the first contributor whose path contains the fragment. The quotes are part of the
    // search, so "stencil" does not match the sprite named "stenciled". If none matches, the test
    // fails but goes on with zero work.
    auto workOf = [&](const std::string& fragment) {
        for (const PixelCounter::Contributor& c : counter.contributors()) {
            if (c.node.find(fragment) != std::string::npos) {
                return c.pixels;
            }
        }
        ADD_FAILURE() << "no node like " << fragment;
        return PixelCounter::Work{};
    };
    EXPECT_NEAR(workOf("\"off the edge\"").screen, 600, 0.01);
    EXPECT_NEAR(workOf("\"turned\"").screen, 100, 0.01);
    EXPECT_NEAR(workOf("\"scissored\"").screen, 100, 0.01);
    EXPECT_NEAR(workOf("\"stencil\"").stencil, 100, 0.01);
    EXPECT_NEAR(workOf("Sprite \"stamp\"").offscreen, 64, 0.01);
    // The render texture's own sprite draws inside its draw: the work is the render texture's.
    const PixelCounter::Work shown = workOf("RenderTexture \"texture\" 16x16");
    EXPECT_NEAR(shown.screen, 256, 0.01);
    // The largest share comes first: 600 pixels against 400 for the stenciled sprite.
    EXPECT_EQ(counter.contributors().front().node, "Scene > Sprite \"off the edge\"");

    // A second frame without the stamp: the means per frame follow.
    frame();
    EXPECT_EQ(counter.frames(), 2);
    // The stamp's 64 pixels belong to the first frame only, so the mean over two frames is 32. The
    // screen work was the same in both and its mean stays put.
    EXPECT_NEAR(counter.perFramePixels().offscreen, 32.0 / (kWidth * kHeight), 1e-9);
    EXPECT_NEAR(counter.overdraw(), 1656.0 / (kWidth * kHeight), 1e-6);
    counter.reset();
    // The renderer holds a pointer to a local counter, so it is detached before the counter goes
    // away. The frame drawn afterwards must leave the count at 0.
    renderer->setPixelCounter(nullptr);
    frame();
    EXPECT_EQ(counter.frames(), 0);
}

TEST_F(pixels, ClipOverAStencilMarkedEmptySkipsItAndLooksTheSame) {
    // A mask never painted: under the threshold everywhere, so nothing passes a plain clip and all
    // passes an inverted one.
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        scene->clearChildren();
        scene->addChild(Sprite::createWithTexture(noiseTexture(128, 128)));
        RenderTexture* mask = RenderTexture::create(64, 64);
        mask->setPosition(40, 50);
        StencilClip* clip = StencilClip::create(mask);
        clip->setInverted(inverted);
        // An unpainted mask has alpha 0, which is below this cutoff everywhere.
        clip->setMaskAlphaCutoff(0.1f);
        Sprite* content = Sprite::createWithTexture(noiseTexture(90, 70));
        content->setPosition(50, 60);
        clip->addChild(content);
        scene->addChild(clip);

        PixelCounter through;
        renderer->setPixelCounter(&through);
        const std::vector<uint8_t> stenciled = bytes(frame());
        // The mark is set by hand and must be true of the mask; the renderer then skips the
        // stencil pass altogether, as the count of 0 below shows.
        clip->setStencilEmpty(true);
        PixelCounter skipped;
        renderer->setPixelCounter(&skipped);
        const std::vector<uint8_t> marked = bytes(frame());
        renderer->setPixelCounter(nullptr);

        EXPECT_TRUE(marked == stenciled);
        EXPECT_GT(through.total().stencil, 0.0);
        EXPECT_EQ(skipped.total().stencil, 0.0);
        // The content is drawn only when it shows.
        EXPECT_NEAR(skipped.total().screen, through.total().screen - (inverted ? 0.0 : 90.0 * 70.0), 0.01);
    }
}
