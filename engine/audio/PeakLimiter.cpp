/*
 * Limits peaks in place with two passes over each buffer, shared by both sample formats through
 * one template. The backward pass works out the highest gain each frame may have, and the forward
 * pass moves the gain under those limits and scales the samples. Only the gain carries over
 * between buffers, so calls must follow stream order.
 */
#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {
constexpr float kAttackSeconds = 0.005f;
constexpr float kReleaseSeconds = 0.4f;

// The unused pointer picks the overload by sample type; a ceiling of at most 32767 keeps the
// rounded value in range.
int16_t toSample(float value, const int16_t*) {
    return static_cast<int16_t>(std::lround(value));
}

float toSample(float value, const float*) {
    return value;
}
} // namespace

// At 48000 frames per second, a fall from full makeup to zero spans 240 frames and the climb back
// 19200.
PeakLimiter::PeakLimiter(float makeup, float ceiling, int frequency, int channels)
    : _makeup(std::max(makeup, 0.0f))
    , _ceiling(std::clamp(ceiling, 0.0f, 1.0f))
    , _channels(std::max(channels, 1))
    , _attackStep(_makeup / (kAttackSeconds * static_cast<float>(std::max(frequency, 1))))
    , _releaseStep(_makeup / (kReleaseSeconds * static_cast<float>(std::max(frequency, 1))))
    , _gain(_makeup) {}

void PeakLimiter::process(int16_t* samples, std::size_t frames) {
    // 32767, not 32768: the ceiling is the same distance from both ends.
    run(samples, frames, 32767.0f);
}

void PeakLimiter::process(float* samples, std::size_t frames) {
    run(samples, frames, 1.0f);
}

template <typename Sample>
void PeakLimiter::run(Sample* samples, std::size_t frames, float fullScale) {
    const auto channels = static_cast<std::size_t>(_channels);
    const float ceiling = _ceiling * fullScale;
    _limits.resize(frames);
    // The most gain each frame allows, then lowered ahead of every loud frame by the attack slope.
    float next = std::numeric_limits<float>::max();
    for (std::size_t i = frames; i-- > 0;) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) {
            peak = std::max(peak, std::fabs(static_cast<float>(samples[i * channels + c])));
        }
        const float allowed = peak > 0.0f ? std::min(_makeup, ceiling / peak) : _makeup;
        // With a step of 0.1, a frame limited to 1.0 holds the two before it to 1.1 and 1.2.
        next = std::min(allowed, next + _attackStep);
        _limits[i] = next;
    }
    for (std::size_t i = 0; i < frames; ++i) {
        // Drops straight to the limit, which already contains the attack slope, but climbs by one
        // release step at most.
        _gain = std::min(_limits[i], _gain + _releaseStep);
        for (std::size_t c = 0; c < channels; ++c) {
            Sample& sample = samples[i * channels + c];
            const float value = std::clamp(static_cast<float>(sample) * _gain, -ceiling, ceiling);
            sample = toSample(value, &sample);
        }
    }
}

} // namespace eng
