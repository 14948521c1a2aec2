/*
 * Checks particle effects on three levels: property lists parsed into a ParticleConfig, a
 * ParticleSimulation stepped by hand without drawing, and ParticleEmitter nodes drawn in a
 * headless scene whose pixels are counted. The helpers at the top build the input, from plist text
 * and packed picture data to a ready config with predictable lifetimes. Expected numbers follow
 * from rate, life and duration, with a margin where frame steps round. The log sink and the lookup
 * folders are shared beyond a single test, so tests that change them keep the old value and put it
 * back.
 */
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/render/Texture.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/ResourceFiles.h"
#include "tests/engine/HeadlessScene.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace eng;

namespace {
// Collects bits in an accumulator: each byte adds eight and each digit takes the top six that are
// still unused. The single byte 0x89 gives 100010 (34, 'i'), then the left-over 01 filled up to
// 010000 (16, 'Q'), and padding makes it "iQ==".
std::string base64(const Bytes& data) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (uint8_t b : data) {
        // At most 4 bits are left from the byte before, so 12 are enough at a time. Older bits are
        // never cleared; they shift out of the unsigned value, and the mask with 63 hides them
        // until then.
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += digits[(bits >> count) & 63];
        }
    }
    // Two or four bits remain when the length is not a multiple of three. They are moved to the
    // top of a last digit, with zeros below them.
    if (count > 0) {
        out += digits[(bits << (6 - count)) & 63];
    }
    while (out.size() % 4) {
        out += '=';
    }
    return out;
}

// Compresses in a single pass: the buffer is sized for the worst case first, then cut to what was
// written.
Bytes gzipped(const Bytes& data) {
    z_stream stream{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own wrapper.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // With room for the largest possible result, one deflate call with Z_FINISH can take in all
    // the input and end the stream.
    Bytes out(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Without the cut, unused zero bytes would follow the gzip trailer.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Values are pasted in with their own tags and nothing is escaped, so callers pass finished XML
// such as the result of real(). Entries keep their order.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries) {
        xml += "<key>" + key + "</key>" + value + "\n";
    }
    return xml + "</dict></plist>\n";
}
// std::to_string writes six decimals, so 0.3f becomes 0.300000. Values that cannot come from a
// float this way, such as 1e60, are written out as tags by the tests that need them.
std::string real(float v) {
    return "<real>" + std::to_string(v) + "</real>";
}

// Life has no variance, so the time of the last death can be computed from duration and life. Size
// does vary, by 2 around 10; tests that count exact pixels override it.
ParticleConfig burst(float duration, float life, float rate) {
    ParticleConfig c;
    c.maxParticles = 100;
    c.duration = duration;
    c.life = {life, 0.0f};
    c.emissionRate = rate;
    c.startSize = {10.0f, 2.0f};
    c.startColor.value = {1, 1, 1, 1};
    return c;
}
} // namespace

// Named after the area so ctest lists the cases as engine.particles.*; the system cases draw headless.
class particles : public HeadlessScene {
protected:
    // A white square texture.
    Texture* whiteTexture(int size) {
        Texture* texture = Texture::create();
        texture->initFromImage(picture(size, size, [](int, int) { return Rgba{255, 255, 255, 255}; }));
        return texture;
    }
    // Looks at a vertical strip over the whole height, so a test can tell at which x something
    // white was drawn.
    int lit(Image* image, int x0, int x1) {
        return count(image, {255, 255, 255, 255}, x0, 0, x1, kHeight, 8);
    }
};

