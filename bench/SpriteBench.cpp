// Whole headless frames of N moving 32 x 32 sprites from one texture at 768 x 1280, made to compare with
// SDL's testsprite2: the sprites move by whole pixels (one pixel a frame at most, on each axis) and
// bounce inside the frame.
//
// Arguments: sprites, frame policy, savings.
//   policy 0 (wait): every frame is finished on the GPU (glFinish) before the next starts;
//   policy 1 (pipelined): frames are queued back to back and drained once every kFramesPerDrain.
//   savings: the renderer's pixel savings (PixelSavings::fromBits, see Renderer.h): 0 none, 1 nearest
//   sampling when pixel-exact, 4 plain texture when untinted, 7 all; to weigh each in one run.
// Counters per frame: frame_ms (wall), cpu_ms (this thread's CPU: the engine's own work, which
// waiting does not add to), process_cpu_ms (every thread: the rasteriser's too). items_per_second is
// frames per second, as testsprite2 prints. Compare like with like: wait with wait.
#include "BenchClock.h"
#include "SpriteTexture.h"

#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace eng;

namespace {

using bench::kHeight;
using bench::kSpriteSize;
using bench::kWidth;
constexpr int kFramesPerDrain = 16;

struct Mover {
    Sprite* sprite;
    int x, y, dx, dy;
};

void move(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.x += m.dx;
        m.y += m.dy;
        if (m.x < 0 || m.x >= kWidth - kSpriteSize) {
            m.dx = -m.dx;
            m.x += 2 * m.dx;
        }
        if (m.y < 0 || m.y >= kHeight - kSpriteSize) {
            m.dy = -m.dy;
            m.y += 2 * m.dy;
        }
        m.sprite->setPosition(static_cast<float>(m.x), static_cast<float>(m.y));
    }
}

void BM_SpriteFrame(benchmark::State& state) {
    auto context = HeadlessContext::create(kWidth, kHeight);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool pipelined = state.range(1) == 1;
    {
        Renderer renderer(*context);
        renderer.setPixelSavings(PixelSavings::fromBits(static_cast<int>(state.range(2))));
        Scene* scene = bench::startBenchStage(renderer);
        Stage& stage = Stage::getInstance();
        RefPtr<Texture> texture = bench::makeSpriteTexture();
        std::mt19937 random(1);
        std::uniform_int_distribution<int> across(0, kWidth - kSpriteSize - 1);
        std::uniform_int_distribution<int> down(0, kHeight - kSpriteSize - 1);
        std::uniform_int_distribution<int> speed(-1, 1);
        std::vector<Mover> movers;
        movers.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture.get());
            sprite->setAnchorPoint({0.0f, 0.0f});
            scene->addChild(sprite);
            Mover m{sprite, across(random), down(random), 0, 0};
            while (m.dx == 0 && m.dy == 0) {
                m.dx = speed(random);
                m.dy = speed(random);
            }
            movers.push_back(m);
        }
        move(movers);
        stage.step(0.0f);
        glFinish();

        bench::FrameClock clock;
        for (auto _ : state) {
            const int frames = pipelined ? kFramesPerDrain : 1;
            for (int f = 0; f < frames; ++f) {
                move(movers);
                stage.step(1.0f / 60.0f);
            }
            glFinish();
            clock.addFrames(frames);
        }
        clock.report(state);
        state.counters["draw_calls"] = renderer.getDrawCallsLastFrame();
        Stage::destroyInstance();
    }
}

void spriteArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sprites", "pipelined", "savings"});
    for (int sprites : {1000, 10000, 50000}) {
        for (int policy : {0, 1}) {
            for (int savings : {0, 1, 4, 7}) {
                b->Args({sprites, policy, savings});
            }
        }
    }
}

} // namespace

BENCHMARK(BM_SpriteFrame)->Apply(spriteArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
