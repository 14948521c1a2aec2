// The sprite benchmarks' frame and picture: one 32 x 32 texture at 768 x 1280, shared so the sprites and
// their fill-rate floor shade the same texels with the same shader and blending.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <cstdint>
#include <vector>

namespace bench {

constexpr int kWidth = 768;
constexpr int kHeight = 1280;
constexpr int kSpriteSize = 32;

// A disc on a clear square, like a colour-keyed icon: opaque inside, transparent around.
inline eng::RefPtr<eng::Texture> makeSpriteTexture() {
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
    eng::Image image;
    image.initFromPixels(pixels.data(), kSpriteSize, kSpriteSize, false);
    auto texture = eng::RefPtr<eng::Texture>::adopt(new eng::Texture());
    texture->initFromImage(&image);
    return texture;
}

// The stage both benchmarks draw on: the whole frame one design unit a pixel, an empty scene running.
inline eng::Scene* startBenchStage(eng::Renderer& renderer) {
    eng::Stage& stage = eng::Stage::getInstance();
    stage.setFrameSize({kWidth, kHeight});
    stage.setDesignSize(kWidth, kHeight, eng::ScalePolicy::KeepHeight);
    stage.setRenderer(&renderer);
    eng::Scene* scene = eng::Scene::create();
    stage.startWithScene(scene);
    return scene;
}

} // namespace bench