TEST_F(particles, ParsesGravityAndRadiusEmittersWithEmbeddedTexture) {
    // Only raw bytes are compared in this test, so the data begins like a PNG but need not decode
    // as a picture.
    const Bytes picture{0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    // Whole numbers such as maxParticles and emitterType are written as reals here and as integers
    // in the second list, so both tags must be accepted. The emission rate is left out on purpose
    // to have it derived.
    const std::string gravityXml = plist({
        {"maxParticles", real(50)},
        {"duration", real(0.5f)},
        {"particleLifespan", real(2)},
        {"particleLifespanVariance", real(0.5f)},
        {"angle", real(90)},
        {"angleVariance", real(10)},
        {"speed", real(120)},
        {"gravityx", real(0)},
        {"gravityy", real(-300)},
        {"radialAcceleration", real(-20)},
        {"radialAccelVariance", real(5)},
        {"tangentialAccelVariance", real(7)},
        {"startParticleSize", real(32)},
        {"finishParticleSize", real(-1)},
        {"startColorRed", real(1)},
        {"startColorAlpha", real(0.75f)},
        {"finishColorVarianceBlue", real(0.25f)},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"emitterType", real(0)},
        {"textureFileName", "<string>spark.png</string>"},
        {"textureImageData", "<string>" + base64(gzipped(picture)) + "</string>"},
    });
    const auto gravityDict = parsePropertyList(gravityXml);
    ASSERT_TRUE(gravityDict);
    const auto gravity = parseParticleConfig(*gravityDict);
    ASSERT_TRUE(gravity);
    EXPECT_EQ(gravity->mode, EmitterKind::Gravity);
    EXPECT_EQ(gravity->maxParticles, 50);
    EXPECT_FLOAT_EQ(gravity->duration, 0.5f);
    EXPECT_FLOAT_EQ(gravity->emissionRate, 25.0f); // maxParticles / lifespan when the file names no rate
    EXPECT_FLOAT_EQ(gravity->life.variance, 0.5f);
    EXPECT_FLOAT_EQ(gravity->gravity.y, -300.0f);
    EXPECT_FLOAT_EQ(gravity->radialAcceleration.value, -20.0f);
    EXPECT_FLOAT_EQ(gravity->radialAcceleration.variance, 5.0f);
    EXPECT_FLOAT_EQ(gravity->tangentialAcceleration.variance, 7.0f);
    // A finish size of -1 comes out as kKeepStartValue. Not every negative does: -5 becomes 0 in
    // the clamping test below.
    EXPECT_FLOAT_EQ(gravity->endSize.value, kKeepStartValue);
    EXPECT_FLOAT_EQ(gravity->startColor.value.a, 0.75f);
    EXPECT_FLOAT_EQ(gravity->endColor.variance.b, 0.25f);
    EXPECT_EQ(gravity->blendSource, 770u);
    EXPECT_EQ(gravity->blendDestination, 1u);
    EXPECT_EQ(gravity->textureName, "spark.png");
    // The bytes went through gzip and then base64, so getting them back proves that both layers
    // were undone in the reverse order.
    EXPECT_EQ(gravity->textureImageData, picture);

    const std::string radiusXml = plist({
        {"maxParticles", "<integer>10</integer>"},
        {"particleLifespan", real(1)},
        {"emitterType", "<integer>1</integer>"},
        {"maxRadius", real(80)},
        {"minRadius", real(5)},
        {"rotatePerSecond", real(180)},
        {"textureImageData", "<string>" + base64(picture) + "</string>"}, // stored without compression
    });
    const auto radius = parseParticleConfig(*parsePropertyList(radiusXml));
    ASSERT_TRUE(radius);
    EXPECT_EQ(radius->mode, EmitterKind::Orbit);
    EXPECT_FLOAT_EQ(radius->duration, kDurationInfinity); // no duration key: forever
    // An orbiting particle begins at maxRadius and ends at minRadius, so the file's maximum is the
    // start value and its minimum the end value.
    EXPECT_FLOAT_EQ(radius->startRadius.value, 80.0f);
    EXPECT_FLOAT_EQ(radius->endRadius.value, 5.0f);
    EXPECT_FLOAT_EQ(radius->rotatePerSecond.value, 180.0f);
    EXPECT_EQ(radius->textureImageData, picture);

    // Not an emitter at all.
    EXPECT_FALSE(parseParticleConfig(*parsePropertyList(plist({{"frames", "<dict/>"}}))));
}

