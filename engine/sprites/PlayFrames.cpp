/*
 * Turns the progress of a timed action into the frame a sprite should show. init precomputes where
 * each frame starts within one loop, update looks up the frame for the current position, and
 * startOn and stop save and restore the sprite's earlier picture when the animation asks for it.
 */
#include "engine/sprites/PlayFrames.h"

#include "engine/sprites/Sprite.h"

#include <cmath>

namespace eng {

PlayFrames* PlayFrames::create(Animation* animation) {
    if (animation == nullptr) {
        return nullptr;
    }
    return makeReleasedAtFrameEnd<PlayFrames>(animation);
}

bool PlayFrames::init(Animation* animation) {
    if (animation == nullptr) {
        return false;
    }
    _animation = animation;
    const float units = animation->getTotalFrameUnits();
    _frameStarts.clear();
    float accumulated = 0.0f;
    for (const Animation::Frame& frame : animation->getFrames()) {
        // Each start is the sum of the delays before it: delays 1, 2, 1 with a total of 4 units
        // give 0, 0.25 and 0.75. With no units in total, each start is 0.
        _frameStarts.push_back(units > 0.0f ? accumulated / units : 0.0f);
        accumulated += frame.delayUnits;
    }
    return initDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

PlayFrames* PlayFrames::clone() const {
    return create(_animation->clone());
}

PlayFrames* PlayFrames::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = _animation->getFrames();
    // Each frame keeps its own delay while the order turns round.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        reversed->addFrame(it->spriteFrame.get(), it->delayUnits);
    }
    reversed->setFrameDelay(_animation->getFrameDelay());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoresFirstFrame(_animation->restoresFirstFrame());
    return create(reversed);
}

Sprite* PlayFrames::sprite() const {
    return dynamic_cast<Sprite*>(_target);
}

void PlayFrames::startOn(Node* target) {
    TimedAction::startOn(target);
    // No index equals -1, so the first update sets a frame even when it is frame 0.
    _currentFrame = -1;
    _originalFrame = nullptr;
    if (Sprite* s = sprite(); s != nullptr && _animation->restoresFirstFrame()) {
        _originalFrame = s->getAtlasFrame();
    }
}

void PlayFrames::stop() {
    // The sprite is found through _target, so the restore comes before the base class's stop.
    if (Sprite* s = sprite(); s != nullptr && _originalFrame) {
        s->setAtlasFrame(_originalFrame.get());
    }
    _originalFrame = nullptr;
    TimedAction::stop();
}

void PlayFrames::update(float t) {
    Sprite* s = sprite();
    const auto& frames = _animation->getFrames();
    if (s == nullptr || frames.empty()) {
        return;
    }
    // Position inside the current loop; the very end shows the last frame.
    const float loops = static_cast<float>(_animation->getLoops() > 0 ? _animation->getLoops() : 1);
    float inLoop = t * loops;
    // Keeps the fraction of the current loop: with 2 loops, t = 0.75 gives 1.5 and so 0.5. At t =
    // 1 the fraction would fall back to 0 and show the first frame.
    inLoop = t >= 1.0f ? 1.0f : inLoop - std::floor(inLoop);
    int index = 0;
    for (std::size_t i = 0; i < _frameStarts.size(); ++i) {
        // Starts never decrease for non-negative delays, so the last match is the frame in force.
        if (_frameStarts[i] <= inLoop) {
            index = static_cast<int>(i);
        }
    }
    if (index != _currentFrame) {
        _currentFrame = index;
        s->setAtlasFrame(frames[static_cast<std::size_t>(index)].spriteFrame.get());
    }
}

} // namespace eng
