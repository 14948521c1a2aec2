/*
 * Looks a name up as a cached frame, then as a picture file, and falls back to an empty
 * nine-slice.
 */
#include "guilib/Classes/gui/kzuScale9.h"

#include "engine/resources/ResourceFiles.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/ui/NineSliceSprite.h"

eng::ui::NineSliceSprite* kzu_CreateScale9Sprite(const std::string& name, const eng::Size& size) {
    eng::ui::NineSliceSprite* sprite = nullptr;
    if (eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrameQuietly(name)) {
        sprite = eng::ui::NineSliceSprite::createWithSpriteFrame(frame);
    } else if (!name.empty() && eng::ResourceFiles::getInstance().fileExists(name)) {
        // A file that exists but does not load leaves the pointer null and so takes the empty
        // fallback below.
        sprite = eng::ui::NineSliceSprite::create(name);
    }
    if (sprite == nullptr) {
        sprite = eng::ui::NineSliceSprite::create();
    }
    if (size.width > 0 && size.height > 0) {
        sprite->setPreferredSize(size);
    }
    return sprite;
}