// Covers three different failures: characters outside the base64 alphabet, no data, and sound
// base64 around a damaged gzip stream.
TEST_F(particles, EmbeddedDataRejectsGarbage) {
    EXPECT_FALSE(decodeEmbeddedImageData("not*base64!"));
    EXPECT_FALSE(decodeEmbeddedImageData(""));
    // Half of the stream still has the gzip header but has lost the trailer, so the error shows
    // only while unpacking.
    Bytes broken = gzipped(Bytes(200, 7));
    broken.resize(broken.size() / 2); // cut short
    EXPECT_FALSE(decodeEmbeddedImageData(base64(broken)));
}

// At 20 births per second and 0.3 s of life about 6 particles are alive at once, hence a peak
// between 5 and 7. The run lasts 2 s, well past the last death at about 0.8 s.
TEST_F(particles, FiniteDurationStopsEmittingAndDrainsToZero) {
    ParticleSimulation sim(burst(0.5f, 0.3f, 20.0f));
    const float dt = 1.0f / 60.0f;
    std::size_t peak = 0;
    float lastAlive = 0.0f;
    for (int frame = 1; frame <= 120; ++frame) {
        sim.step(dt, Vec2{});
        peak = std::max(peak, sim.getParticleCount());
        if (sim.getParticleCount() > 0) {
            lastAlive = frame * dt;
        }
        // Frame 29, at 0.483 s, is the last one checked. Frame 30 lands on the end of the
        // duration, where float rounding could decide either way.
        if (frame * dt < 0.49f) {
            EXPECT_TRUE(sim.isActive()) << frame;
        }
    }
    EXPECT_FALSE(sim.isActive());
    EXPECT_EQ(sim.getParticleCount(), 0u);
    EXPECT_GE(peak, 5u); // 20 per second living 0.3 s
    EXPECT_LE(peak, 7u);
    EXPECT_NEAR(lastAlive, 0.8f, 2 * dt); // the last particle, born at 0.5 s, lives 0.3 s

    // Ten seconds is many lifetimes, so particles still alive at the end must have been born late
    // in the run.
    ParticleSimulation forever(burst(kDurationInfinity, 0.3f, 20.0f));
    for (int frame = 0; frame < 600; ++frame) {
        forever.step(dt, Vec2{});
    }
    EXPECT_TRUE(forever.isActive());
    EXPECT_GT(forever.getParticleCount(), 0u);
}

// A life of 10 s outlasts the 1 s run, so nobody dies and the count equals the births: 10, 50, and
// 500 cut to the pool limit of 30.
TEST_F(particles, EmissionCountFollowsRateAndPoolLimit) {
    struct Case {
        float rate;
        int maxParticles;
        std::size_t expected; // alive after 1 s with life 10 s
    };
    for (const Case c : {Case{10.0f, 100, 10}, Case{50.0f, 100, 50}, Case{500.0f, 30, 30}}) {
        ParticleConfig config = burst(kDurationInfinity, 10.0f, c.rate);
        config.maxParticles = c.maxParticles;
        ParticleSimulation sim(config);
        // A hundred steps of 0.01 s make one second. At 500 per second several births fall into
        // one step, so this also covers emitting more than one particle at a time.
        for (int frame = 0; frame < 100; ++frame) {
            sim.step(0.01f, Vec2{});
        }
        // The summed steps can end slightly short of or past a full second, which moves one birth
        // across the end; hence the margin of 1.
        EXPECT_NEAR(static_cast<double>(sim.getParticleCount()), static_cast<double>(c.expected), 1.0)
            << c.rate;
    }
}

