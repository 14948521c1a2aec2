/*
 * Builds frame lists with their timing and hands them out as objects released at the end of the
 * frame, so a caller that keeps one must hold a reference. The ways of adding a frame all end in
 * addFrame, which filters its input. Durations are kept in units and turned into seconds only when
 * asked for.
 */
#include "engine/sprites/Animation.h"

#include "engine/render/TextureStore.h"

namespace eng {

Animation::Animation() = default;

Animation* Animation::create() {
    return makeReleasedAtFrameEnd<Animation>();
}

Animation* Animation::createWithFrames(const std::vector<AtlasFrame*>& frames, float delayPerUnit,
                                       unsigned loops) {
    Animation* animation = create();
    for (AtlasFrame* frame : frames) {
        animation->addFrame(frame);
    }
    animation->setFrameDelay(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

// The frame list is copied but its AtlasFrame objects are shared: changing the rectangle of one
// shows in both animations.
Animation* Animation::clone() const {
    Animation* copy = create();
    copy->_frames = _frames;
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

void Animation::addFrame(AtlasFrame* frame, float delayUnits) {
    // A null frame is skipped, so the list may be shorter than what createWithFrames was given. A
    // negative or NaN delay becomes 0.
    if (frame != nullptr) {
        _frames.push_back({frame, delayUnits > 0.0f ? delayUnits : 0.0f});
    }
}

bool Animation::addFrameFromFile(const std::string& filename) {
    Texture* texture = TextureStore::getInstance().loadTexture(filename);
    if (texture == nullptr) {
        return false;
    }
    const Size size = texture->getContentSize();
    addFrameFromTexture(texture, Rect{0, 0, size.width, size.height});
    return true;
}

void Animation::addFrameFromTexture(Texture* texture, const Rect& rect) {
    addFrame(AtlasFrame::createWithTexture(texture, rect));
}

// Frames of 1, 1 and 2 units give 4; with a delay of 0.1 per unit getDuration returns 0.4 seconds.
float Animation::getTotalFrameUnits() const {
    float units = 0.0f;
    for (const Frame& frame : _frames) {
        units += frame.delayUnits;
    }
    return units;
}

} // namespace eng
