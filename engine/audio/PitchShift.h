// Pitch change by resampling: a higher pitch plays faster and shorter, as a tape would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Pitches outside this range are clamped; beyond them the sound is no longer recognisable.
constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 2.0f;

// Interleaved signed 16-bit frames, linearly interpolated. Returns round(frames / pitch) frames.
std::vector<int16_t> resampleForPitch(const int16_t* samples, std::size_t frames, int channels, float pitch);

} // namespace eng
