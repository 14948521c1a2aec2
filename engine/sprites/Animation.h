// Animation: a list of sprite frames played one after another, each for a number of delay units
// (usually 1) of delayPerUnit seconds; optionally several loops, optionally restoring the sprite's
// original frame when it ends. Holds one reference per frame. Played by an PlayFrames action.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/sprites/AtlasFrame.h"

#include <string>
#include <vector>

namespace eng {

class Animation : public RefCounted {
public:
    struct Frame {
        RefPtr<AtlasFrame> spriteFrame;
        float delayUnits = 1.0f;
    };

    static Animation* create();
    // Each frame one unit long.
    static Animation* createWithFrames(const std::vector<AtlasFrame*>& frames, float delayPerUnit,
                                       unsigned loops = 1);
    Animation();
    bool init() { return true; }
    Animation* clone() const;

    void addFrame(AtlasFrame* frame, float delayUnits = 1.0f);
    // The whole picture of the file as a frame; false when it cannot be loaded.
    bool addFrameFromFile(const std::string& filename);
    void addFrameFromTexture(Texture* texture, const Rect& rect);
    const std::vector<Frame>& getFrames() const { return _frames; }

    void setFrameDelay(float seconds) { _delayPerUnit = seconds; }
    float getFrameDelay() const { return _delayPerUnit; }
    float getTotalFrameUnits() const;
    // One loop, in seconds.
    float getDuration() const { return getTotalFrameUnits() * _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    void setRestoresFirstFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool restoresFirstFrame() const { return _restoreOriginalFrame; }

private:
    std::vector<Frame> _frames;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

} // namespace eng
