/*
 * Keeps a paintable nail as three layers, polish, pattern and decoration, whose containers hold
 * either clipped content under a fixed name or one flat sprite. A layer is photographed into an
 * image, the image is kept, and a sprite made from it replaces the container's content.
 * Flattening, copying from another nail and restoring all run on these steps, with a different
 * source or without the photograph. Loose ornaments live under a separate floor node, which is
 * photographed when the decoration layer has no clipped content.
 */
#include "game/hand/NailFlash.h"

#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/events/EventListener.h"
#include "engine/events/EventRouter.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"

namespace {
// From bottom to top the order is bed, polish, pattern, decoration.
constexpr int kPolishZ = -5;
constexpr int kPatternZ = -3;
constexpr int kDecorationZ = 1;
constexpr int kBedZ = -10;
} // namespace

NailFlash* NailFlash::create() {
    auto* nail = new NailFlash();
    if (!nail->init()) {
        delete nail;
        return nullptr;
    }
    nail->releaseAtFrameEnd();
    return nail;
}

// The containers come from initView, not from create, so this is the way to get a nail whose
// layers can be used.
NailFlash* NailFlash::createByFrameName(const std::string& name) {
    NailFlash* nail = create();
    if (nail == nullptr) {
        return nullptr;
    }
    // A missing frame leaves the empty picture; the layers still work.
    nail->initFromFrameName(name);
    nail->initView();
    return nail;
}

NailFlash::~NailFlash() = default;

void NailFlash::initView() {
    m_clipNailContainer = eng::Node::create();
    addChild(m_clipNailContainer, kPolishZ);
    m_clipFigureContainer = eng::Node::create();
    addChild(m_clipFigureContainer, kPatternZ);
    m_clipDecroateContainer = eng::Node::create();
    addChild(m_clipDecroateContainer, kDecorationZ);
    // The floor isn't added to the nail; the member's own reference keeps it, and the ornament
    // container below it, alive.
    m_decorateFloor = eng::Node::create();
    m_decroateContainer = eng::Node::create();
    m_decorateFloor->addChild(m_decroateContainer, 1);
}

// Renders one layer at the nail's size. It gives nullptr without a container, a render target or
// at least one whole pixel each way; with neither the named child nor a fallback it still returns
// a picture, fully transparent.
eng::RefPtr<eng::Image> NailFlash::photograph(eng::Node* container, const std::string& clipName,
                                              eng::Node* fallback) {
    const int width = static_cast<int>(getContentSize().width);
    const int height = static_cast<int>(getContentSize().height);
    if (container == nullptr || width < 1 || height < 1) {
        return nullptr;
    }
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(width, height);
    if (!target) {
        return nullptr;
    }
    // The container is centred only for the shot. It has to return to the origin afterwards,
    // because flatten places its sprite at the nail's centre within the container.
    container->setPosition(perVec2Center(this));
    eng::Node* content = container->getChildByName(clipName);
    if (content == nullptr) {
        content = fallback;
    }
    target->beginCleared(0, 0, 0, 0);
    if (content) {
        target->drawNode(content);
    }
    target->end();
    container->setPosition(0, 0);
    return target->copyToImage();
}

eng::RefPtr<eng::Image> NailFlash::getNailRenderImg() {
    return photograph(m_clipNailContainer, "clipp_finger", nullptr);
}

eng::RefPtr<eng::Image> NailFlash::getFigureRenderImg() {
    return photograph(m_clipFigureContainer, "clipp_figure", nullptr);
}

eng::RefPtr<eng::Image> NailFlash::getDecorateRenderImg() {
    return photograph(m_clipDecroateContainer, "clipp_decorate", m_decorateFloor.get());
}

// The flat sprite is one of the children removed here, so the layer's pointer to it is cleared as
// well and can't dangle.
void NailFlash::removeLayerContent(eng::Node* container) {
    if (container == nullptr) {
        return;
    }
    container->clearChildren();
    if (container == m_clipNailContainer) {
        m_showSp = nullptr;
    } else if (container == m_clipFigureContainer) {
        m_figureShowSp = nullptr;
    } else if (container == m_clipDecroateContainer) {
        m_decorateSp = nullptr;
    }
}

