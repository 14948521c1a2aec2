// Pixel tests of the renderer, drawn headless (EGL surfaceless) and read back.
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/node/ScissorClip.h"
#include "engine/node/StencilClip.h"
#include "engine/render/BatchKey.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlWindowContext.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AnimationLibrary.h"
#include "engine/sprites/BandedCapture.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/PlayFrames.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
// libjpeg needs FILE declared first.
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using namespace eng;

namespace {

constexpr int kFrame = 64;

// Colour channels within `tolerance` of the expected ones.
::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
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
Image* solidImage(int w, int h, const Rgba& c) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        pixels[i * 4 + 0] = c.r;
        pixels[i * 4 + 1] = c.g;
        pixels[i * 4 + 2] = c.b;
        pixels[i * 4 + 3] = c.a;
    }
    Image* image = Image::create();
    image->initFromPixels(pixels.data(), w, h, false);
    return image;
}

// Columns of `left` then `right` (straight alpha), split at the middle.
Image* twoColumnImage(int w, int h, const Rgba& left, const Rgba& right) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba& c = x < w / 2 ? left : right;
            uint8_t* p = pixels.data() + (y * w + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    Image* image = Image::create();
    image->initFromPixels(pixels.data(), w, h, false);
    return image;
}

// A baseline JPEG of one colour, written with libjpeg.
std::vector<uint8_t> solidJpeg(int w, int h, const Rgb& c) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = c.r;
        row[x * 3 + 1] = c.g;
        row[x * 3 + 2] = c.b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

Texture* solidTexture(int w, int h, const Rgba& c) {
    Texture* texture = Texture::create();
    texture->initFromImage(solidImage(w, h, c));
    return texture;
}

// Named after the area so ctest lists the cases as engine.render.*.
class render : public ::testing::Test {
protected:
    void SetUp() override {
        context = HeadlessContext::create(kFrame, kFrame);
        ASSERT_NE(context, nullptr) << "no headless GL context";
        renderer = std::make_unique<Renderer>(*context);
        Stage& stage = Stage::getInstance();
        stage.setFrameSize({kFrame, kFrame});
        stage.setDesignSize(kFrame, kFrame, ScalePolicy::KeepHeight);
        stage.setRenderer(renderer.get());
        scene = Scene::create();
        stage.startWithScene(scene);
    }
    void TearDown() override {
        if (context) {
            // Every test also checks that the renderer used GL without errors.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        Stage::destroyInstance();
        renderer.reset();
        context.reset();
    }
    // Runs one frame and reads it back.
    Image* frame() {
        Stage::getInstance().step(0.0f);
        return context->readPixels();
    }
    // Pixel at design coordinates (x, y), y up.
    static Rgba at(const Image* image, int x, int y) {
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
        scene->clearChildren();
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
    const RefPtr<Texture> shared = solidTexture(2, 2, {255, 255, 255, 255});
    for (int i = 0; i < 1000; ++i) {
        Sprite* sprite = Sprite::createWithTexture(shared.get());
        sprite->setPosition(static_cast<float>(i % 64), static_cast<float>(i / 16));
        scene->addChild(sprite);
    }
    frame();
    EXPECT_LE(renderer->getDrawCallsLastFrame(), 2u);

    // Alternating textures cannot share a draw call.
    scene->clearChildren();
    Texture* other = solidTexture(2, 2, {0, 0, 255, 255});
    for (int i = 0; i < 10; ++i) {
        scene->addChild(Sprite::createWithTexture(i % 2 ? other : shared.get()));
    }
    frame();
    EXPECT_EQ(renderer->getDrawCallsLastFrame(), 10u);
}

TEST_F(render, SpritesOfOneTextureSplitByBlendAndShader) {
    const RefPtr<Texture> shared = solidTexture(2, 2, {200, 100, 50, 255});
    struct Case {
        const char* what;
        BlendMode other;
        ShaderKind otherShader;
    };
    const Case cases[] = {
        {"blend", BlendMode::additive(), ShaderKind::TextureColor},
        {"shader", BlendMode::premultiplied(), ShaderKind::Grayscale},
    };
    for (const Case& c : cases) {
        scene->clearChildren();
        for (int i = 0; i < 10; ++i) {
            Sprite* sprite = Sprite::createWithTexture(shared.get());
            sprite->setPosition(static_cast<float>(4 * i + 2), 32);
            if (i % 2 == 1) {
                sprite->setBlendMode(c.other);
                sprite->setShaderKind(c.otherShader);
            }
            scene->addChild(sprite);
        }
        frame();
        EXPECT_EQ(renderer->getDrawCallsLastFrame(), 10u) << c.what;
    }
}

// Queued quads only change alpha threshold across a stencil command, which ends the batch anyway, so
// drawing cannot show it: the key itself must keep thresholds apart, and let savings merge.
TEST_F(render, BatchKeySplitsOnDrawStateAndMergesOverSavings) {
    BatchKey base;
    base.texture = 7;
    base.shader = ShaderKind::AlphaTest;
    base.alphaThreshold = 0.5f;
    struct Case {
        const char* what;
        void (*change)(BatchKey&);
        bool sameBatch;
    };
    const Case cases[] = {
        {"texture", [](BatchKey& k) { k.texture = 8; }, false},
        {"shader", [](BatchKey& k) { k.shader = ShaderKind::TextureColor; }, false},
        {"alpha threshold", [](BatchKey& k) { k.alphaThreshold = 0.25f; }, false},
        {"blend", [](BatchKey& k) { k.blend = BlendMode::additive(); }, false},
        {"nearest", [](BatchKey& k) { k.nearest = true; }, true},
        {"opaque", [](BatchKey& k) { k.opaque = true; }, true},
        {"plain", [](BatchKey& k) { k.plain = true; }, true},
    };
    for (const Case& c : cases) {
        BatchKey other = base;
        c.change(other);
        EXPECT_EQ(base.sameBatch(other), c.sameBatch) << c.what;
        EXPECT_EQ(other.sameBatch(base), c.sameBatch) << c.what;
        EXPECT_FALSE(base == other) << c.what;
    }
    EXPECT_TRUE(base.sameBatch(base));
}

TEST_F(render, ColorLayerBlendsOverSprites) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(64, 64, {0, 0, 255, 255}));
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    ColorLayer* layer = ColorLayer::create({255, 255, 255, 255}, 32, 32);
    layer->setOpacity(51);
    scene->addChild(layer);
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 10, 10), {51, 51, 255, 255}));
    EXPECT_TRUE(near(at(image, 40, 10), {0, 0, 255, 255}));

    // The frame saved as a PNG reads back the same, top row first.
    testsupport::TempFolder folder;
    ASSERT_TRUE(context->saveFramebufferPNG(folder.file("frame.png")));
    Image saved;
    ASSERT_TRUE(saved.initFromFile(folder.file("frame.png")));
    EXPECT_TRUE(near(at(&saved, 10, 10), {51, 51, 255, 255}));
    EXPECT_TRUE(near(at(&saved, 10, 50), {0, 0, 255, 255}));
}

