// The fill-rate floor under the sprite benchmark: the pixels of N 32 x 32 sprites (N x 1024, with the
// same texture, shader, blending and sampling) shaded as a few frame-sized quads in one draw call, each
// frame finished (glFinish) before the next, like the sprite benchmark's wait policy. What is left
// between the two is the cost of many small quads: the engine's vertex work and upload, and the
// rasteriser's set-up and binning of each triangle.
//
// Arguments: sprites (whose pixels to shade), savings (PixelSavings::fromBits, as the sprite benchmark).
// Counters as the sprite benchmark's; `quads` is how many quads carry the pixels.
#include "BenchClock.h"
#include "SpriteTexture.h"

#include "engine/node/Node.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

using namespace eng;

namespace {

using bench::kHeight;
using bench::kSpriteSize;
using bench::kWidth;

// A quad over x [0, width) and y [0, height), one texel a pixel: the texture repeats across it.
Quad tiledQuad(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float u = w / kSpriteSize, v = h / kSpriteSize;
    Quad q;
    q.bl = {0.0f, 0.0f, 255, 255, 255, 255, 0.0f, v};
    q.br = {w, 0.0f, 255, 255, 255, 255, u, v};
    q.tl = {0.0f, h, 255, 255, 255, 255, 0.0f, 0.0f};
    q.tr = {w, h, 255, 255, 255, 255, u, 0.0f};
    return q;
}

// Exactly `pixels` pixels: whole frames, then whole rows, then part of a row.
std::vector<Quad> floorQuads(long pixels) {
    std::vector<Quad> quads;
    const long frame = static_cast<long>(kWidth) * kHeight;
    for (; pixels >= frame; pixels -= frame) {
        quads.push_back(tiledQuad(kWidth, kHeight));
    }
    if (pixels >= kWidth) {
        quads.push_back(tiledQuad(kWidth, static_cast<int>(pixels / kWidth)));
        pixels %= kWidth;
    }
    if (pixels > 0) {
        quads.push_back(tiledQuad(static_cast<int>(pixels), 1));
    }
    return quads;
}

class FloorNode : public Node {
public:
    bool init(Texture* texture, std::vector<Quad> quads) {
        _texture = texture;
        _quads = std::move(quads);
        return Node::init();
    }

    void draw(Renderer& renderer, const Transform2D&) override {
        renderer.drawQuads(_texture, _quads.data(), _quads.size());
    }

private:
    Texture* _texture = nullptr;
    std::vector<Quad> _quads;
};

void BM_FloorFrame(benchmark::State& state) {
    auto context = HeadlessContext::create(kWidth, kHeight);
    if (!context) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const long sprites = state.range(0);
    {
        Renderer renderer(*context);
        renderer.setPixelSavings(PixelSavings::fromBits(static_cast<int>(state.range(1))));
        Scene* scene = bench::startBenchStage(renderer);
        Stage& stage = Stage::getInstance();
        RefPtr<Texture> texture = bench::makeSpriteTexture();
        // The sprites' texture clamps; tiling it needs repeat (32 is a power of two, so GLES2 allows it).
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        std::vector<Quad> quads = floorQuads(sprites * kSpriteSize * kSpriteSize);
        const auto quadCount = static_cast<double>(quads.size());
        scene->addChild(makeReleasedAtFrameEnd<FloorNode>(texture.get(), std::move(quads)));
        stage.step(0.0f);
        glFinish();

        bench::FrameClock clock;
        for (auto _ : state) {
            stage.step(1.0f / 60.0f);
            glFinish();
            clock.addFrames(1);
        }
        clock.report(state);
        state.counters["draw_calls"] = renderer.getDrawCallsLastFrame();
        state.counters["quads"] = quadCount;
        Stage::destroyInstance();
    }
}

void floorArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sprites", "savings"});
    for (int sprites : {1000, 10000, 50000}) {
        for (int savings : {0, 7}) {
            b->Args({sprites, savings});
        }
    }
}

} // namespace

BENCHMARK(BM_FloorFrame)->Apply(floorArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