TEST_F(particles, SeededRunsReplayExactly) {
    // Speed, angle, position and size all have a variance here, so a change in how the random
    // numbers are drawn has several ways to show.
    ParticleConfig config = burst(kDurationInfinity, 1.0f, 30.0f);
    config.speed = {100.0f, 50.0f};
    config.angle = {90.0f, 45.0f};
    config.positionVariance = {20.0f, 5.0f};
    const auto run = [&] {
        // Seeding belongs inside the run: the second call would otherwise continue the random
        // sequence where the first one stopped.
        seedTwister(1234);
        ParticleSimulation sim(config);
        for (int frame = 0; frame < 30; ++frame) {
            sim.step(1.0f / 60.0f, Vec2{});
        }
        std::vector<float> state;
        for (std::size_t i = 0; i < sim.getParticleCount(); ++i) {
            state.push_back(sim.particles()[i].position.x);
            state.push_back(sim.particles()[i].size);
        }
        return state;
    };
    const auto first = run();
    // Two empty runs would compare equal too, so this makes sure that there was something to
    // compare.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(particles, GravityAndRadiusMotion) {
    ParticleConfig thrown = burst(kDurationInfinity, 10.0f, 1.0f);
    thrown.angle = {90.0f, 0.0f};
    thrown.speed = {100.0f, 0.0f};
    thrown.gravity = {0.0f, -100.0f};
    ParticleSimulation gravity(thrown);
    // A rate of 1 per second and a step of 1 s give exactly one birth. The origin records where
    // the emitter stood then, and position is measured from it, so x stays near 0 below although
    // the emitter was at 5.
    gravity.step(1.0f, Vec2{5, 5}); // one particle born now
    ASSERT_EQ(gravity.getParticleCount(), 1u);
    const Particle& p = gravity.particles()[0];
    EXPECT_EQ(p.origin, Vec2(5, 5));
    // The 999 short steps stop just before a full second, when this rate would bring the next
    // birth. Short steps also keep the integrated path close to the formula.
    for (int i = 0; i < 999; ++i) {
        gravity.step(0.001f, Vec2{});
    }
    // After about one more second: y = v t - g t^2 / 2.
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 100.0f * 1.0f - 50.0f, 1.5f);

    // Over a life of 2 s the radius shrinks from 80 to 0, so after 1 s it is 40, and at 90 degrees
    // per second the angle has reached 90.
    ParticleConfig orbit = burst(kDurationInfinity, 2.0f, 1.0f);
    orbit.mode = EmitterKind::Orbit;
    orbit.startRadius = {80.0f, 0.0f};
    orbit.endRadius = {0.0f, 0.0f};
    orbit.rotatePerSecond = {90.0f, 0.0f};
    ParticleSimulation radius(orbit);
    radius.step(1.0f, Vec2{});
    ASSERT_EQ(radius.getParticleCount(), 1u);
    radius.step(1.0f, Vec2{}); // the second particle is born; the first is halfway through its life
    const Particle* first = nullptr;
    for (std::size_t i = 0; i < radius.getParticleCount(); ++i) {
        // The older particle has about 1 s left and the newborn about 2 s, so 1.5 separates them
        // without relying on their order in the pool.
        if (radius.particles()[i].timeToLive < 1.5f) {
            first = &radius.particles()[i];
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->radius, 40.0f, 1e-3f);
    EXPECT_NEAR(first->position.length(), 40.0f, 1e-3f);
    EXPECT_NEAR(radiansToDegrees(first->angle), 90.0f, 1e-3f);
}

// The path differs from the one in MissingFileGivesAnIdleSystem, so neither test can use up the
// other's log line.
TEST_F(particles, MissingFileIsLoggedOnce) {
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) {
        // Only lines starting with the particle prefix count, so other messages cannot upset the
        // total.
        if (line.rfind("particle:", 0) == 0) {
            lines.push_back(line);
        }
    });
    EXPECT_FALSE(loadParticleConfigFile("particle/does-not-exist.plist"));
    EXPECT_FALSE(loadParticleConfigFile("particle/does-not-exist.plist"));
    // The sink writes into a local vector, so it is taken out before the first ASSERT, which would
    // leave the function on failure.
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("particle/does-not-exist.plist"), std::string::npos);
}