TEST_F(render, MissingPictureGivesEmptySpriteThatDrawsNothing) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    Sprite* sprite = Sprite::create();
    EXPECT_FALSE(sprite->initFromFile("no/such/picture.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_FALSE(FrameAtlas::getInstance().addSheet("no/such/sheet.plist"));
    EXPECT_FALSE(FrameAtlas::getInstance().addSheet("no/such/sheet.plist"));
    setLogSink(previous);
    auto linesNaming = [&](const std::string& name) {
        std::size_t count = 0;
        for (const auto& line : lines) {
            count += line.find(name) != std::string::npos;
        }
        return count;
    };
    EXPECT_EQ(linesNaming("no/such/picture.png"), 1u) << "a missing picture is logged once";
    EXPECT_EQ(linesNaming("nothing.png"), 1u) << "a missing frame is logged once";
    EXPECT_EQ(linesNaming("no/such/sheet.plist"), 1u) << "a missing sheet is logged once";

    scene->addChild(sprite);
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 32, 32), {0, 0, 0, 255}));
}

TEST_F(render, FreedTextureDrawsNothing) {
    Texture* texture = solidTexture(64, 64, {255, 255, 255, 255});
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
    ASSERT_TRUE(source.initFromPixels(premultiplied, 2, 1, true));
    const auto png = source.encodePNG();
    ASSERT_TRUE(png.has_value());
    Image decoded;
    ASSERT_TRUE(decoded.initFromEncoded(png->data(), png->size()));
    EXPECT_FALSE(decoded.hasPremultipliedAlpha());
    EXPECT_EQ(decoded.getWidth(), 2);
    EXPECT_TRUE(near(decoded.getPixel(0, 0), {255, 0, 0, 128}, 1)) << "saved PNGs must not darken";
    EXPECT_TRUE(near(decoded.getPixel(1, 0), {0, 0, 0, 0}, 0));

    EXPECT_FALSE(decoded.initFromEncoded(png->data(), 20)) << "truncated data is an error";
    EXPECT_TRUE(decoded.isEmpty());
}

TEST_F(render, JpegDecodesOpaqueAndRejectsBrokenData) {
    const std::vector<uint8_t> jpeg = solidJpeg(16, 8, {200, 50, 30});
    Image image;
    ASSERT_TRUE(image.initFromEncoded(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_TRUE(near(image.getPixel(7, 5), {200, 50, 30, 255}, 4));
    EXPECT_FALSE(image.initFromEncoded(jpeg.data(), 40)) << "a cut header is an error, not a crash";
    EXPECT_TRUE(image.isEmpty());
}

namespace {
// A real picture whose header then claims another size (the pixel data stays the small one's).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    const auto png = solidImage(4, 4, {1, 2, 3, 255})->encodePNG();
    std::vector<uint8_t> bytes(png->begin(), png->end());
    const auto put = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
        }
    };
    put(16, width); // IHDR data follows the signature, the length and the type
    put(20, height);
    put(29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = solidJpeg(8, 8, {9, 9, 9});
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return bytes;
}
} // namespace

TEST_F(render, PicturesLargerThanATextureAreRefusedBeforeTheirPixelsAreMade) {
    const int largest = Image::getLargestSide();
    GLint glLargest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glLargest);
    EXPECT_EQ(largest, glLargest) << "the renderer tells the decoder what its context can hold";
    const auto wide = solidImage(largest + 1, 1, {1, 2, 3, 255})->encodePNG();
    const auto fits = solidImage(largest, 1, {1, 2, 3, 255})->encodePNG();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"png 20000 x 20000", pngClaiming(20000, 20000), false},
        {"png 5000 x 4000, more pixels than the cap", pngClaiming(5000, 4000), false},
        {"jpeg 29985 x 8212", jpegClaiming(29985, 8212), false},
        {"a side one longer than the largest texture", {wide->begin(), wide->end()}, false},
        {"a side as long as the largest texture", {fits->begin(), fits->end()}, true},
    };
    for (const Case& c : cases) {
        Image image;
        EXPECT_EQ(image.initFromEncoded(c.bytes.data(), c.bytes.size()), c.accepted) << c.what;
        EXPECT_EQ(image.getFailure().empty(), c.accepted) << c.what << ": " << image.getFailure();
        EXPECT_EQ(image.isEmpty(), !c.accepted) << c.what;
    }

    // In a process that cannot take more than half a gigabyte more, the bombs are still just refused.
#if !defined(__SANITIZE_ADDRESS__)
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (rlim_t{512} << 20);
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
        int refused = 0;
        try {
            for (std::size_t i = 0; i < 3; ++i) {
                Image image;
                refused += image.initFromEncoded(cases[i].bytes.data(), cases[i].bytes.size()) ? 0 : 1;
            }
        } catch (...) {
            _exit(2); // out of memory; the child must never go back into the test
        }
        _exit(refused == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif

    // Through the texture store, as a sprite asks for it: a missing picture, one log line.
    testsupport::TempFolder folder;
    std::ofstream(folder.file("bomb.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(cases[0].bytes.data()),
               static_cast<std::streamsize>(cases[0].bytes.size()));
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(TextureStore::getInstance().loadTexture(folder.file("bomb.png")), nullptr);
    EXPECT_EQ(Sprite::create(folder.file("bomb.png")), nullptr) << "as for a missing picture";
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("20000 x 20000"), std::string::npos) << lines[0];
}