// The texture is made before the old content is removed, so a failure returns nullptr and leaves
// the layer as it was.
eng::Sprite* NailFlash::flatten(eng::Node* container, eng::Image* image, const std::string& name) {
    if (image == nullptr || container == nullptr) {
        return nullptr;
    }
    eng::Texture* texture = eng::Texture::createWithImage(image);
    if (texture == nullptr) {
        return nullptr;
    }
    eng::Sprite* flat = eng::Sprite::createWithTexture(texture);
    flat->setPosition(perVec2Center(this));
    flat->setName(name);
    removeLayerContent(container);
    container->addChild(flat);
    return flat;
}

void NailFlash::nailRenderToSp() {
    eng::Sprite* flat = flatten(m_clipNailContainer, m_showImg.get(), "showSp");
    if (flat == nullptr) {
        return;
    }
    m_showSp = flat;
    // The flat sprite now stands for the layer, so these two images are let go. m_showImg is kept,
    // as restoreFlatLayers rebuilds the sprite from it.
    setFloorImg(nullptr);
    setStencilImg(nullptr);
}

void NailFlash::figureRenderToSp() {
    eng::Sprite* flat = flatten(m_clipFigureContainer, m_figureShowImg.get(), "figureShowSp");
    if (flat == nullptr) {
        return;
    }
    m_figureShowSp = flat;
    setFigureFloorImg(nullptr);
    setFigureStencilImg(nullptr);
}

void NailFlash::decorateRenderToSp() {
    eng::Sprite* flat = flatten(m_clipDecroateContainer, m_decorateImg.get(), "decorateSp");
    if (flat) {
        m_decorateSp = flat;
    }
}

// What each layer is made of, in the order of Layer.
struct NailFlash::LayerParts {
    eng::Node* NailFlash::*container;
    eng::Sprite* NailFlash::*flat;
    const char* clipName;
    eng::RefPtr<eng::Image> (NailFlash::*photograph)();
    void (NailFlash::*keepImage)(eng::RefPtr<eng::Image>);
    void (NailFlash::*toSprite)();
};

// The enum value is the row index, so a new layer needs its row at the same position; otherwise
// one layer would work on another's container and image.
const NailFlash::LayerParts& NailFlash::partsOf(Layer layer) {
    static const LayerParts parts[] = {
        {&NailFlash::m_clipNailContainer, &NailFlash::m_showSp, "clipp_finger", &NailFlash::getNailRenderImg,
         &NailFlash::setShowImg, &NailFlash::nailRenderToSp},
        {&NailFlash::m_clipFigureContainer, &NailFlash::m_figureShowSp, "clipp_figure",
         &NailFlash::getFigureRenderImg, &NailFlash::setFigureShowImg, &NailFlash::figureRenderToSp},
        {&NailFlash::m_clipDecroateContainer, &NailFlash::m_decorateSp, "clipp_decorate",
         &NailFlash::getDecorateRenderImg, &NailFlash::setDecorateImg, &NailFlash::decorateRenderToSp},
    };
    return parts[static_cast<std::size_t>(layer)];
}

eng::Node* NailFlash::layerContainer(Layer layer) const {
    return this->*partsOf(layer).container;
}

eng::Sprite* NailFlash::layerSprite(Layer layer) const {
    return this->*partsOf(layer).flat;
}

const char* NailFlash::layerClipName(Layer layer) {
    return partsOf(layer).clipName;
}

// The photograph is taken by source, but this nail keeps the image and makes the sprite, so source
// keeps its own content. source may be this nail, which is how flattenLayer works. If the
// photograph is null, the layer's nodes stay unchanged.
void NailFlash::takeLayerFrom(NailFlash* source, Layer layer) {
    const LayerParts& parts = partsOf(layer);
    (this->*parts.keepImage)((source->*parts.photograph)());
    (this->*parts.toSprite)();
}

void NailFlash::flattenLayer(Layer layer) {
    takeLayerFrom(this, layer);
}

void NailFlash::flattenLayers() {
    for (const Layer layer : kLayers) {
        flattenLayer(layer);
    }
}

// Takes no new photograph: content added since the last one is replaced by the kept image, and a
// layer without an image is left alone.
void NailFlash::restoreFlatLayers() {
    for (const Layer layer : kLayers) {
        (this->*partsOf(layer).toSprite)();
    }
}

