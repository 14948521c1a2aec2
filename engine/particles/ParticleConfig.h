// ParticleConfig: an emitter description read from a particle-designer property list.
//
// Supported keys (all others are ignored; a missing number reads as 0):
//   maxParticles, duration (-1 = forever), emissionRate (optional; default maxParticles / particleLifespan),
//   particleLifespan(+Variance), angle(+Variance) in degrees counter-clockwise from +x,
//   sourcePositionVariancex/y, startParticleSize(+Variance), finishParticleSize(+Variance) (-1 = keep size),
//   start/finishColor{Red,Green,Blue,Alpha}(+Variance) in 0..1, rotationStart/End(+Variance) in degrees
//   clockwise, blendFuncSource/Destination (GL enums), emitterType (0 gravity, 1 radius),
//   gravity mode: gravityx/y, speed(+Variance), radialAcceleration, radialAccelVariance,
//   tangentialAcceleration, tangentialAccelVariance, rotationIsDir;
//   radius mode: maxRadius(+Variance) (start), minRadius(+Variance) (end, -1 = keep),
//   rotatePerSecond(+Variance); textureFileName (beside the plist or through the search paths) and
//   textureImageData (base64 of a gzip- or zlib-compressed, or plain, PNG/JPEG file).
//
// Limits: a file is outside input, so the particle count, emission rate, lifespan and sizes (with their
// variances) are clamped to the limits below (NaN to the lowest); ParticleConfig::clamped says what was.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/ResourceFiles.h"

#include <optional>
#include <string>

namespace eng {

enum class EmitterKind { Gravity = 0, Orbit = 1 };

// A value and the most it may randomly differ by (uniform in value ± variance).
struct VariedValue {
    float value = 0.0f;
    float variance = 0.0f;
    // Draws from the shared twister, so seeded runs replay exactly.
    float sample() const;
};

struct VariedColor {
    RgbaF value{0, 0, 0, 0};
    RgbaF variance{0, 0, 0, 0};
    RgbaF sample() const; // each channel clamped to 0..1
};

constexpr int kMaxParticleCount = 5000;
constexpr float kMaxEmissionRate = 10000.0f; // particles per second
constexpr float kMaxParticleLife = 60.0f;    // seconds, value and variance each
constexpr float kMaxParticleSize = 2048.0f;  // design units, value and variance each

// A value that means "same as the start value" for the end of a particle's life.
constexpr float kKeepStartValue = -1.0f;
constexpr float kDurationInfinity = -1.0f;

struct ParticleConfig {
    int maxParticles = 0;
    float duration = kDurationInfinity;
    float emissionRate = 0.0f; // particles per second
    VariedValue life;
    VariedValue angle;
    Vec2 positionVariance;
    VariedValue startSize;
    VariedValue endSize{kKeepStartValue, 0.0f};
    VariedColor startColor;
    VariedColor endColor;
    VariedValue startSpin;
    VariedValue endSpin;
    uint32_t blendSource = 1;        // GL_ONE
    uint32_t blendDestination = 771; // GL_ONE_MINUS_SRC_ALPHA
    EmitterKind mode = EmitterKind::Gravity;

    // Gravity mode.
    Vec2 gravity;
    VariedValue speed;
    VariedValue radialAcceleration;
    VariedValue tangentialAcceleration;
    bool rotationIsDir = false;

    // Radius mode.
    VariedValue startRadius;
    VariedValue endRadius{kKeepStartValue, 0.0f};
    VariedValue rotatePerSecond;

    // Texture: the resolved file (empty when not found) or the decoded embedded picture file.
    std::string textureName;     // as written in the file, the texture cache key
    std::string textureFullPath; // "" when no such file exists
    Bytes textureImageData;      // a PNG or JPEG file's bytes, empty when not embedded

    // The keys whose values were clamped to the limits, e.g. "maxParticles 2000000000"; "" when none.
    std::string clamped;
};

// nullopt when the dictionary has no usable emitter (no particles or no life).
// plistDirectory (with a trailing "/") is where a relative textureFileName is tried first.
std::optional<ParticleConfig> parseParticleConfig(const PlistDict& dict,
                                                  const std::string& plistDirectory = "");
// Through ResourceFiles; logs once and returns nullopt when the file is missing or not an emitter.
// Logs once per file when values had to be clamped.
std::optional<ParticleConfig> loadParticleConfigFile(const std::string& filename);

// Base64 text of a gzip/zlib stream or a plain file, as textureImageData holds it. nullopt on bad input;
// the output is capped so a hostile file cannot exhaust memory.
std::optional<Bytes> decodeEmbeddedImageData(const std::string& base64Text);

} // namespace eng