TEST_F(render, RenderTextureStartsTransparentAndKeepsDrawingWithoutClear) {
    RenderTexture* target = RenderTexture::create(32, 16);
    ASSERT_NE(target, nullptr);
    const RefPtr<Image> empty = target->copyToImage();
    EXPECT_TRUE(near(empty->getPixel(5, 5), {0, 0, 0, 0}, 0));

    Sprite* stamp = Sprite::createWithTexture(solidTexture(8, 8, {255, 255, 255, 255}));
    stamp->setColor({255, 0, 0});
    stamp->setAnchorPoint({0, 0});
    // Top-left corner of the texture (y up: rows 8..15).
    stamp->setPosition(0, 8);
    target->begin();
    target->drawNode(stamp);
    target->end();
    // Moving the sprite after end must not change what was drawn.
    stamp->setPosition(24, 0);
    stamp->setColor({0, 0, 255});
    target->begin();
    target->drawNode(stamp);
    target->end();

    const RefPtr<Image> image = target->copyToImage();
    // Row 0 of the image is the top row.
    EXPECT_TRUE(near(image->getPixel(2, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(image->getPixel(28, 13), {0, 0, 255, 255}));
    EXPECT_TRUE(near(image->getPixel(2, 13), {0, 0, 0, 0}, 0));

    // Shown in the scene, centred on its position, upright.
    target->setPosition(32, 32);
    scene->addChild(target);
    const Image* screen = frame();
    EXPECT_TRUE(near(at(screen, 17, 38), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(screen, 46, 25), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(screen, 17, 25), {0, 0, 0, 255}));

    // The image turned into a texture and a sprite shows the same picture.
    const RefPtr<Image> copy = target->copyToImage();
    auto* texture = new Texture();
    ASSERT_TRUE(texture->initFromImage(copy.get()));
    scene->clearChildren();
    Sprite* shown = Sprite::createWithTexture(texture);
    texture->release();
    shown->setPosition(32, 32);
    scene->addChild(shown);
    const Image* again = frame();
    EXPECT_TRUE(near(at(again, 17, 38), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(again, 46, 25), {0, 0, 255, 255}));
}

TEST_F(render, DrawingIntoATextureUsesTheNodesOwnTransformAndVisibilityOnly) {
    // The nail is photographed inside a hidden, moved, turned and scaled close-up.
    Node* closeUp = Node::create();
    closeUp->setPosition(20, 30);
    closeUp->setRotation(45);
    closeUp->setScale(3);
    closeUp->setVisible(false);
    scene->addChild(closeUp);
    Sprite* nail = Sprite::createWithTexture(solidTexture(4, 4, {0, 255, 0, 255}));
    nail->setAnchorPoint({0, 0});
    nail->setPosition(4, 8); // in the close-up's space: pixels x 4..8, y 8..12 (y up)
    closeUp->addChild(nail);

    RenderTexture* photo = RenderTexture::create(16, 16);
    for (const bool nailVisible : {true, false}) {
        nail->setVisible(nailVisible);
        photo->beginCleared(0, 0, 0, 0);
        photo->drawNode(nail);
        photo->end();
        const RefPtr<Image> image = photo->copyToImage();
        SCOPED_TRACE(nailVisible ? "nail shown" : "nail hidden");
        const Rgba inside = nailVisible ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 0};
        EXPECT_TRUE(near(image->getPixel(6, 15 - 10), inside));
        EXPECT_TRUE(near(image->getPixel(2, 15 - 10), {0, 0, 0, 0}, 0));
        EXPECT_TRUE(near(image->getPixel(6, 15 - 2), {0, 0, 0, 0}, 0));
    }
}

TEST_F(render, ReadBackExecutesQueuedDrawingFirst) {
    RenderTexture* target = RenderTexture::create(8, 8);
    Sprite* stamp = Sprite::createWithTexture(solidTexture(8, 8, {0, 255, 0, 255}));
    stamp->setAnchorPoint({0, 0});
    target->beginCleared(0, 0, 0, 0);
    target->drawNode(stamp);
    // Still inside begin/end: the read must execute the queued sprite itself.
    const RefPtr<Image> image = target->copyToImage();
    target->end();
    EXPECT_TRUE(near(image->getPixel(4, 4), {0, 255, 0, 255}));
}

TEST_F(render, ClippingHonoursAlphaThresholdAndInversion) {
    // Stencil 32 x 32 at the centre: left half alpha 255, right half alpha 51 (0.2).
    struct Case {
        float threshold;
        bool inverted;
        bool leftShows, rightShows, outsideShows;
    };
    const Case cases[] = {
        {1.0f, false, true, true, false}, // threshold 1: the whole drawn area counts
        {0.5f, false, true, false, false}, {0.0f, false, true, true, false},
        {0.5f, true, false, true, true},   {1.0f, true, false, false, true},
    };
    for (const Case& c : cases) {
        scene->clearChildren();
        Texture* stencilTexture = Texture::create();
        stencilTexture->initFromImage(twoColumnImage(32, 32, {255, 255, 255, 255}, {255, 255, 255, 51}));
        Sprite* stencil = Sprite::createWithTexture(stencilTexture);
        stencil->setPosition(32, 32);
        StencilClip* clip = StencilClip::create(stencil);
        clip->setMaskAlphaCutoff(c.threshold);
        clip->setInverted(c.inverted);
        clip->addChild(ColorLayer::create({0, 255, 0, 255}, 64, 64));
        scene->addChild(clip);
        const Image* image = frame();
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " inverted " << c.inverted);
        const Rgba green{0, 255, 0, 255}, black{0, 0, 0, 255};
        EXPECT_TRUE(near(at(image, 20, 32), c.leftShows ? green : black));
        EXPECT_TRUE(near(at(image, 44, 32), c.rightShows ? green : black));
        EXPECT_TRUE(near(at(image, 5, 5), c.outsideShows ? green : black));
    }
}

TEST_F(render, SiblingAndNestedClipsKeepTheirOwnSettings) {
    auto stencilOf = [](float x, float y, float w, float h) {
        Sprite* s = Sprite::createWithTexture(solidTexture(1, 1, {255, 255, 255, 255}));
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        s->setScale(w, h);
        return s;
    };
    // Left sibling: plain clip to x 0..16. Right sibling: inverted clip, hole at x 48..64.
    StencilClip* left = StencilClip::create(stencilOf(0, 0, 16, 64));
    left->addChild(ColorLayer::create({255, 0, 0, 255}, 32, 64));
    StencilClip* right = StencilClip::create(stencilOf(48, 0, 16, 64));
    right->setInverted(true);
    ColorLayer* rightContent = ColorLayer::create({0, 0, 255, 255}, 32, 64);
    rightContent->setPosition(32, 0);
    right->addChild(rightContent);
    scene->addChild(left);
    scene->addChild(right);
    // Nested: outer y 0..32, inner x 0..48 -> content only where both hold, above the siblings.
    StencilClip* outer = StencilClip::create(stencilOf(0, 0, 64, 32));
    StencilClip* inner = StencilClip::create(stencilOf(0, 0, 48, 64));
    inner->addChild(ColorLayer::create({255, 255, 255, 255}, 64, 64));
    outer->addChild(inner);
    ColorLayer* afterInner = ColorLayer::create({0, 255, 0, 255}, 8, 8);
    afterInner->setPosition(56, 0); // inside outer, outside inner: shows after inner ends
    outer->addChild(afterInner);
    scene->addChild(outer);

    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 8, 48), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 24, 48), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 40, 48), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(image, 56, 48), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 24, 16), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(image, 52, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 60, 4), {0, 255, 0, 255}));
}