// Each case gives the raw entries, the values expected after clamping and the key that the clamped
// text must begin with.
TEST_F(particles, ValuesBeyondTheLimitsAreClampedAndLoggedOncePerFile) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        int maxParticles;
        float rate, life, lifeVariance, startSize, endSize;
        std::string clampedKey; // "" when nothing is clamped
    };
    // The largest float is about 3.4e38, so this number cannot be held as a finite one.
    const std::string inf = "<real>1e60</real>";
    // The first two counts fit and overflow a 32-bit int, and both end at the limit; their derived
    // rate uses the clamped count. A rate of nan becomes 0, not the 10 / 1 s that a missing key
    // would give. The last case stays within the limits, with a rate of 40 / 0.5 = 80.
    const std::vector<Case> cases = {
        {{{"maxParticles", "<integer>2000000000</integer>"}, {"particleLifespan", real(1)}},
         kMaxParticleCount,
         static_cast<float>(kMaxParticleCount),
         1,
         0,
         0,
         kKeepStartValue,
         "maxParticles"},
        {{{"maxParticles", "<integer>99999999999999</integer>"}, {"particleLifespan", real(1)}},
         kMaxParticleCount,
         static_cast<float>(kMaxParticleCount),
         1,
         0,
         0,
         kKeepStartValue,
         "maxParticles"},
        {{{"maxParticles", real(10)},
          {"particleLifespan", inf},
          {"particleLifespanVariance", inf},
          {"emissionRate", inf}},
         10,
         kMaxEmissionRate,
         kMaxParticleLife,
         kMaxParticleLife,
         0,
         kKeepStartValue,
         "particleLifespan"},
        {{{"maxParticles", real(10)}, {"particleLifespan", real(1)}, {"emissionRate", "<real>nan</real>"}},
         10,
         0,
         1,
         0,
         0,
         kKeepStartValue,
         "emissionRate"},
        {{{"maxParticles", real(10)},
          {"particleLifespan", real(1)},
          {"startParticleSize", inf},
          {"finishParticleSize", real(-5)}},
         10,
         10,
         1,
         0,
         kMaxParticleSize,
         0,
         "startParticleSize"},
        {{{"maxParticles", real(40)},
          {"particleLifespan", real(0.5f)},
          {"startParticleSize", real(26)},
          {"finishParticleSize", real(4)}},
         40,
         80,
         0.5f,
         0,
         26,
         4,
         ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const auto config = parseParticleConfig(*parsePropertyList(plist(c.entries)));
        ASSERT_TRUE(config) << i;
        EXPECT_EQ(config->maxParticles, c.maxParticles) << i;
        EXPECT_FLOAT_EQ(config->emissionRate, c.rate) << i;
        EXPECT_FLOAT_EQ(config->life.value, c.life) << i;
        EXPECT_FLOAT_EQ(config->life.variance, c.lifeVariance) << i;
        EXPECT_FLOAT_EQ(config->startSize.value, c.startSize) << i;
        EXPECT_FLOAT_EQ(config->endSize.value, c.endSize) << i;
        // Searching backwards from position 0 tests for a prefix. An empty key matches any text,
        // so the next line compares emptiness as well.
        EXPECT_EQ(config->clamped.rfind(c.clampedKey, 0), 0u) << i << ": " << config->clamped;
        EXPECT_EQ(config->clamped.empty(), c.clampedKey.empty()) << i;
    }

    // Through the file, as the game loads it: one line however often it bursts, and it still plays.
    testsupport::TempFolder folder;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(folder.file("huge.plist")) << plist(cases[0].entries);
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int burst = 0; burst < 3; ++burst) {
        ParticleEmitter* emitter = ParticleEmitter::create(folder.file("huge.plist"));
        scene->addChild(emitter);
    }
    frame();
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    // The line names the value found in the file, not the limit that replaced it.
    EXPECT_NE(lines[0].find("maxParticles 2000000000"), std::string::npos) << lines[0];
}

