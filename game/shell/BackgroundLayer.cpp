#include "game/shell/BackgroundLayer.h"

#include "game/shell/NodePosition.h"
#include "game/shell/SpriteHelpers.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {
constexpr int kBgSpriteZ = -100;
constexpr int kColorLayerZ = -101;
} // namespace

BackgroundLayer* BackgroundLayer::create() {
    return eng::makeAutoreleased<BackgroundLayer>();
}

bool BackgroundLayer::init() {
    return eng::Layer::init();
}

void BackgroundLayer::addSwallowTouches() {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) {
        return true;
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void BackgroundLayer::removeSwallowTouches() {
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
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
    eng::Texture2D* texture = eng::FileUtils::getInstance().isFileExist(name)
                                  ? eng::TextureCache::getInstance().addImage(name)
                                  : nullptr;
    if (texture) {
        const eng::Size size = m_bgSprite->getContentSize();
        m_bgSprite->setSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, size.width, size.height)));
    } else if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        m_bgSprite->setSpriteFrame(frame);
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
    if (eng::SpriteFrame* frame = sprite->getSpriteFrame()) {
        m_bgSprite->setSpriteFrame(frame);
    }
}

void BackgroundLayer::setBgSpriteScale(float scale) {
    if (m_bgSprite) {
        m_bgSprite->setScale(scale);
    }
}

void BackgroundLayer::setColor4B(const eng::Color4B& color) {
    if (m_colorLayer == nullptr) {
        m_colorLayer = eng::LayerColor::create(color);
        addChild(m_colorLayer, kColorLayerZ);
    }
    m_colorLayer->setColor(color.rgb());
    m_colorLayer->setOpacity(color.a);
}
