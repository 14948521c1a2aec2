// Test base: a running scene drawn headless at a small frame, one design unit per pixel, read back.
#pragma once

#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

class HeadlessScene : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    void SetUp() override {
        eng::Stage::destroyInstance();
        context = eng::HeadlessContext::create(kWidth, kHeight);
        ASSERT_NE(context, nullptr) << "no headless GL context";
        renderer = std::make_unique<eng::Renderer>(*context);
        eng::Stage& stage = eng::Stage::getInstance();
        stage.setFrameSize({kWidth, kHeight});
        stage.setDesignSize(kWidth, kHeight, eng::ScalePolicy::KeepHeight);
        stage.setRenderer(renderer.get());
        scene = eng::Scene::create();
        stage.startWithScene(scene);
    }
    void TearDown() override {
        eng::Stage::destroyInstance();
        renderer.reset();
        context.reset();
    }
    // One frame of dt, read back (row 0 at the top).
    eng::Image* frame(float dt = 0.0f) {
        eng::Stage::getInstance().step(dt);
        return context->readPixels();
    }
    // Pixel at design coordinates, y up.
    static eng::Rgba at(const eng::Image* image, int x, int y) {
        return image->getPixel(x, image->getHeight() - 1 - y);
    }
    static bool near(const eng::Rgba& a, const eng::Rgba& b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
    // Pixels within tolerance of the colour, inside [x0, x1) x [y0, y1) in design coordinates.
    static int count(const eng::Image* image, const eng::Rgba& colour, int x0, int y0, int x1, int y1,
                     int tolerance = 3) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += near(at(image, x, y), colour, tolerance) ? 1 : 0;
            }
        }
        return n;
    }
    // An RGBA picture (straight alpha) from a function of the pixel (x, y with y down).
    template <class F>
    static eng::Image* picture(int w, int h, F colourAt) {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const eng::Rgba c = colourAt(x, y);
                uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        eng::Image* image = eng::Image::create();
        image->initFromPixels(pixels.data(), w, h, false);
        return image;
    }

    std::unique_ptr<eng::HeadlessContext> context;
    std::unique_ptr<eng::Renderer> renderer;
    eng::Scene* scene = nullptr;
};
