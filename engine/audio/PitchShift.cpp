/*
 * Resamples by stepping through the source at the pitch rate and blending the two nearest frames,
 * each channel separately.
 */
#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::vector<int16_t> resampleForPitch(const int16_t* samples, std::size_t frames, int channels, float pitch) {
    if (samples == nullptr || frames == 0 || channels <= 0) {
        return {};
    }
    const double step = std::clamp(pitch, kMinPitch, kMaxPitch);
    // 100 frames become 50 at pitch 2 and 200 at pitch 0.5.
    const auto outFrames = static_cast<std::size_t>(std::llround(static_cast<double>(frames) / step));
    const auto width = static_cast<std::size_t>(channels);
    std::vector<int16_t> out(outFrames * width);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const std::size_t first = std::min(static_cast<std::size_t>(position), frames - 1);
        // Past the last frame both indexes stop at it: with 100 frames at pitch 0.5, output 199
        // sits at 99.5 and repeats frame 99 instead of reading beyond the buffer.
        const std::size_t second = std::min(first + 1, frames - 1);
        const double t = position - static_cast<double>(first);
        for (std::size_t c = 0; c < width; ++c) {
            const double a = samples[first * width + c];
            const double b = samples[second * width + c];
            out[i * width + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

} // namespace eng
