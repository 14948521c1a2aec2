/*
 * Turns names into sprites and frames, with an empty sprite standing in when nothing can be
 * loaded. spriteFromName does the lookup for kzu_CreateSprite, which kzu_CreateFlipSprite calls
 * twice to build its mirrored pair. kzu_GetSpriteFrame does its own lookup, because it needs only
 * the frame.
 */
#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/render/TextureStore.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

namespace {

// Null for an empty name or a failed load; kzu_CreateSprite turns that into an empty sprite.
eng::Sprite* spriteFromName(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    if (eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrameQuietly(name)) {
        return eng::Sprite::createWithSpriteFrame(frame);
    }
    return eng::Sprite::create(name);
}

} // namespace

eng::AtlasFrame* kzu_EmptySpriteFrame() {
    // The sprite is only a temporary; the static reference is what keeps its frame alive after it.
    static eng::RefPtr<eng::AtlasFrame> empty(eng::Sprite::create()->getAtlasFrame());
    return empty.get();
}

eng::AtlasFrame* kzu_GetSpriteFrame(const std::string& name) {
    if (!name.empty()) {
        if (eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrameQuietly(name)) {
            return frame;
        }
        if (eng::Sprite* sprite = eng::Sprite::create(name)) {
            // No reference is taken for the caller, so code that keeps the frame must retain it.
            return sprite->getAtlasFrame();
        }
    }
    return eng::Sprite::create()->getAtlasFrame();
}

eng::Sprite* kzu_CreateSprite(const std::string& name) {
    if (name.empty()) {
        return eng::Sprite::create();
    }
    eng::Sprite* sprite = spriteFromName(name);
    if (sprite == nullptr) {
        return eng::Sprite::create();
    }
    sprite->setName(name);
    return sprite;
}

eng::Sprite* kzu_CreateFlipSprite(const std::string& name, bool horizontal) {
    eng::Sprite* first = kzu_CreateSprite(name);
    eng::Sprite* second = kzu_CreateSprite(name);
    first->setTag(1);
    second->setTag(2);
    const eng::Size picture = first->getContentSize();
    eng::Node* container = eng::Node::create();
    if (horizontal) {
        // Both halves meet at x = picture.width. A 40x30 picture gives an 80x30 container, with
        // the first half over x 0 to 40 and the mirrored one over 40 to 80.
        first->setAnchorPoint({1.0f, 0.5f});
        second->setAnchorPoint({0.0f, 0.5f});
        second->setFlippedX(true);
        container->setContentSize({picture.width * 2, picture.height});
        first->setPosition(picture.width, picture.height / 2);
        second->setPosition(picture.width, picture.height / 2);
    } else {
        first->setAnchorPoint({0.5f, 0.0f});
        second->setAnchorPoint({0.5f, 1.0f});
        second->setFlippedY(true);
        container->setContentSize({picture.width, picture.height * 2});
    }
    container->addChild(first);
    container->addChild(second);
    eng::Sprite* wrapper = eng::Sprite::create();
    // The wrapper has no picture to take a size from, so it copies the container's for callers
    // that measure it.
    wrapper->setContentSize(container->getContentSize());
    wrapper->addChild(container);
    return wrapper;
}

void kzu_RemoveTexture(const std::string& name, bool alsoFrame) {
    if (alsoFrame) {
        eng::FrameAtlas::getInstance().removeFrame(name);
    }
    eng::TextureStore::getInstance().removeTextureByKey(name);
}
