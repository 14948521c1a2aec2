// Pixel tests of the renderer, drawn headless (EGL surfaceless) and read back.
#include "engine/base/Log.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace eng;

namespace {

constexpr int kFrame = 64;

// Colour channels within `tolerance` of the expected ones.
::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 3) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                      actual.a - expected.a};
    for (int v : d) {
        if (std::abs(v) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
                   << int(actual.a) << ") want (" << int(expected.r) << "," << int(expected.g) << ","
                   << int(expected.b) << "," << int(expected.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A solid picture, straight alpha.
Image* solidImage(int w, int h, const Color4B& c) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        pixels[i * 4 + 0] = c.r;
        pixels[i * 4 + 1] = c.g;
        pixels[i * 4 + 2] = c.b;
        pixels[i * 4 + 3] = c.a;
    }
    Image* image = Image::create();
    image->initWithRawData(pixels.data(), w, h, false);
    return image;
}

Texture2D* solidTexture(int w, int h, const Color4B& c) {
    Texture2D* texture = Texture2D::create();
    texture->initWithImage(solidImage(w, h, c));
    return texture;
}

// Named after the area so ctest lists the cases as engine.render.*.
class render : public ::testing::Test {
protected:
    void SetUp() override {
        context = HeadlessContext::create(kFrame, kFrame);
        ASSERT_NE(context, nullptr) << "no headless GL context";
        renderer = std::make_unique<Renderer>(*context);
        Director& director = Director::getInstance();
        director.setFrameSize({kFrame, kFrame});
        director.setDesignResolutionSize(kFrame, kFrame, ResolutionPolicy::FixedHeight);
        director.setRenderer(renderer.get());
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override {
        Director::destroyInstance();
        renderer.reset();
        context.reset();
    }
    // Runs one frame and reads it back.
    Image* frame() {
        Director::getInstance().step(0.0f);
        return context->readPixels();
    }
    // Pixel at design coordinates (x, y), y up.
    static Color4B at(const Image* image, int x, int y) {
        return image->getPixel(x, image->getHeight() - 1 - y);
    }

    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Renderer> renderer;
    Scene* scene = nullptr;
};

} // namespace

TEST_F(render, SpriteFollowsAnchorRotationScaleAndOpacity) {
    struct Case {
        Vec2 anchor;
        float rotation;
        float scale;
        uint8_t opacity;
        Vec2 inside;  // design point that must be covered
        Vec2 outside; // one that must not
    };
    // An 8 x 4 picture at (32, 32).
    const Case cases[] = {
        // Clockwise 90 about the bottom-left: width runs down, height runs right -> x 32..40, y 16..32.
        {{0, 0}, 90, 2, 128, {36, 20}, {36, 36}},
        // Centre anchor, no turn, scale 2: x 24..40, y 28..36.
        {{0.5f, 0.5f}, 0, 2, 255, {25, 29}, {42, 32}},
        // Top-right anchor, turned 180: the picture lies up and right of the anchor, x 32..40, y 32..36.
        {{1, 1}, 180, 1, 64, {39, 35}, {31, 31}},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 4, {255, 0, 0, 255}));
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(32, 32);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scale);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        const Image* image = frame();
        SCOPED_TRACE(c.rotation);
        EXPECT_TRUE(near(at(image, int(c.inside.x), int(c.inside.y)), {c.opacity, 0, 0, 255}));
        EXPECT_TRUE(near(at(image, int(c.outside.x), int(c.outside.y)), {0, 0, 0, 255}));
    }
}

TEST_F(render, SpritesSharingTextureAreBatched) {
    const RefPtr<Texture2D> shared = solidTexture(2, 2, {255, 255, 255, 255});
    for (int i = 0; i < 1000; ++i) {
        Sprite* sprite = Sprite::createWithTexture(shared.get());
        sprite->setPosition(static_cast<float>(i % 64), static_cast<float>(i / 16));
        scene->addChild(sprite);
    }
    frame();
    EXPECT_LE(renderer->getDrawCallsLastFrame(), 2u);

    // Alternating textures cannot share a draw call.
    scene->removeAllChildren();
    Texture2D* other = solidTexture(2, 2, {0, 0, 255, 255});
    for (int i = 0; i < 10; ++i) {
        scene->addChild(Sprite::createWithTexture(i % 2 ? other : shared.get()));
    }
    frame();
    EXPECT_EQ(renderer->getDrawCallsLastFrame(), 10u);
}

TEST_F(render, ColorLayerBlendsOverSprites) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(64, 64, {0, 0, 255, 255}));
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    LayerColor* layer = LayerColor::create({255, 255, 255, 255}, 32, 64);
    layer->setOpacity(51);
    scene->addChild(layer);
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 10, 10), {51, 51, 255, 255}));
    EXPECT_TRUE(near(at(image, 40, 10), {0, 0, 255, 255}));
}

TEST_F(render, MissingPictureGivesEmptySpriteThatDrawsNothing) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    Sprite* sprite = Sprite::create();
    EXPECT_FALSE(sprite->initWithFile("no/such/picture.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    setLogSink(previous);
    std::size_t pictureLines = 0;
    for (const auto& line : lines) {
        pictureLines += line.find("no/such/picture.png") != std::string::npos;
    }
    EXPECT_EQ(pictureLines, 1u) << "a missing picture is logged once";

    scene->addChild(sprite);
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 32, 32), {0, 0, 0, 255}));
}

TEST_F(render, FreedTextureDrawsNothing) {
    Texture2D* texture = solidTexture(64, 64, {255, 255, 255, 255});
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    EXPECT_TRUE(near(at(frame(), 5, 5), {255, 255, 255, 255}));
    texture->releaseGLTexture();
    texture->releaseGLTexture();
    EXPECT_TRUE(near(at(frame(), 5, 5), {0, 0, 0, 255}));
}

TEST_F(render, PngRoundTripKeepsStraightAlpha) {
    // Premultiplied (as read back from the GPU): half-transparent pure red is stored as (128, 0, 0, 128).
    const uint8_t premultiplied[8] = {128, 0, 0, 128, 0, 0, 0, 0};
    Image source;
    ASSERT_TRUE(source.initWithRawData(premultiplied, 2, 1, true));
    const auto png = source.encodePNG();
    ASSERT_TRUE(png.has_value());
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png->data(), png->size()));
    EXPECT_FALSE(decoded.hasPremultipliedAlpha());
    EXPECT_EQ(decoded.getWidth(), 2);
    EXPECT_TRUE(near(decoded.getPixel(0, 0), {255, 0, 0, 128}, 1)) << "saved PNGs must not darken";
    EXPECT_TRUE(near(decoded.getPixel(1, 0), {0, 0, 0, 0}, 0));

    EXPECT_FALSE(decoded.initWithImageData(png->data(), 20)) << "truncated data is an error";
    EXPECT_TRUE(decoded.isEmpty());
}