// A picture name inside a particle file is taken beside it; one that leaves that folder is never looked up.
TEST_F(particles, TextureNamesThatLeaveTheParticleFolderAreRefused) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "res/particle");
    const auto png = picture(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; })->encodePNG();
    ASSERT_TRUE(png);
    // The pictures outside the particle folder really exist, so an empty path means that the name
    // was refused, not that the lookup found nothing.
    for (const char* file : {"outside.png", "res/inside.png", "res/particle/dot.png"}) {
        std::ofstream(folder.file(file), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    struct Case {
        std::string name;
        std::string found; // "" when refused
    };
    // Besides the plain neighbour these try an absolute path, climbing out of the lookup folder,
    // climbing only one level and staying inside it, and a climb behind a leading "./".
    const Case cases[] = {
        {"dot.png", folder.file("res/particle/dot.png")},
        {folder.file("outside.png"), ""},
        {"../../outside.png", ""},
        {"../inside.png", ""},
        {"./../../outside.png", ""},
    };
    ResourceFiles& files = ResourceFiles::getInstance();
    const auto searchPaths = files.getLookupFolders();
    files.addLookupFolder(folder.file("res"), true);
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // The same path is rewritten for each case, so the test relies on loadParticleConfigFile
        // reading the file again on each call.
        std::ofstream(folder.file("res/particle/p.plist"))
            << plist({{"maxParticles", real(4)},
                      {"particleLifespan", real(0.5f)},
                      {"textureFileName", "<string>" + c.name + "</string>"}});
        const auto config = loadParticleConfigFile("particle/p.plist");
        ASSERT_TRUE(config);
        EXPECT_EQ(config->textureFullPath, c.found);
        if (c.found.empty()) {
            EXPECT_EQ(config->textureName, "") << "not even a cache key";
            EXPECT_EQ(lines, std::vector<std::string>{"particle: refused texture name \"" + c.name +
                                                      "\": not beside the particle file"});
        }
    }
    setLogSink(previous);
    // ResourceFiles is shared by the whole process; without this, later tests would still search
    // the temporary folder.
    files.setLookupFolders(searchPaths);
}