TEST_F(render, RenderTextureAsStencilShowsOnlyStampedArea) {
    // The mask starts transparent; stamps make it opaque where content may show (threshold 0.1).
    RefPtr<RenderTexture> mask = RenderTexture::create(64, 64);
    mask->setPosition(32, 32);
    const RefPtr<Sprite> stamp = Sprite::createWithTexture(solidTexture(8, 8, {255, 255, 255, 255}));
    stamp->setPosition(12, 12);
    mask->begin();
    mask->drawNode(stamp.get());
    mask->end();

    const RefPtr<StencilClip> clip = StencilClip::create(mask.get());
    clip->setMaskAlphaCutoff(0.1f);
    clip->addChild(ColorLayer::create({255, 255, 0, 255}, 64, 64));
    scene->addChild(clip.get());
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 12, 12), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 40, 40), {0, 0, 0, 255}));

    // More stamps the next frame widen the area; the stencil uses the current contents.
    stamp->setPosition(40, 40);
    mask->begin();
    mask->drawNode(stamp.get());
    mask->end();
    const Image* later = frame();
    EXPECT_TRUE(near(at(later, 12, 12), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(later, 40, 40), {255, 255, 0, 255}));
    EXPECT_TRUE(near(at(later, 40, 12), {0, 0, 0, 255}));

    // The same clip drawn into another render texture (its own stencil buffer) clips the same way.
    RenderTexture* photo = RenderTexture::create(64, 64);
    photo->beginCleared(0, 0, 0, 0);
    photo->drawNode(clip.get());
    photo->end();
    const RefPtr<Image> picture = photo->copyToImage();
    EXPECT_TRUE(near(picture->getPixel(40, 63 - 40), {255, 255, 0, 255}));
    EXPECT_TRUE(near(picture->getPixel(40, 63 - 12), {0, 0, 0, 0}));
}

TEST_F(render, RectangleClipFollowsTransformAndNests) {
    ScissorClip* outer = ScissorClip::create({0, 0, 32, 32});
    outer->setPosition(8, 8);
    ScissorClip* inner = ScissorClip::create({16, 16, 32, 32});
    inner->addChild(ColorLayer::create({255, 0, 255, 255}, 64, 64));
    outer->addChild(inner);
    scene->addChild(outer);
    // outer: x, y 8..40; inner (inside outer's space): 24..56 -> visible 24..40.
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 30, 30), {255, 0, 255, 255}));
    EXPECT_TRUE(near(at(image, 20, 30), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 44, 30), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 30, 2), {0, 0, 0, 255}));

    // Inside a render texture the same clip applies in the texture's pixels.
    RenderTexture* photo = RenderTexture::create(64, 64);
    photo->beginCleared(0, 0, 0, 0);
    photo->drawNode(outer);
    photo->end();
    const RefPtr<Image> picture = photo->copyToImage();
    EXPECT_TRUE(near(picture->getPixel(30, 63 - 30), {255, 0, 255, 255}));
    EXPECT_TRUE(near(picture->getPixel(20, 63 - 30), {0, 0, 0, 0}));
    EXPECT_TRUE(near(picture->getPixel(30, 63 - 44), {0, 0, 0, 0}));
}

TEST_F(render, APictureMadeABandAFrameIsTheNodeAsItStoodAtTheStart) {
    // A see-through backdrop (a band drawn twice would darken), a sprite on the move, a stencil clip, a
    // rectangle clip and a hidden layer; 40 x 37 in bands of five rows, the last one short.
    Node* root = Node::create();
    root->setContentSize({40, 37});
    scene->addChild(root);
    root->addChild(ColorLayer::create({20, 40, 200, 128}, 40, 37));
    Sprite* ball = Sprite::createWithTexture(solidTexture(6, 6, {250, 200, 0, 255}));
    ball->setPosition(10, 20);
    root->addChild(ball);
    Sprite* stencil = Sprite::createWithTexture(solidTexture(1, 1, {255, 255, 255, 255}));
    stencil->setAnchorPoint({0, 0});
    stencil->setScale(12, 30);
    StencilClip* stripe = StencilClip::create(stencil);
    stripe->setPosition(24, 3);
    stripe->addChild(ColorLayer::create({0, 255, 0, 160}, 40, 37));
    root->addChild(stripe);
    ScissorClip* corner = ScissorClip::create({0, 0, 9, 9});
    corner->addChild(ColorLayer::create({255, 0, 255, 255}, 40, 37));
    root->addChild(corner);
    Node* hidden = ColorLayer::create({255, 0, 0, 255}, 40, 37);
    hidden->setVisible(false);
    root->addChild(hidden);
    ball->startAction(MoveBy::create(1.0f, {15, 0}));

    RenderTexture* oneShot = RenderTexture::create(40, 37);
    oneShot->begin();
    oneShot->drawNode(root);
    oneShot->end();
    const RefPtr<Image> expected = oneShot->copyToImage();

    const RefPtr<BandedCapture> capture = BandedCapture::create(*root, 40, 37, 40 * 5);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->getBandCount(), 8);
    // Changes after the start stay out of the picture: the layer shown, the stripe hidden, a child added,
    // and the sprite's move waits while the node is held.
    hidden->setVisible(true);
    stripe->setVisible(false);
    root->addChild(ColorLayer::create({255, 255, 255, 255}, 40, 37));
    const Vec2 ballAtStart = ball->getPosition();
    int steps = 0;
    for (; !capture->isComplete() && steps < 40; ++steps) {
        if (!capture->isDrawn()) {
            EXPECT_EQ(ball->getPosition(), ballAtStart);
        }
        Stage::getInstance().step(1.0f / 60.0f);
        capture->step();
        capture->step(); // once a frame, however often asked
    }
    // The texture, its framebuffer, a band a frame, and the last band read two frames after it.
    EXPECT_EQ(steps, 2 + 8 + 2);
    Stage::getInstance().step(1.0f / 60.0f);
    EXPECT_NE(ball->getPosition(), ballAtStart) << "the sprite moves again once the last band is drawn";
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_FALSE(stripe->isVisible());

    const std::unique_ptr<uint8_t[]> pixels = capture->takeBottomUpPixels();
    ASSERT_NE(pixels, nullptr);
    Image picture;
    ASSERT_TRUE(picture.initFromBottomUpPixels(pixels.get(), 40, 37, true));
    ASSERT_EQ(picture.getDataLen(), expected->getDataLen());
    EXPECT_EQ(std::memcmp(picture.getData(), expected->getData(), picture.getDataLen()), 0);
    EXPECT_TRUE(near(picture.getPixel(10, 36 - 20), {250, 200, 0, 255}));
}

TEST_F(render, SaveToFileWritesStraightAlphaAfterTheFrame) {
    testsupport::TempFolder folder;
    ResourceFiles::getInstance().setWritableFolder(folder.path().string());
    std::string savedPath;
    {
        RenderTexture* target = RenderTexture::create(4, 4);
        target->beginCleared(1.0f, 0, 0, 0.5f); // half-transparent red
        target->end();
        ASSERT_TRUE(target->writePng("photo.png",
                                     [&savedPath, target](RenderTexture* rt, const std::string& fullPath) {
                                         EXPECT_EQ(rt, target);
                                         savedPath = fullPath;
                                     }));
        EXPECT_TRUE(savedPath.empty()) << "written only after the frame";
    }
    // The render texture was only pooled; the save keeps it alive through the frame.
    Stage::getInstance().step(0.0f);
    ASSERT_EQ(savedPath, folder.file("photo.png"));
    Image loaded;
    ASSERT_TRUE(loaded.initFromFile(savedPath));
    EXPECT_TRUE(near(loaded.getPixel(1, 1), {255, 0, 0, 128}, 2));
}

