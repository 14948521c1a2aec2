#include "engine/sprites/Animation.h"

#include "engine/render/TextureCache.h"

namespace eng {

Animation::Animation() = default;

Animation* Animation::create() {
    return makeAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    copy->_frames = _frames;
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (frame != nullptr) {
        _frames.push_back({frame, delayUnits > 0.0f ? delayUnits : 0.0f});
    }
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture == nullptr) {
        return false;
    }
    const Size size = texture->getContentSize();
    addSpriteFrameWithTexture(texture, Rect{0, 0, size.width, size.height});
    return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

float Animation::getTotalDelayUnits() const {
    float units = 0.0f;
    for (const Frame& frame : _frames) {
        units += frame.delayUnits;
    }
    return units;
}

} // namespace eng
