#include "game/shell/BackgroundLayer.h"

#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

namespace {
constexpr int kBgSpriteZ = -100;
constexpr int kColorLayerZ = -101;
} // namespace

BackgroundLayer* BackgroundLayer::create() {
    return eng::makeReleasedAtFrameEnd<BackgroundLayer>();
}

bool BackgroundLayer::init() {
    return eng::Layer::init();
}

void BackgroundLayer::addSwallowTouches() {
    auto* listener = eng::TouchListener::create();
    listener->setConsumesTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) {
        return true;
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);
}

void BackgroundLayer::removeSwallowTouches() {
    eng::Stage::getInstance().getEventRouter().removeListenersOf(this);
}

void BackgroundLayer::placeBgSprite(eng::Sprite* sprite) {
    sprite->setPosition(perVec2(0.5f, 0.5f, nullptr));
    addChild(sprite, kBgSpriteZ);
    m_bgSprite = sprite;
}

void BackgroundLayer::setBgSprite(const std::string& name) {
    if (m_bgSprite == nullptr) {
        placeBgSprite(createSp(name));
        return;
    }
    eng::Texture* texture = eng::ResourceFiles::getInstance().fileExists(name)
                                ? eng::TextureStore::getInstance().loadTexture(name)
                                : nullptr;
    if (texture) {
        const eng::Size size = m_bgSprite->getContentSize();
        m_bgSprite->setAtlasFrame(
            eng::AtlasFrame::createWithTexture(texture, eng::Rect(0, 0, size.width, size.height)));
    } else if (eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrameQuietly(name)) {
        m_bgSprite->setAtlasFrame(frame);
    }
}

void BackgroundLayer::setBgSprite(eng::Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    if (m_bgSprite == nullptr) {
        placeBgSprite(sprite);
        return;
    }
    if (eng::AtlasFrame* frame = sprite->getAtlasFrame()) {
        m_bgSprite->setAtlasFrame(frame);
    }
}

void BackgroundLayer::setBgSpriteScale(float scale) {
    if (m_bgSprite) {
        m_bgSprite->setScale(scale);
    }
}

void BackgroundLayer::setRgba(const eng::Rgba& color) {
    if (m_colorLayer == nullptr) {
        m_colorLayer = eng::ColorLayer::create(color);
        addChild(m_colorLayer, kColorLayerZ);
    }
    m_colorLayer->setColor(color.rgb());
    m_colorLayer->setOpacity(color.a);
}