TEST_F(render, SpriteSheetsInFormatsTwoAndThree) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "img");
    // Atlas 2 x 4: rows 0-1 red, rows 2-3 blue. It holds a 4 x 2 picture (left red, right blue) stored
    // turned clockwise, and a plain 2 x 2 frame (the blue rows).
    std::vector<uint8_t> atlas(2 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = atlas.data() + (y * 2 + x) * 4;
            p[0] = y < 2 ? 255 : 0;
            p[1] = 0;
            p[2] = y < 2 ? 0 : 255;
            p[3] = 255;
        }
    }
    Image atlasImage;
    atlasImage.initFromPixels(atlas.data(), 2, 4, false);
    ASSERT_TRUE(atlasImage.writePng(folder.file("img/sheet.png")));
    const std::string head =
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
    const std::string format2 = head + R"(
        <key>turned.png</key><dict><key>frame</key><string>{{0,0},{4,2}}</string><key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{4,2}}</string><key>sourceSize</key><string>{4,2}</string></dict>
        <key>shared.png</key><dict><key>frame</key><string>{{0,2},{2,2}}</string><key>offset</key><string>{1,-1}</string>
            <key>rotated</key><false/><key>sourceSize</key><string>{6,4}</string></dict>
        </dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)";
    const std::string format3 = head + R"(
        <key>shared.png</key><dict><key>aliases</key><array/><key>spriteOffset</key><string>{0,0}</string>
            <key>spriteSize</key><string>{2,2}</string><key>spriteSourceSize</key><string>{2,2}</string>
            <key>textureRect</key><string>{{0,0},{2,2}}</string><key>textureRotated</key><false/></dict>
        </dict><key>metadata</key><dict><key>format</key><integer>3</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)";
    std::ofstream(folder.file("img/two.plist")) << format2;
    std::ofstream(folder.file("img/three.plist")) << format3;
    ResourceFiles::getInstance().addLookupFolder(folder.path().string(), true);

    FrameAtlas& frames = FrameAtlas::getInstance();
    ASSERT_TRUE(frames.addSheet("img/two.plist"));
    AtlasFrame* turned = frames.findFrame("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(0, 0, 4, 2));
    AtlasFrame* trimmed = frames.findFrame("shared.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -1));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(6, 4));
    // The sheet's texture is found again under the picture's own name.
    EXPECT_EQ(turned->getTexture(), TextureStore::getInstance().findTexture("img/sheet.png"));

    // A trimmed frame keeps its untrimmed size; the trimmed part sits off-centre by the offset.
    Sprite* trimmedSprite = Sprite::createWithSpriteFrameName("shared.png");
    EXPECT_EQ(trimmedSprite->getContentSize(), Size(6, 4));
    EXPECT_EQ(trimmedSprite->getLocalQuad().bl.x, 3.0f);
    EXPECT_EQ(trimmedSprite->getLocalQuad().bl.y, 0.0f);

    // The turned frame draws upright: left half red, right half blue.
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(8);
    scene->addChild(sprite);
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 4, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 28, 8), {0, 0, 255, 255}));
    sprite->setFlippedX(true);
    const Image* flipped = frame();
    EXPECT_TRUE(near(at(flipped, 4, 8), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(flipped, 28, 8), {255, 0, 0, 255}));

    // Format 3, and a name both sheets list: removing one sheet leaves the other's frame.
    ASSERT_TRUE(frames.addSheet("img/three.plist"));
    EXPECT_EQ(frames.findFrame("shared.png")->getOriginalSize(), Size(2, 2));
    frames.removeSheet("img/three.plist");
    ASSERT_NE(frames.findFrameQuietly("shared.png"), nullptr);
    EXPECT_EQ(frames.findFrameQuietly("shared.png")->getOriginalSize(), Size(6, 4));
    frames.removeSheet("img/two.plist");
    EXPECT_EQ(frames.findFrameQuietly("shared.png"), nullptr);
    EXPECT_EQ(frames.findFrameQuietly("turned.png"), nullptr);
}

// A sheet's texture is the file it names beside the sheet: a name that leaves the sheet's folder, by an
// absolute path or by climbing, is refused and the sheet gives no frames.
TEST_F(render, SheetTextureNamesThatLeaveTheSheetsFolderAreRefused) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "res/img");
    Image dot;
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    dot.initFromPixels(white.data(), 4, 4, false);
    for (const char* file : {"outside.png", "res/inside.png", "res/img/sheet.png"}) {
        ASSERT_TRUE(dot.writePng(folder.file(file)));
    }
    struct Case {
        const char* what;
        bool byFullPath; // the sheet named by its full path, else relative to the tree
        std::string texture;
        bool loads;
    };
    const Case cases[] = {
        {"beside the sheet", false, "sheet.png", true},
        {"beside a sheet named by its full path", true, "sheet.png", true},
        {"an absolute name", false, folder.file("outside.png"), false},
        {"climbing out of a sheet named by its full path", true, "../../outside.png", false},
        {"climbing out of the tree", false, "../../../../../../../.." + folder.file("outside.png"), false},
        {"climbing to the tree's root", false, "../inside.png", false},
    };
    ResourceFiles& files = ResourceFiles::getInstance();
    const auto searchPaths = files.getLookupFolders();
    files.addLookupFolder(folder.file("res"), true);
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    FrameAtlas& frames = FrameAtlas::getInstance();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string relative = "img/case" + std::to_string(i) + ".plist";
        const std::string sheet = c.byFullPath ? folder.file("res/" + relative) : relative;
        std::ofstream(folder.file("res/" + relative))
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)"
            << R"(<key>dot.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>)"
            << R"(<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>)"
            << R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer>)"
            << "<key>textureFileName</key><string>" << c.texture << "</string></dict></dict></plist>";
        lines.clear();
        EXPECT_EQ(frames.addSheet(sheet), c.loads);
        EXPECT_EQ(frames.findFrameQuietly("dot.png") != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_EQ(lines, std::vector<std::string>{"sprite frames: refused texture name \"" + c.texture +
                                                      "\" of sheet \"" + sheet + "\": not beside the sheet"});
        }
        frames.removeSheet(sheet);
    }
    EXPECT_EQ(TextureStore::getInstance().findTexture(folder.file("outside.png")), nullptr);
    setLogSink(previous);
    files.setLookupFolders(searchPaths);
}

