#include "guilib/Classes/gui/kzuScale9.h"

#include "engine/resources/FileUtils.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Scale9Sprite.h"

eng::ui::Scale9Sprite* kzu_CreateScale9Sprite(const std::string& name, const eng::Size& size) {
    eng::ui::Scale9Sprite* sprite = nullptr;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        sprite = eng::ui::Scale9Sprite::createWithSpriteFrame(frame);
    } else if (!name.empty() && eng::FileUtils::getInstance().isFileExist(name)) {
        sprite = eng::ui::Scale9Sprite::create(name);
    }
    if (sprite == nullptr) {
        sprite = eng::ui::Scale9Sprite::create();
    }
    if (size.width > 0 && size.height > 0) {
        sprite->setPreferredSize(size);
    }
    return sprite;
}
