#include "game/levels/nailart/NailCanvas.h"

#include "game/hand/NailShape.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/node/StencilClip.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

namespace {

std::string outlineFrame(int shape) {
    return std::string("#meijia_") + nailShapeWord(shape) + "_2.png";
}

// The nail's outline as a stencil at its centre.
eng::StencilClip* outlineClip(NailFlash* nail, eng::Sprite* outline, const char* name) {
    outline->setPosition(perVec2Center(nail));
    eng::StencilClip* clip = eng::StencilClip::create(outline);
    clip->setInverted(false);
    clip->setMaskAlphaCutoff(0.0f);
    clip->setName(name);
    return clip;
}

} // namespace

void NailCanvas::setNail(NailFlash* nail) {
    if (nail == m_nail.get()) {
        return;
    }
    m_nail = nail;
    m_polishSurface = nullptr;
    m_patternSurface = nullptr;
}

void NailCanvas::take(NailFlash* nail, int shape) {
    if (nail == nullptr) {
        return;
    }
    setNail(nail);
    nail->addBottomSp(std::string("meijia_") + nailShapeWord(shape) + "_3.png");
    m_polishSurface = takeOverLayer(NailFlash::Layer::Polish, shape);
    m_patternSurface = takeOverLayer(NailFlash::Layer::Pattern, shape);
    takeOverDecoration(shape);
}

eng::RenderTexture* NailCanvas::takeOverLayer(NailFlash::Layer layer, int shape) {
    NailFlash* nail = m_nail.get();
    eng::Node* container = nail->layerContainer(layer);
    const int width = static_cast<int>(nail->getContentSize().width);
    const int height = static_cast<int>(nail->getContentSize().height);
    eng::Sprite* outline = createSp(outlineFrame(shape));
    // A nail without its picture or outline has nothing to paint on: no surfaces, nothing cut.
    if (container == nullptr || width < 1 || height < 1 || outline->getContentSize().width < 1.0f) {
        return nullptr;
    }
    eng::RenderTexture* surface = eng::RenderTexture::create(width, height);
    if (surface == nullptr) {
        return nullptr;
    }
    surface->setPosition(perVec2(0.5f, 0.5f, nail));
    // Earlier paint, live or flat, carries over into the new surface.
    surface->beginCleared(0, 0, 0, 0);
    surface->drawNode(container);
    surface->end();
    eng::StencilClip* clip = outlineClip(nail, outline, NailFlash::layerClipName(layer));
    clip->addChild(surface);
    nail->removeLayerContent(container);
    container->addChild(clip);
    return surface;
}

void NailCanvas::takeOverDecoration(int shape) {
    NailFlash* nail = m_nail.get();
    eng::Node* container = nail->layerContainer(NailFlash::Layer::Decoration);
    eng::Node* floor = nail->getDecorateFloor();
    if (container == nullptr || floor == nullptr) {
        return;
    }
    nail->removeLayerContent(container);
    // A clip of an earlier opening may still hold the floor until the frame ends.
    if (floor->getParent()) {
        floor->detach();
    }
    eng::StencilClip* clip = outlineClip(nail, createSp(outlineFrame(shape)),
                                         NailFlash::layerClipName(NailFlash::Layer::Decoration));
    clip->addChild(floor);
    container->addChild(clip);
}

bool NailCanvas::contains(const eng::Vec2& nailPoint) const {
    if (!m_nail) {
        return false;
    }
    const eng::Size& size = m_nail->getContentSize();
    return eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(nailPoint);
}

void NailCanvas::drawPicture(eng::RenderTexture* surface, const std::string& file, bool clear) const {
    if (!m_nail || surface == nullptr) {
        return;
    }
    // Not pooled: the big picture's texture must be free for the clean-up right after.
    auto* picture = new eng::Sprite();
    picture->initFromFile(file);
    picture->setPosition(perVec2Center(m_nail.get()));
    if (clear) {
        surface->beginCleared(0, 0, 0, 0);
    } else {
        surface->begin();
    }
    surface->drawNode(picture);
    surface->end();
    picture->release();
}

void NailCanvas::wipe() {
    if (!m_nail) {
        return;
    }
    m_nail->clearOrnaments();
    for (eng::RenderTexture* surface : {m_polishSurface, m_patternSurface}) {
        if (surface) {
            surface->beginCleared(0, 0, 0, 0);
            surface->end();
        }
    }
}