TEST_F(render, SheetFramesOutsideTheirTextureAreLeftOutWithOneLine) {
    // An 8 x 4 texture; a rotated frame occupies its rectangle turned (height across).
    const RefPtr<Texture> texture = solidTexture(8, 4, {255, 255, 255, 255});
    struct Case {
        const char* frame;
        bool rotated;
        bool kept;
    };
    const Case cases[] = {
        {"{{0,0},{8,4}}", false, true},  {"{{4,2},{4,2}}", false, true},
        {"{{0,0},{4,8}}", true, true},   {"{{1,0},{8,4}}", false, false},
        {"{{0,0},{8,5}}", false, false}, {"{{-1,0},{2,2}}", false, false},
        {"{{0,0},{8,4}}", true, false},  {"{{9000,9000},{1,1}}", false, false},
    };
    std::string frames;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        frames += "<key>f" + std::to_string(i) + "</key><dict><key>frame</key><string>" + cases[i].frame +
                  "</string><key>rotated</key>" + (cases[i].rotated ? "<true/>" : "<false/>") + "</dict>";
    }
    const auto sheet =
        parsePropertyList("<plist><dict><key>frames</key><dict>" + frames +
                          "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                          "</dict></dict></plist>");
    ASSERT_TRUE(sheet);
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    FrameAtlas& atlas = FrameAtlas::getInstance();
    ASSERT_TRUE(atlas.addSheetFrames(*sheet, texture.get(), "bad.plist"));
    ASSERT_TRUE(atlas.addSheetFrames(*sheet, texture.get(), "bad.plist")); // screen built again
    setLogSink(previous);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(atlas.findFrameQuietly("f" + std::to_string(i)) != nullptr, cases[i].kept)
            << cases[i].frame;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("5 frames of \"bad.plist\""), std::string::npos) << lines[0];
}

TEST_F(render, SpritePictureChangesKeepTheirBox) {
    const RefPtr<Texture> small = solidTexture(4, 4, {255, 0, 0, 255});
    const RefPtr<Texture> large = solidTexture(8, 8, {0, 0, 255, 255});
    // A trimmed frame: 2 x 2 of pixels inside a 6 x 4 picture, off-centre by (1, -1).
    AtlasFrame* trimmed = AtlasFrame::createWithTexture(small.get(), {2, 2, 2, 2}, false, {1, -1}, {6, 4});

    // Swapping the texture keeps the rectangle (a set of same-sized pictures); an empty sprite takes it all.
    Sprite* cut = Sprite::createWithTexture(small.get(), {0, 0, 2, 2});
    cut->setTexture(large.get());
    EXPECT_EQ(cut->getPictureRect(), Rect(0, 0, 2, 2));
    EXPECT_EQ(cut->getContentSize(), Size(2, 2));
    Sprite* empty = Sprite::create();
    empty->setTexture(large.get());
    EXPECT_EQ(empty->getPictureRect(), Rect(0, 0, 8, 8));
    EXPECT_EQ(empty->getContentSize(), Size(8, 8));

    // A frame sets the untrimmed size; the frame read back copies the picture onto another sprite.
    Sprite* original = Sprite::create();
    original->setAtlasFrame(trimmed);
    EXPECT_EQ(original->getContentSize(), Size(6, 4));
    Sprite* copy = Sprite::createWithSpriteFrame(original->getAtlasFrame());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), small.get());
    EXPECT_EQ(copy->getPictureRect(), Rect(2, 2, 2, 2));
    EXPECT_EQ(copy->getContentSize(), Size(6, 4));
    EXPECT_EQ(copy->getLocalQuad().bl.x, original->getLocalQuad().bl.x);
    EXPECT_EQ(copy->getLocalQuad().bl.y, original->getLocalQuad().bl.y);

    // Flipping mirrors the picture inside the same box: the trimmed part moves, the box does not.
    copy->setFlippedX(true);
    copy->setFlippedY(true);
    EXPECT_EQ(copy->getContentSize(), Size(6, 4));
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(copy->getLocalQuad().bl.x, 6.0f - 3.0f - 2.0f);
    EXPECT_EQ(copy->getLocalQuad().bl.y, 4.0f - 0.0f - 2.0f);
}

TEST_F(render, TextureStoreCountsReferencesAndKeepsLiveTexturesDrawable) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(solidImage(4, 4, {255, 255, 255, 255})->writePng(folder.file("a.png")));
    ASSERT_TRUE(solidImage(2, 2, {0, 0, 0, 255})->writePng(folder.file("b.png")));
    ResourceFiles::getInstance().addLookupFolder(folder.path().string(), true);
    TextureStore& cache = TextureStore::getInstance();

    Texture* a = cache.loadTexture("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.loadTexture("a.png"), a);
    EXPECT_EQ(cache.findTexture(folder.file("a.png")), a) << "relative and full names share a key";
    EXPECT_EQ(a->getReferenceCount(), 1u) << "only the cache holds it";
    ASSERT_NE(cache.loadTexture("b.png"), nullptr);
    EXPECT_EQ(cache.describeCache(), "TextureStore: 2 textures, 80 bytes (0.00 MB)");

    Sprite* sprite = Sprite::create("a.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(16);
    scene->addChild(sprite);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    cache.dropUnusedTextures();
    EXPECT_EQ(cache.findTexture("b.png"), nullptr);
    EXPECT_EQ(cache.findTexture("a.png"), a);

    // Removing from the cache does not take the picture away from a sprite still showing it.
    cache.removeTextureByKey("a.png");
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_TRUE(near(at(frame(), 10, 10), {255, 255, 255, 255}));
}

TEST_F(render, StageTeardownEmptiesTheTextureStoreAfterTheFramesThatUseIt) {
    RefPtr<Texture> held = TextureStore::getInstance().loadTexture(solidImage(4, 4, {1, 2, 3, 255}), "held");
    ASSERT_TRUE(held);
    FrameAtlas::getInstance().addFrame(AtlasFrame::createWithTexture(held.get(), Rect(0, 0, 4, 4)), "held");
    EXPECT_EQ(held->getReferenceCount(), 3u) << "the store, the frame and this test";

    Stage::destroyInstance();
    EXPECT_EQ(held->getReferenceCount(), 1u) << "only this test's handle is left";
    EXPECT_EQ(TextureStore::getInstance().getTextureCount(), 0u);
}

TEST_F(render, TexturesComeBackAfterTheContextIsLost) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(solidImage(4, 4, {0, 255, 0, 255})->writePng(folder.file("file.png")));
    ResourceFiles::getInstance().addLookupFolder(folder.path().string(), true);
    Sprite* fromFile = Sprite::create("file.png");
    fromFile->setAnchorPoint({0, 0});
    fromFile->setScale(8);
    Sprite* fromImage = Sprite::createWithTexture(solidTexture(4, 4, {255, 0, 0, 255}));
    fromImage->setAnchorPoint({0, 0});
    fromImage->setPosition(32, 32);
    fromImage->setScale(8);
    scene->addChild(fromFile);
    scene->addChild(fromImage);
    // Painted contents of a render texture come back too.
    RenderTexture* painted = RenderTexture::create(16, 16);
    painted->setPosition(8, 56);
    painted->beginCleared(0, 0, 1, 1);
    painted->end();
    scene->addChild(painted);
    EXPECT_TRUE(near(at(frame(), 8, 56), {0, 0, 255, 255}));

    // A new context: every GL object of the old one is gone.
    Stage::getInstance().setRenderer(nullptr);
    renderer.reset();
    context.reset();
    context = HeadlessContext::create(kFrame, kFrame);
    ASSERT_NE(context, nullptr);
    renderer = std::make_unique<Renderer>(*context);
    Stage::getInstance().setRenderer(renderer.get());

    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 10, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 40, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 8, 56), {0, 0, 255, 255}));
}