TEST_F(particles, BurstFromFileEndsAndRemovesItself) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "particle");
    Image* dot = picture(4, 4, [](int, int) { return Rgba{255, 255, 255, 255}; });
    const auto png = dot->encodePNG();
    ASSERT_TRUE(png);
    {
        // The inner block closes the stream, and so flushes the file, before the emitter loads it.
        std::ofstream out(folder.file("particle/burst.plist"));
        out << plist({
            {"maxParticles", real(40)},
            {"duration", real(0.2f)},
            {"particleLifespan", real(0.3f)},
            {"emissionRate", real(100)},
            {"angle", real(90)},
            {"angleVariance", real(180)},
            {"speed", real(60)},
            {"startParticleSize", real(6)},
            {"startColorRed", real(1)},
            {"startColorGreen", real(1)},
            {"startColorBlue", real(1)},
            {"startColorAlpha", real(1)},
            {"finishColorRed", real(1)},
            {"finishColorGreen", real(1)},
            {"finishColorBlue", real(1)},
            {"finishColorAlpha", real(1)},
            {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>771</integer>"},
            {"textureFileName", "<string>burst-dot.png</string>"},
            {"textureImageData", "<string>" + base64(gzipped(*png)) + "</string>"},
        });
    }
    ResourceFiles& files = ResourceFiles::getInstance();
    const auto searchPaths = files.getLookupFolders();
    files.addLookupFolder(folder.path().string(), true);

    ParticleEmitter* burst = ParticleEmitter::create("particle/burst.plist");
    // Config and texture are both in place once create returns, so the temporary folder is needed
    // only for that call.
    files.setLookupFolders(searchPaths);
    ASSERT_NE(burst->getTexture(), nullptr); // decoded from the embedded data
    burst->setDetachWhenDone(true);
    burst->setPosition(64, 64);
    scene->addChild(burst, 2);
    FramePool::current().clear(); // only the scene holds it now

    int frames = 0;
    int mostLit = 0;
    // Removal from the scene can destroy the emitter, so the loop asks the scene and not the
    // emitter. The limit of 120 frames ends the test even if the burst does not.
    while (scene->getChildrenCount() > 0 && frames < 120) {
        mostLit = std::max(mostLit, lit(frame(1.0f / 60.0f), 0, kWidth));
        ++frames;
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_GT(mostLit, 30);                   // it did draw
    EXPECT_NEAR(frames / 60.0f, 0.5f, 0.05f); // 0.2 s of emission, then the last particle's 0.3 s
    EXPECT_EQ(lit(frame(), 0, kWidth), 0);
}

TEST_F(particles, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    // A rate of 1000 with room for one particle fills the pool in the first frame, and a life of
    // 100 s keeps that particle through both frames.
    ParticleConfig still = burst(kDurationInfinity, 100.0f, 1000.0f);
    still.maxParticles = 1;
    still.startSize = {8.0f, 0.0f};
    still.startColor = {{1, 1, 1, 1}, {0, 0, 0, 0}};
    still.endColor = still.startColor;
    for (const auto type : {ParticleEmitter::ParticleSpace::World, ParticleEmitter::ParticleSpace::Emitter}) {
        ParticleEmitter* system = ParticleEmitter::createWithConfig(still);
        system->setTexture(whiteTexture(8));
        system->setParticleSpace(type);
        system->setPosition(30, 64);
        scene->addChild(system);
        frame(1.0f / 60.0f); // the particle is born at (30, 64)
        system->setPosition(90, 64);
        Image* image = frame(1.0f / 60.0f);
        const bool free = type == ParticleEmitter::ParticleSpace::World;
        // The particle is an 8 x 8 square, so 64 pixels light up around x = 30 if it stayed or
        // around x = 90 if it moved. The margin of 8 is one row or column of the square.
        EXPECT_NEAR(lit(image, 20, 40), free ? 64 : 0, 8) << free;
        EXPECT_NEAR(lit(image, 80, 100), free ? 0 : 64, 8) << free;
        // Taken out so that its square is not counted when the other space is tried.
        system->detach();
    }
}

// A failed load still gives a node that can be added and drawn; it is merely inactive and empty.
TEST_F(particles, MissingFileGivesAnIdleSystem) {
    ParticleEmitter* none = ParticleEmitter::create("particle/not-there.plist");
    ASSERT_NE(none, nullptr);
    none->setDetachWhenDone(true);
    scene->addChild(none);
    frame(0.1f);
    EXPECT_FALSE(none->isActive());
    EXPECT_EQ(none->getParticleCount(), 0u);
}

TEST_F(particles, ShippedBurstsEndByThemselves) {
    const char* root = NAILSPA_TEST_RESOURCES;
    // The effects are generated separately, so the test is skipped where they have not been built.
    if (!root || !*root || !std::filesystem::exists(std::filesystem::path(root) / "particle")) {
        GTEST_SKIP() << "no generated resources";
    }
    ResourceFiles& files = ResourceFiles::getInstance();
    const auto searchPaths = files.getLookupFolders();
    files.addLookupFolder(root, true);
    for (const char* file : {"particle/jilu_ok.plist", "particle/water.plist", "particle/nail_light.plist"}) {
        ParticleEmitter* system = ParticleEmitter::create(file);
        // Because create returns an emitter even for a missing file, the config is what tells
        // whether the load worked.
        ASSERT_NE(system->getConfig(), nullptr) << file;
        EXPECT_NE(system->getTexture(), nullptr) << file;
        EXPECT_NE(system->getConfig()->duration, kDurationInfinity) << file;
        system->setDetachWhenDone(true);
        system->setPosition(64, 64);
        scene->addChild(system);
        FramePool::current().clear();
        bool drew = false;
        for (int frames = 0; frames < 600 && scene->getChildrenCount() > 0; ++frames) {
            // These effects may have any colour, so the test counts what is still background
            // instead of looking for white.
            const int background = count(frame(1.0f / 60.0f), {0, 0, 0, 255}, 0, 0, kWidth, kHeight, 0);
            drew = drew || background < kWidth * kHeight;
        }
        EXPECT_EQ(scene->getChildrenCount(), 0u) << file;
        EXPECT_TRUE(drew) << file;
    }
    files.setLookupFolders(searchPaths);
}
