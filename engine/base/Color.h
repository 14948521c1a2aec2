// Colours: 8-bit RGB and RGBA, and float RGBA for shaders.
#pragma once

#include <cstdint>

namespace eng {

// Default construction gives white.
struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Rgb& o) const { return !(*this == o); }

    static constexpr Rgb white() { return {255, 255, 255}; }
    static constexpr Rgb black() { return {0, 0, 0}; }
};

// Default construction gives opaque white. Colour and alpha are stored separately; no constructor
// premultiplies them.
struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba() = default;
    constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}
    constexpr Rgba(const Rgb& c, uint8_t a_)
        : r(c.r)
        , g(c.g)
        , b(c.b)
        , a(a_) {}
    // Drops alpha, so going to Rgb and back needs the alpha supplied again.
    constexpr Rgb rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Rgba& o) const { return !(*this == o); }
};

// Components are not clamped, so values outside 0..1 are kept as given.
struct RgbaF {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr RgbaF() = default;
    constexpr RgbaF(float r_, float g_, float b_, float a_)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}
    // Dividing by 255 maps 255 to exactly 1 and 128 to about 0.502. Explicit, so an Rgba never
    // turns into floats unnoticed.
    constexpr explicit RgbaF(const Rgba& c)
        : r(c.r / 255.0f)
        , g(c.g / 255.0f)
        , b(c.b / 255.0f)
        , a(c.a / 255.0f) {}
    // Exact float comparison: colours that were computed in different ways may differ in the last
    // bit.
    constexpr bool operator==(const RgbaF& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

} // namespace eng