TEST_F(render, RenderTexturesKeptAtBackgroundSurviveAContextLostWithoutWarning) {
    // One render texture shown as itself, one only through another sprite holding its texture.
    RenderTexture* shown = RenderTexture::create(16, 16);
    shown->setPosition(8, 8);
    shown->beginCleared(0, 0, 1, 1);
    shown->end();
    scene->addChild(shown);
    const RefPtr<RenderTexture> behind(RenderTexture::create(16, 16));
    behind->beginCleared(1, 0, 0, 1);
    behind->end();
    Sprite* viewer = Sprite::createWithTexture(behind->getTexture());
    viewer->setFlippedY(true);
    viewer->setPosition(40, 8);
    scene->addChild(viewer);
    EXPECT_TRUE(near(at(frame(), 8, 8), {0, 0, 255, 255}));

    // Away and back with the context kept: the copy is dropped as soon as the texture is drawn again.
    Stage& stage = Stage::getInstance();
    stage.pauseDrawing();
    EXPECT_TRUE(shown->getTexture()->hasKeptContents());
    stage.resumeDrawing();
    frame();
    EXPECT_FALSE(shown->getTexture()->hasKeptContents());

    // Away again, and this time the context is taken without asking: the renderer finds out only
    // after a new context and renderer exist, and must not delete their names on its way out.
    stage.pauseDrawing();
    std::unique_ptr<Renderer> old = std::move(renderer);
    stage.setRenderer(nullptr);
    context.reset();
    context = HeadlessContext::create(kFrame, kFrame);
    ASSERT_NE(context, nullptr);
    renderer = std::make_unique<Renderer>(*context);
    old.reset();
    stage.setRenderer(renderer.get());
    stage.resumeDrawing();

    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 8, 8), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(image, 40, 8), {255, 0, 0, 255}));
    EXPECT_FALSE(behind->getTexture()->hasKeptContents()) << "uploaded, so no second copy is held";
    // Still a working target in the new context.
    behind->beginCleared(0, 1, 0, 1);
    behind->end();
    EXPECT_TRUE(near(at(frame(), 40, 8), {0, 255, 0, 255}));
}

TEST_F(render, RenderTexturesDrawnWhileAwaySurviveAContextLostThere) {
    RenderTexture* shown = RenderTexture::create(16, 16);
    shown->setPosition(8, 8);
    shown->beginCleared(0, 0, 1, 1);
    shown->end();
    scene->addChild(shown);
    frame();
    // Away, and drawn into afterwards (input is still handled): the copy made on the way out is stale.
    Stage& stage = Stage::getInstance();
    stage.pauseDrawing();
    shown->beginCleared(0, 1, 0, 1);
    shown->end();
    EXPECT_TRUE(shown->getTexture()->hasKeptContents());

    std::unique_ptr<Renderer> old = std::move(renderer);
    stage.setRenderer(nullptr);
    context.reset();
    context = HeadlessContext::create(kFrame, kFrame);
    ASSERT_NE(context, nullptr);
    old.reset();
    renderer = std::make_unique<Renderer>(*context);
    stage.setRenderer(renderer.get());
    stage.resumeDrawing();
    EXPECT_TRUE(near(at(frame(), 8, 8), {0, 255, 0, 255})) << "what was drawn while away";
}

TEST_F(render, SdlWindowHasStencilAndNoSyntheticInput) {
    // Only one context at a time: drop the headless one first.
    Stage::destroyInstance();
    renderer.reset();
    context.reset();
    // The off-screen SDL driver gives a real GL context without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = SdlWindowContext::create("test", 32, 48);
    if (!window) {
        GTEST_SKIP() << "SDL cannot open a GL window here";
    }
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_GE(stencilBits, 8) << "on-screen clipping needs an 8-bit stencil";
    Renderer renderer(*window);
    renderer.beginFrame({32, 48}, RgbaF(0, 0, 1, 1));
    renderer.endFrame();
    const Image* image = window->readPixels();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getHeight(), 48);
    EXPECT_TRUE(near(image->getPixel(3, 3), {0, 0, 255, 255}));
}

TEST_F(render, AnimateStepsThroughFramesAndRestoresTheOriginal) {
    Texture* texture = solidTexture(8, 2, {255, 255, 255, 255});
    const RefPtr<AtlasFrame> original = AtlasFrame::createWithTexture(texture, {0, 0, 2, 2});
    AtlasFrame* first = AtlasFrame::createWithTexture(texture, {2, 0, 2, 2});
    AtlasFrame* second = AtlasFrame::createWithTexture(texture, {4, 0, 3, 2});
    Animation* animation = Animation::createWithFrames({first, second}, 0.5f);
    animation->setRestoresFirstFrame(true);
    AnimationLibrary::getInstance().addAnimation(animation, "blink");

    Sprite* sprite = Sprite::createWithSpriteFrame(original.get());
    scene->addChild(sprite);
    PlayFrames* animate = PlayFrames::create(AnimationLibrary::getInstance().getAnimation("blink"));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
    RefPtr<Sprite> keep(sprite);
    sprite->startAction(animate);

    Stage& stage = Stage::getInstance();
    stage.setMaxDeltaTime(1.0f);
    stage.step(0.0f);
    stage.step(0.25f);
    EXPECT_TRUE(sprite->showsFrame(first));
    stage.step(0.5f);
    EXPECT_TRUE(sprite->showsFrame(second));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 2));
    stage.step(0.5f);
    EXPECT_EQ(sprite->getRunningActionCount(), 0u);
    EXPECT_TRUE(sprite->showsFrame(original.get()));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
}

TEST_F(render, DesignResolutionIsMappedOntoTheFrame) {
    // A 32 x 32 design drawn into the 64 x 64 frame: one design unit is two pixels, rect clips included.
    Stage::getInstance().setDesignSize(32, 32, ScalePolicy::KeepHeight);
    ScissorClip* clip = ScissorClip::create({0, 0, 8, 32});
    clip->addChild(ColorLayer::create({255, 255, 255, 255}, 16, 16));
    scene->addChild(clip);
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 14, 30), {255, 255, 255, 255}));
    EXPECT_TRUE(near(at(image, 17, 30), {0, 0, 0, 255})) << "clipped at design x 8 = pixel 16";
    EXPECT_TRUE(near(at(image, 10, 33), {0, 0, 0, 255})) << "layer ends at design y 16 = pixel 32";
}

