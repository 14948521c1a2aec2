// PlayFrames: an action that plays an Animation on a sprite, frame by frame. The action lasts the
// animation's duration times its loops. With restoreOriginalFrame the sprite gets back the frame it
// showed when the action started, once the action stops (at its end or when stopped early).
// Retains its animation. A target that is not a sprite is left alone.
#pragma once

#include "engine/actions/Action.h"
#include "engine/sprites/Animation.h"

namespace eng {

class Sprite;

class PlayFrames : public TimedAction {
public:
    // Null for a null animation.
    static PlayFrames* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }

    PlayFrames* clone() const override;
    PlayFrames* reverse() const override;
    void startOn(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Sprite* sprite() const;

    RefPtr<Animation> _animation;
    // Start of each frame as a fraction of one loop.
    std::vector<float> _frameStarts;
    RefPtr<AtlasFrame> _originalFrame;
    int _currentFrame = -1;
};

} // namespace eng