void NailFlash::copyLookOf(NailFlash* other) {
    if (other == nullptr || other == this) {
        return;
    }
    for (const Layer layer : kLayers) {
        takeLayerFrom(other, layer);
    }
    // The flat picture isn't enough: hasOrnamentAt and later photographs of the floor need the
    // ornaments as sprites.
    clearSelfAndCopyOtherDecorate(other);
}

// The name is stored just as createSp received it, because clearSelfAndCopyOtherDecorate builds
// its copies from getName.
eng::Sprite* NailFlash::addOrnament(const std::string& name, const eng::Vec2& point) {
    if (m_decroateContainer == nullptr) {
        return nullptr;
    }
    eng::Sprite* ornament = createSp(name);
    ornament->setName(name);
    ornament->setPosition(point);
    m_decroateContainer->addChild(ornament);
    m_decorateVec.push_back(ornament);
    return ornament;
}

// The point is in the coordinates of the ornament container, and the test uses bounding boxes, so
// transparent corners count as hits.
bool NailFlash::hasOrnamentAt(const eng::Vec2& point) const {
    for (const eng::Sprite* ornament : m_decorateVec) {
        if (ornament->getBoundsInParent().containsPoint(point)) {
            return true;
        }
    }
    return false;
}

// List and container must hold the same ornaments: hit tests and copying read the list, listeners
// go by the children.
void NailFlash::clearOrnaments() {
    m_decorateVec.clear();
    if (m_decroateContainer) {
        m_decroateContainer->clearChildren();
    }
}

// Its own ornaments go in every case, so passing nullptr or the nail itself simply clears them.
// Name and place are all that is carried over.
void NailFlash::clearSelfAndCopyOtherDecorate(NailFlash* other) {
    clearOrnaments();
    if (other == nullptr || other == this || m_decroateContainer == nullptr) {
        return;
    }
    const eng::Size from = other->getContentSize();
    const eng::Size to = getContentSize();
    for (const eng::Sprite* ornament : other->m_decorateVec) {
        const eng::Vec2 at = ornament->getPosition();
        // A zero-size source has no relative place; keep the copy at the origin then.
        const float x = from.width > 0 ? at.x / from.width * to.width : 0.0f;
        // Places scale with the nails: x 20 on a nail 80 wide becomes 30 on one 120 wide, and y
        // likewise.
        const float y = from.height > 0 ? at.y / from.height * to.height : 0.0f;
        addOrnament(ornament->getName(), {x, y});
    }
}

// Registers a clone for each ornament present now, not the listener passed in; ornaments added
// later need another call.
void NailFlash::addDecorateListener(eng::EventListener* listener) {
    if (listener == nullptr || m_decroateContainer == nullptr) {
        return;
    }
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    for (eng::Node* ornament : m_decroateContainer->getChildren()) {
        dispatcher.addListenerForNode(listener->clone(), ornament);
    }
}

void NailFlash::delDecorateListener() {
    if (m_decroateContainer == nullptr) {
        return;
    }
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    for (eng::Node* ornament : m_decroateContainer->getChildren()) {
        dispatcher.removeListenersOf(ornament, false);
    }
}

// While a bed exists it is returned whatever the name, so changing the picture takes delBottomSp
// first.
eng::Sprite* NailFlash::addBottomSp(const std::string& name) {
    if (m_bottomSp) {
        return m_bottomSp;
    }
    m_bottomSp = createSp("#" + name);
    m_bottomSp->setName("nailBottom");
    m_bottomSp->setPosition(perVec2(0.5f, 0.5f, this));
    addChild(m_bottomSp, kBedZ);
    return m_bottomSp;
}

void NailFlash::delBottomSp() {
    if (m_bottomSp) {
        m_bottomSp->detach();
        m_bottomSp = nullptr;
    }
}

// Leaves a bare nail but keeps the bed. The kept images have to go too, or restoreFlatLayers would
// bring the old look back.
void NailFlash::refresh() {
    clearOrnaments();
    removeLayerContent(m_clipDecroateContainer);
    removeLayerContent(m_clipFigureContainer);
    removeLayerContent(m_clipNailContainer);
    setDecorateImg(nullptr);
    setShowImg(nullptr);
    setFigureShowImg(nullptr);
}