TEST_F(render, ScreenOfAnEarlierFrameSizeIsDrawnCentredWithItsClips) {
    // The open 64 x 64 screen; the frame becomes twice as wide: the screen fills the middle half,
    // black bands either side, and a rectangle clip moves with it.
    ScissorClip* clip = ScissorClip::create({0, 0, 32, 64});
    clip->addChild(ColorLayer::create({255, 255, 255, 255}, 64, 64));
    scene->addChild(clip);
    Stage::getInstance().setFrameSize({2 * kFrame, kFrame});
    const Image* image = frame();
    // Frame pixels 0..16 (of the 64 the framebuffer has) are the left band.
    EXPECT_TRUE(near(at(image, 14, 30), {0, 0, 0, 255})) << "left band";
    EXPECT_TRUE(near(at(image, 18, 30), {255, 255, 255, 255})) << "the screen's left half";
    EXPECT_TRUE(near(at(image, 34, 30), {0, 0, 0, 255})) << "clipped at the screen's x 32";
    EXPECT_TRUE(near(at(image, 50, 30), {0, 0, 0, 255})) << "right band";
}

TEST_F(render, AWindowSizedColourLayerAlsoPaintsTheBands) {
    // A dimming layer made window-sized covers the whole frame, bands included; one given a size keeps to
    // it. The frame becomes twice as wide as the open 64 x 64 screen.
    scene->addChild(ColorLayer::create({0, 0, 255, 255}));
    scene->addChild(ColorLayer::create({255, 0, 0, 255}, 64, 32));
    Stage::getInstance().setFrameSize({2 * kFrame, kFrame});
    const Image* image = frame();
    // Frame pixels 0..16 and 48..64 (of the 64 the framebuffer has) are the bands.
    EXPECT_TRUE(near(at(image, 4, 50), {0, 0, 255, 255})) << "left band";
    EXPECT_TRUE(near(at(image, 60, 50), {0, 0, 255, 255})) << "right band";
    EXPECT_TRUE(near(at(image, 4, 10), {0, 0, 255, 255})) << "left band beside the sized layer";
    EXPECT_TRUE(near(at(image, 32, 10), {255, 0, 0, 255})) << "the sized layer in the screen";
}

TEST_F(render, TintAndGreyscaleShading) {
    struct Case {
        Rgb tint;
        ShaderKind shader;
        BlendMode blend;
        Rgba expected;
    };
    // Picture: orange (255, 128, 0) at alpha 255, over a black frame.
    const Case cases[] = {
        {{255, 255, 255}, ShaderKind::TextureColor, BlendMode::premultiplied(), {255, 128, 0, 255}},
        {{128, 255, 255}, ShaderKind::TextureColor, BlendMode::premultiplied(), {128, 128, 0, 255}},
        // 0.299 * 255 + 0.587 * 128 = 151.4
        {{255, 255, 255}, ShaderKind::Grayscale, BlendMode::premultiplied(), {151, 151, 151, 255}},
        // Additive over a grey backdrop of 100.
        {{255, 255, 255}, ShaderKind::TextureColor, BlendMode::additive(), {255, 228, 100, 255}},
    };
    for (const Case& c : cases) {
        scene->clearChildren();
        scene->addChild(ColorLayer::create(
            {100, 100, 100, c.blend == BlendMode::additive() ? uint8_t(255) : uint8_t(0)}));
        Sprite* sprite = Sprite::createWithTexture(solidTexture(8, 8, {255, 128, 0, 255}));
        sprite->setPosition(32, 32);
        sprite->setColor(c.tint);
        sprite->setShaderKind(c.shader);
        sprite->setBlendMode(c.blend);
        scene->addChild(sprite);
        SCOPED_TRACE(static_cast<int>(c.shader));
        EXPECT_TRUE(near(at(frame(), 32, 32), c.expected));
    }
}

namespace {
// Paints into a render texture from inside the scene's own drawing, which flushes mid-frame.
struct PaintsWhileDrawn : Node {
    RefPtr<RenderTexture> target = RenderTexture::create(4, 4);
    void draw(Renderer&, const Transform2D&) override {
        target->beginCleared(1, 1, 1, 1);
        target->end();
    }
};
} // namespace

TEST_F(render, DrawingIntoATextureMidClipKeepsTheClip) {
    Sprite* stencil = Sprite::createWithTexture(solidTexture(1, 1, {255, 255, 255, 255}));
    stencil->setAnchorPoint({0, 0});
    stencil->setScale(32, 64);
    StencilClip* clip = StencilClip::create(stencil);
    ScissorClip* rect = ScissorClip::create({0, 0, 64, 32});
    clip->addChild(rect);
    rect->addChild(ColorLayer::create({255, 0, 0, 255}, 64, 64));
    auto* painter = new PaintsWhileDrawn();
    rect->addChild(painter);
    painter->release();
    // A render texture shown for the first time sets up its framebuffer between two flushes.
    rect->addChild(RenderTexture::create(2, 2));
    rect->addChild(ColorLayer::create({0, 255, 0, 255}, 64, 64));
    scene->addChild(clip);
    // Content after the painter is still clipped to x < 32 (stencil) and y < 32 (scissor).
    const Image* image = frame();
    EXPECT_TRUE(near(at(image, 16, 16), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 48, 16), {0, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 16, 48), {0, 0, 0, 255}));
    const RefPtr<Image> painted = painter->target->copyToImage();
    EXPECT_TRUE(near(painted->getPixel(1, 1), {255, 255, 255, 255}));
}

TEST_F(render, StencilRunsWithItsClipUnlessItLivesElsewhere) {
    Sprite* own = Sprite::create();
    StencilClip* clip = StencilClip::create(own);
    scene->addChild(clip);
    EXPECT_TRUE(own->isRunning());
    RefPtr<StencilClip> keepClip(clip);
    clip->detach(false);
    EXPECT_FALSE(own->isRunning());

    // A render texture shown in the scene and used as a stencil keeps running with the scene.
    RenderTexture* shared = RenderTexture::create(4, 4);
    scene->addChild(shared);
    StencilClip* other = StencilClip::create(shared);
    scene->addChild(other);
    other->detach();
    EXPECT_TRUE(shared->isRunning());
}

TEST_F(render, CacheLookupsOfAbsentNamesStayQuiet) {
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    TextureStore& cache = TextureStore::getInstance();
    Texture* made = cache.loadTexture(solidImage(2, 2, {1, 2, 3, 255}), "made-in-memory");
    EXPECT_EQ(cache.findTexture("made-in-memory"), made);
    EXPECT_EQ(cache.findTexture("img/not-loaded.png"), nullptr);
    cache.removeTextureByKey("img/not-loaded.png");
    FrameAtlas::getInstance().removeSheet("img/not-loaded.plist");
    setLogSink(previous);
    EXPECT_TRUE(lines.empty()) << lines.front();
}
