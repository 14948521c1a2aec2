/*
 * Reads an emitter description from a property list into a ParticleConfig and draws random values
 * from it. Loading runs from loadParticleConfigFile, which resolves the path, through
 * parseParticleConfig, which reads the keys and may reject the dictionary, to the small readers
 * and limiters in the unnamed namespace. Values cut to a limit are gathered as text in the
 * config's clamped string, which the loader logs once per file name. The embedded picture is only
 * unpacked to file bytes here; turning it into a texture is left to the emitter.
 */
#include "engine/particles/ParticleConfig.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/Base64.h"

#include <zlib.h>

#include <algorithm>
#include <set>

namespace eng {

namespace {
// Embedded pictures are small sprites; anything bigger than this is not a particle texture.
constexpr std::size_t kMaxEmbeddedImageBytes = 16u << 20;

float number(const PlistDict& dict, const std::string& key, float fallback = 0.0f) {
    return plistGet(dict, key).asFloat(fallback);
}

// The fallback applies to the value alone; an absent variance reads as 0, so the value is then
// used exactly. For key "speed" the two lookups are "speed" and "speedVariance".
VariedValue varied(const PlistDict& dict, const std::string& key, float fallback = 0.0f) {
    return {number(dict, key, fallback), number(dict, key + "Variance")};
}

// Here the word Variance sits before the channel name, as in "startColorVarianceRed", so varied(),
// which appends it at the end, cannot read these keys.
VariedColor variedColor(const PlistDict& dict, const std::string& prefix) {
    VariedColor color;
    color.value = {number(dict, prefix + "Red"), number(dict, prefix + "Green"),
                   number(dict, prefix + "Blue"), number(dict, prefix + "Alpha")};
    color.variance = {number(dict, prefix + "VarianceRed"), number(dict, prefix + "VarianceGreen"),
                      number(dict, prefix + "VarianceBlue"), number(dict, prefix + "VarianceAlpha")};
    return color;
}

// gzip or zlib, told apart by zlib itself (window bits 15 + 32).
std::optional<Bytes> inflateStream(const Bytes& packed) {
    // Zeroing matters: null allocator fields make zlib use its own, and inflateInit2 expects the
    // input fields to be set.
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    Bytes out;
    uint8_t chunk[16384];
    int result = Z_OK;
    // Each turn unpacks at most one 16384-byte chunk. Z_OK means there may be more, and only
    // Z_STREAM_END is success: a truncated stream runs out of input, gives Z_BUF_ERROR and ends as
    // nullopt, so half a picture is never returned.
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) {
            break;
        }
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        // Checked after every chunk, so the output passes the cap by less than one chunk before
        // the loop gives up. The error code also replaces a Z_STREAM_END from that last chunk.
        if (out.size() > kMaxEmbeddedImageBytes) {
            result = Z_MEM_ERROR;
            break;
        }
    }
    // Reached from every exit of the loop, so zlib's state is freed on failure too.
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

// Clamps value into [low, high] (NaN to low) and notes the key when it had to.
void limit(float& value, float low, float high, const char* key, std::string& clamped) {
    if (value >= low && value <= high) {
        return;
    }
    // Written before the value is replaced, so the note shows what the file held. An emissionRate
    // of 20000 adds "emissionRate 20000.000000", after a comma if something is already noted.
    clamped += (clamped.empty() ? "" : ", ") + std::string(key) + " " + std::to_string(value);
    value = value > high ? high : low;
}

void limitSize(VariedValue& size, const char* key, const char* varianceKey, std::string& clamped) {
    // The marker -1 lies below the lower limit; clamping it would turn "keep the start size" into
    // "shrink to 0".
    if (size.value != kKeepStartValue) {
        limit(size.value, 0.0f, kMaxParticleSize, key, clamped);
    }
    limit(size.variance, 0.0f, kMaxParticleSize, varianceKey, clamped);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // Keeps the slash so a name can be appended directly: "fx/fire.plist" gives "fx/", and
    // "fire.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

float VariedValue::sample() const {
    // Maps a draw from 0..1 onto -1..1. With value 10 and variance 3, a draw of 0.75 gives 10 + 3
    // * 0.5 = 11.5.
    return value + variance * static_cast<float>(randomUnit() * 2.0 - 1.0);
}

RgbaF VariedColor::sample() const {
    const auto channel = [](float v, float var) {
        return std::clamp(v + var * static_cast<float>(randomUnit() * 2.0 - 1.0), 0.0f, 1.0f);
    };
    // Braced initialisers are evaluated left to right, so the draws are taken in the order red,
    // green, blue, alpha. Reordering them would change what a seeded run produces.
    return {channel(value.r, variance.r), channel(value.g, variance.g), channel(value.b, variance.b),
            channel(value.a, variance.a)};
}

std::optional<Bytes> decodeEmbeddedImageData(const std::string& base64Text) {
    auto raw = decodeBase64(base64Text);
    if (!raw || raw->empty() || raw->size() > kMaxEmbeddedImageBytes) {
        return std::nullopt;
    }
    const bool gzip = raw->size() > 2 && (*raw)[0] == 0x1F && (*raw)[1] == 0x8B;
    // A zlib header has 8 (deflate) in the low four bits of its first byte, and its two bytes,
    // read as a big-endian number, divide by 31: 0x78 0x9C is 30876 = 31 * 996. PNG starts with
    // 0x89 and JPEG with 0xFF, so neither matches and both are returned as they are.
    const bool zlib = raw->size() > 2 && ((*raw)[0] & 0x0F) == 8 && (((*raw)[0] << 8) | (*raw)[1]) % 31 == 0;
    if (gzip || zlib) {
        return inflateStream(*raw);
    }
    return raw;
}

std::optional<ParticleConfig> parseParticleConfig(const PlistDict& dict, const std::string& plistDirectory) {
    ParticleConfig config;
    const int64_t count = plistGet(dict, "maxParticles").asInt();
    // Clamped while still 64 bits wide, because narrowing a huge count to int first could wrap it.
    // A negative count becomes 0 and is rejected below.
    config.maxParticles = static_cast<int>(std::clamp<int64_t>(count, 0, kMaxParticleCount));
    if (count > kMaxParticleCount) {
        config.clamped = "maxParticles " + std::to_string(count);
    }
    config.life = varied(dict, "particleLifespan");
    limit(config.life.value, 0.0f, kMaxParticleLife, "particleLifespan", config.clamped);
    limit(config.life.variance, 0.0f, kMaxParticleLife, "particleLifespanVariance", config.clamped);
    // Tested after clamping, so a NaN lifespan, by now 0, is caught as well. A lifespan of 0 with
    // a variance of 0.5 passes, since some particles can still live.
    if (config.maxParticles <= 0 || config.life.value + config.life.variance <= 0.0f) {
        return std::nullopt;
    }
    config.duration = number(dict, "duration", kDurationInfinity);
    if (config.duration < 0.0f) {
        config.duration = kDurationInfinity;
    }
    // The floor avoids dividing by zero when only the variance gives life. 100 particles living 2
    // seconds default to 50 per second; with lifespan 0 the default is 100 / 0.001 = 100000, which
    // the limit below cuts to 10000.
    const float lifeForRate = std::max(config.life.value, 1e-3f);
    config.emissionRate = number(dict, "emissionRate", static_cast<float>(config.maxParticles) / lifeForRate);
    limit(config.emissionRate, 0.0f, kMaxEmissionRate, "emissionRate", config.clamped);
    config.angle = varied(dict, "angle");
    config.positionVariance = {number(dict, "sourcePositionVariancex"),
                               number(dict, "sourcePositionVariancey")};
    config.startSize = varied(dict, "startParticleSize");
    config.endSize = varied(dict, "finishParticleSize", kKeepStartValue);
    limitSize(config.startSize, "startParticleSize", "startParticleSizeVariance", config.clamped);
    limitSize(config.endSize, "finishParticleSize", "finishParticleSizeVariance", config.clamped);
    config.startColor = variedColor(dict, "startColor");
    config.endColor = variedColor(dict, "finishColor");
    config.startSpin = varied(dict, "rotationStart");
    config.endSpin = varied(dict, "rotationEnd");
    config.blendSource = static_cast<uint32_t>(plistGet(dict, "blendFuncSource").asInt(config.blendSource));
    config.blendDestination =
        static_cast<uint32_t>(plistGet(dict, "blendFuncDestination").asInt(config.blendDestination));
    // Any type other than 1, or none, means gravity. The keys of both modes are read whichever is
    // chosen.
    config.mode = plistGet(dict, "emitterType").asInt() == 1 ? EmitterKind::Orbit : EmitterKind::Gravity;

    config.gravity = {number(dict, "gravityx"), number(dict, "gravityy")};
    config.speed = varied(dict, "speed");
    // The designer names these variances "...AccelVariance"; the long form is accepted too.
    config.radialAcceleration = {
        number(dict, "radialAcceleration"),
        number(dict, "radialAccelVariance", number(dict, "radialAccelerationVariance"))};
    // The long key is read as the fallback of the short one, so the short one wins when both are
    // present.
    config.tangentialAcceleration = {
        number(dict, "tangentialAcceleration"),
        number(dict, "tangentialAccelVariance", number(dict, "tangentialAccelerationVariance"))};
    config.rotationIsDir = plistGet(dict, "rotationIsDir").asBool();

    config.startRadius = varied(dict, "maxRadius");
    config.endRadius = varied(dict, "minRadius", kKeepStartValue);
    config.rotatePerSecond = varied(dict, "rotatePerSecond");

    config.textureName = plistGet(dict, "textureFileName").asString();
    if (!config.textureName.empty() && !ResourceFiles::isNameBesideFile(config.textureName)) {
        // Never looked up, not even as a cache key; the embedded picture, if any, is still used.
        static std::set<std::string> refused;
        // insert reports true only for a new name, so a refused name is logged once per run, not
        // on each parse.
        if (refused.insert(config.textureName).second) {
            log("particle: refused texture name \"%s\": not beside the particle file",
                config.textureName.c_str());
        }
        config.textureName.clear();
    } else if (!config.textureName.empty()) {
        ResourceFiles& files = ResourceFiles::getInstance();
        const std::string beside = plistDirectory + config.textureName;
        // The plist's own directory wins over the search paths. If neither has the file,
        // textureFullPath stays empty and the embedded picture can take over.
        if (!plistDirectory.empty() && files.fileExists(beside)) {
            config.textureFullPath = files.resolvePath(beside);
        } else if (files.fileExists(config.textureName)) {
            config.textureFullPath = files.resolvePath(config.textureName);
        }
    }
    const std::string embedded = plistGet(dict, "textureImageData").asString();
    if (!embedded.empty()) {
        // A bad picture is logged but does not fail the parse; the emitter settings remain usable.
        if (auto image = decodeEmbeddedImageData(embedded)) {
            config.textureImageData = std::move(*image);
        } else {
            log("particle: bad textureImageData for %s", config.textureName.c_str());
        }
    }
    return config;
}

std::optional<ParticleConfig> loadParticleConfigFile(const std::string& filename) {
    static std::set<std::string> reported;        // a missing file is logged once, not on every burst
    static std::set<std::string> reportedClamped; // and so is one with values beyond the limits
    ResourceFiles& files = ResourceFiles::getInstance();
    const std::string fullPath = files.resolvePath(filename);
    std::optional<ParticleConfig> config;
    if (!fullPath.empty()) {
        if (auto dict = loadPropertyListFile(fullPath)) {
            // Relative names stay relative so the texture lookup follows the search paths too.
            config = parseParticleConfig(*dict, directoryOf(filename));
        }
    }
    // Covers a path that does not resolve, a list that does not load and a dictionary without a
    // usable emitter alike.
    if (!config && reported.insert(filename).second) {
        log("particle: cannot load %s", filename.c_str());
    }
    if (config && !config->clamped.empty() && reportedClamped.insert(filename).second) {
        log("particle: %s is beyond the limits, clamped: %s", filename.c_str(), config->clamped.c_str());
    }
    return config;
}

} // namespace eng
