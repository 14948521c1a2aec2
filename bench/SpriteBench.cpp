// One whole headless frame of N moving sprites from one small texture at 768 x 1280, finished on the
// GPU (glFinish) inside each iteration, like SDL's testsprite2 so the figures compare.
#include "engine/base/Random.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace eng;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1280;
constexpr int kSpriteSize = 32;

Texture* makeSpriteTexture() {
    std::vector<uint8_t> pixels(kSpriteSize * kSpriteSize * 4);
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            uint8_t* p = pixels.data() + (y * kSpriteSize + x) * 4;
            const int dx = x - kSpriteSize / 2, dy = y - kSpriteSize / 2;
            const bool inside = dx * dx + dy * dy < (kSpriteSize / 2) * (kSpriteSize / 2);
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = 200;
            p[3] = inside ? 255 : 0;
        }
    }
    Image image;
    image.initWithRawData(pixels.data(), kSpriteSize, kSpriteSize, false);
    auto* texture = new Texture();
    texture->initWithImage(&image);
    return texture;
}

void BM_SpriteFrame(benchmark::State& state) {
    auto context = HeadlessContext::create(kWidth, kHeight);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    {
        Renderer renderer(*context);
        Stage& stage = Stage::getInstance();
        stage.setFrameSize({kWidth, kHeight});
        stage.setDesignSize(kWidth, kHeight, ScalePolicy::FixedHeight);
        stage.setRenderer(&renderer);
        Scene* scene = Scene::create();
        stage.startWithScene(scene);

        RefPtr<Texture> texture = makeSpriteTexture();
        texture->release();
        const auto count = static_cast<std::size_t>(state.range(0));
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(0.0f, kWidth), down(0.0f, kHeight), speed(-4.0f, 4.0f);
        struct Mover {
            Sprite* sprite;
            Vec2 velocity;
        };
        std::vector<Mover> movers;
        movers.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture.get());
            sprite->setPosition(across(random), down(random));
            scene->addChild(sprite);
            movers.push_back({sprite, {speed(random), speed(random)}});
        }
        stage.step(0.0f);

        for (auto _ : state) {
            for (Mover& m : movers) {
                Vec2 p = m.sprite->getPosition() + m.velocity;
                if (p.x < 0 || p.x > kWidth) {
                    m.velocity.x = -m.velocity.x;
                }
                if (p.y < 0 || p.y > kHeight) {
                    m.velocity.y = -m.velocity.y;
                }
                m.sprite->setPosition(p);
            }
            stage.step(1.0f / 60.0f);
            glFinish();
        }
        state.counters["draw_calls"] = renderer.getDrawCallsLastFrame();
        state.counters["sprites"] = static_cast<double>(count);
        Stage::destroyInstance();
    }
}

} // namespace

BENCHMARK(BM_SpriteFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
