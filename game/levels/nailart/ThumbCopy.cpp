#include "game/levels/nailart/ThumbCopy.h"

#include "game/hand/NailFlash.h"
#include "game/hand/NailShape.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/node/StencilClip.h"
#include "engine/sprites/RenderTexture.h"

#include <string>

namespace {

std::string thumbOutline(int shape) {
    return std::string("#muzhi_") + nailShapeWord(shape) + "_3.png";
}

// The sixth nail's flat sprite drawn where it would lie on the thumb, then put back upright.
void drawOntoThumb(eng::RenderTexture* surface, eng::Sprite* flat, const NailFlash* thumb,
                   const SixthNailPlace& place) {
    const eng::Vec2 home = flat->getPosition();
    flat->setPosition(perVec2(0.508f, 0.5183f, thumb));
    flat->setRotation(place.rotation);
    flat->setScale(place.scale);
    surface->beginCleared(0, 0, 0, 0);
    surface->drawNode(flat);
    surface->end();
    flat->setPosition(home);
    flat->setRotation(0.0f);
    flat->setScale(1.0f);
}

} // namespace

void copySixthNailToThumb(NailFlash* sixth, NailFlash* thumb, const SixthNailPlace& place, int shape,
                          bool withPattern) {
    const int width = static_cast<int>(thumb->getContentSize().width);
    const int height = static_cast<int>(thumb->getContentSize().height);
    // A thumb without its picture has nothing to paint on.
    if (width < 1 || height < 1) {
        return;
    }
    for (const NailFlash::Layer layer : NailFlash::kLayers) {
        if (layer == NailFlash::Layer::Pattern && !withPattern) {
            continue;
        }
        eng::RenderTexture* surface = eng::RenderTexture::create(width, height);
        if (surface == nullptr) {
            return;
        }
        surface->setPosition(perVec2(0.5f, 0.5f, thumb));
        if (eng::Sprite* flat = sixth->layerSprite(layer)) {
            drawOntoThumb(surface, flat, thumb, place);
        }
        eng::Sprite* stencil = createSp(thumbOutline(shape));
        stencil->setPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
        eng::StencilClip* clip = eng::StencilClip::create(stencil);
        clip->setInverted(false);
        clip->setMaskAlphaCutoff(0.0f);
        clip->setName(NailFlash::layerClipName(layer));
        clip->addChild(surface);
        eng::Node* container = thumb->layerContainer(layer);
        thumb->removeLayerContent(container);
        container->addChild(clip);
        thumb->flattenLayer(layer);
    }
}
