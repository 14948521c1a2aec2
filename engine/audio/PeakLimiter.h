// PeakLimiter: keeps a mixed stream below a ceiling, so effects over the music never clip.
//
// The mixer adds its sources at a fraction of their level (the headroom), so their sum does not saturate
// while it is being made; the limiter gives that level back (the makeup gain) and rides the gain down
// wherever the full-level sum would pass the ceiling. Within one buffer it looks ahead: the gain starts
// falling a few milliseconds before a loud frame, and rises again slowly after it. No output sample is
// ever beyond the ceiling.
//
// Runs on the mixer's thread; one instance per stream, touched by nothing else while it is attached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class PeakLimiter {
public:
    // ceiling: 0..1 of full scale; frequency: frames per second; channels: samples per frame.
    PeakLimiter(float makeup, float ceiling, int frequency, int channels);

    // Interleaved frames, in place.
    void process(int16_t* samples, std::size_t frames);
    void process(float* samples, std::size_t frames);

    // The gain applied to the last frame (the makeup gain when nothing was loud).
    float getGain() const { return _gain; }

private:
    template <typename Sample>
    void run(Sample* samples, std::size_t frames, float fullScale);

    float _makeup;
    float _ceiling;
    int _channels;
    float _attackStep;  // gain lost per frame while falling
    float _releaseStep; // gain won back per frame while rising
    float _gain;
    std::vector<float> _limits; // per frame of the buffer in hand; kept to spare the mixer an allocation
};

} // namespace eng
