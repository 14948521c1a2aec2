/*
 * Keeps a picture and a colour layer behind a screen's content and surrounds a full-height picture
 * with mirrored copies of itself. placeBgSprite() takes the first sprite; later names or sprites
 * only change its frame. Each setter that touches the picture's frame or scale ends in
 * continueSideways(), which makes, updates or removes the copies, so they follow the picture as
 * long as it is changed through this class.
 */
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

#include <cmath>
#include <vector>

namespace {
constexpr int kBgSpriteZ = -100;
constexpr int kColorLayerZ = -101;
constexpr const char* kContinuationName = "bgContinued";
// The copy in column c and row r (the picture itself is 0, 0) carries the tag base + 100 r + c, clear of
// the tags screens give the picture's own children (the level houses are 1 to 4).
constexpr int kContinuationTagBase = 9000;
// Must exceed twice the columns per side, or rounding a tag back to its row would fail.
constexpr int kTagRow = 100;
// Two columns each side cover frames up to five backdrops wide, a row above and below frames up to three
// tall.
constexpr int kColumnsPerSide = 2;
constexpr int kRowsPerSide = 1;
// A picture at least this share of the screen's height is a backdrop.
constexpr float kBackdropShare = 0.98f;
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
    // Set before the copies are made, because continueSideways() works on this member.
    m_bgSprite = sprite;
    continueSideways();
}

void BackgroundLayer::continueSideways() {
    const eng::Size size = m_bgSprite->getContentSize();
    const float screenHeight = eng::Stage::getInstance().getScreenInDesign().height;
    // Measures the scaled height: on a screen 1280 high, a picture counts from 1254.4 up. A
    // picture of zero width does not count.
    const bool backdrop =
        size.width > 0.0f && size.height * m_bgSprite->getScaleY() >= kBackdropShare * screenHeight;
    std::vector<eng::Sprite*> copies;
    for (eng::Node* child : m_bgSprite->getChildren()) {
        if (child->getName() == kContinuationName) {
            copies.push_back(static_cast<eng::Sprite*>(child));
        }
    }
    if (!backdrop) {
        for (eng::Sprite* copy : copies) {
            copy->detach();
        }
        return;
    }
    if (copies.empty()) {
        // Three rows of five places less the middle one give 14 copies, made once and reused;
        // their frame is set below.
        for (int row = -kRowsPerSide; row <= kRowsPerSide; ++row) {
            for (int column = -kColumnsPerSide; column <= kColumnsPerSide; ++column) {
                if (row == 0 && column == 0) {
                    continue;
                }
                eng::Sprite* copy = eng::Sprite::create();
                copy->setName(kContinuationName);
                copy->setTag(kContinuationTagBase + kTagRow * row + column);
                m_bgSprite->addChild(copy);
                copies.push_back(copy);
            }
        }
    }
    // Each copy mirrors its neighbours, so every seam joins the picture to its own edge.
    for (eng::Sprite* copy : copies) {
        // The tag is read back by rounding, as plain division would misplace negative columns: row
        // 1, column -2 has place 98, which rounds to row 1 and leaves 98 - 100 = -2.
        const int place = copy->getTag() - kContinuationTagBase;
        const int row = static_cast<int>(std::lround(static_cast<float>(place) / kTagRow));
        const int column = place - kTagRow * row;
        if (eng::AtlasFrame* frame = m_bgSprite->getAtlasFrame()) {
            copy->setAtlasFrame(frame);
        }
        // The test is for not zero because -1 % 2 is -1 in C++.
        copy->setFlippedX(column % 2 != 0);
        copy->setFlippedY(row % 2 != 0);
        // In the picture's own unscaled space, so the picture's scale carries over: at width 100,
        // column -1 is centred at -50 and column 1 at 150.
        copy->setPosition({size.width * (0.5f + static_cast<float>(column)),
                           size.height * (0.5f + static_cast<float>(row))});
    }
}

void BackgroundLayer::setBgSprite(const std::string& name) {
    if (m_bgSprite == nullptr) {
        placeBgSprite(createSp(name));
        return;
    }
    // The file is tried first, and its existence checked, so a name that is only a frame does not
    // reach the texture loader.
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
    continueSideways();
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
    continueSideways();
}

void BackgroundLayer::setBgSpriteScale(float scale) {
    if (m_bgSprite) {
        m_bgSprite->setScale(scale);
        // A new scale can carry the picture over the backdrop limit either way: 640 high on a
        // screen of 1280 is a panel at scale 1 and a backdrop at 2.
        continueSideways();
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
