/*
 * Runs the audio engine, the pitch resampler and the peak limiter against sounds generated on the
 * spot, and checks playback state, volumes, logging and sample values. The fixture writes small
 * WAV files into a temporary folder and opens the engine singleton on SDL's dummy driver, so
 * playback advances without a sound card. Playback moves on in its own time, so tests that depend
 * on progress poll with eventually() instead of sleeping. Each engine test starts with a new
 * engine, because TearDown destroys the singletons. The resampler and limiter tests work on plain
 * buffers and compute their expected numbers by hand.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/PeakLimiter.h"
#include "engine/audio/PitchShift.h"
#include "engine/base/Log.h"
#include "engine/resources/ResourceFiles.h"

#include "tests/support/Eventually.h"
#include "tests/support/TempFolder.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

using namespace eng;

namespace {

// WAV fields are little-endian, so the low byte goes out first whatever the host's byte order:
// 0x1234 is written as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xff)).put(char(v >> 8));
}
// Low half first, again for little-endian order: the rate 22050 (0x5622) becomes 22 56 00 00.
void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// A mono 16-bit sine tone.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    // The cast drops a partial frame: 0.05 s gives 1102.5, so 1102 frames are written. Both size
    // fields below are derived from this count and must agree with the loop at the end.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes per frame.
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    // Format tag 1 is plain PCM; the next field is the channel count.
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // The value passes through int16_t first because converting a negative double straight to
        // an unsigned type is undefined. The second cast then keeps the two's complement bits. An
        // amplitude of 8000 stays well inside the 16-bit range.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
    }
}

// The same tone as 8-bit mu-law, the way the game's music track is stored (half the bytes).
void writeMuLawWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // 38 rather than 36, since the format chunk here is two bytes longer; the samples take one
    // byte per frame.
    put32(out, 38 + frames);
    out.write("WAVEfmt ", 8);
    // The 18 bytes are the 16 of the PCM layout plus the extension size written last, which is 0.
    put32(out, 18);
    put16(out, 7); // mu-law
    put16(out, 1);
    put32(out, rate);
    // Bytes per second equal the sample rate, as a mono frame is a single byte.
    put32(out, rate);
    put16(out, 1);
    put16(out, 8);
    put16(out, 0);
    out.write("data", 4);
    put32(out, frames);
    for (uint32_t i = 0; i < frames; ++i) {
        // G.711: sign, a 3-bit segment and 4 bits within it, all inverted.
        const int sample = static_cast<int>(8000 * std::sin(i * 0.05));
        // Adding 0x84 puts the leading one at bit 7 or higher, so the segment search below has a
        // bit to find even for silence. The cap keeps the sum within 15 bits; a peak of 8000 + 132
        // does not reach it.
        const int magnitude = std::min(std::abs(sample) + 0x84, 0x7fff);
        int segment = 7;
        // Walks down from bit 14 to the leading one, which then sits at bit segment + 7. A sample
        // of 1000 becomes 1132, whose leading one is bit 10, so the segment is 3.
        while (segment > 0 && (magnitude & (0x4000 >> (7 - segment))) == 0) {
            --segment;
        }
        // The shift moves the leading one to bit 4, where the mask drops it and keeps the four
        // bits below. For 1132 that is 1132 >> 6 = 17, masked to 1, so the bits are 0x31 and the
        // stored byte is 0xCE.
        const int bits = (sample < 0 ? 0x80 : 0) | (segment << 4) | ((magnitude >> (segment + 3)) & 0x0f);
        out.put(char(~bits & 0xff));
    }
}

using testsupport::eventually;

// Gives each test its own folder, sound files and engine. The two 20-second tracks are long enough
// not to run out during a test, while the 0.05-second blip can be waited for. Members are
// destroyed after TearDown, so the folder outlives the engine that plays from it.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        longTrack = folder.file("long.wav");
        otherTrack = folder.file("other.wav");
        blip = folder.file("blip.wav");
        writeWav(longTrack, 20.0);
        writeWav(otherTrack, 20.0);
        writeWav(blip, 0.05);
        // Has to come before getInstance(), as SDL reads the variable when audio is opened. The
        // final 0 means an existing value is kept, so a driver chosen outside wins.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // as under ctest, when run by hand
        engine = &AudioEngine::getInstance();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a closed
        // device.
        ASSERT_TRUE(engine->isDeviceOpen()) << "the dummy audio driver should always open";
    }
    // Volumes, playing sounds and lookup folders belong to these singletons; dropping both keeps
    // one test's settings from reaching the next.
    void TearDown() override {
        AudioEngine::destroyInstance();
        ResourceFiles::destroyInstance();
    }

    testsupport::TempFolder folder;
    std::string longTrack, otherTrack, blip;
    // Borrowed from the singleton. It dangles after destroyInstance(), so a test that destroys the
    // engine must fetch it again.
    AudioEngine* engine = nullptr;
};

// Suites are named by area.
using audio = AudioFixture;

} // namespace

TEST_F(audio, MusicPauseAndResumeKeepThePosition) {
    engine->playMusic(longTrack, true);
    EXPECT_TRUE(engine->isMusicPlaying());
    EXPECT_TRUE(engine->isMusicLooping());
    EXPECT_EQ(engine->getMusicName(), longTrack);
    // Playback must get clear of zero first; otherwise a resume that restarted the track could
    // still pass the position check below.
    ASSERT_TRUE(eventually([&] { return engine->getMusicPosition() > 0.1; }));

    engine->pauseMusic();
    EXPECT_TRUE(engine->isMusicPaused());
    EXPECT_FALSE(engine->isMusicPlaying());
    const double pausedAt = engine->getMusicPosition();

    engine->resumeMusic();
    EXPECT_TRUE(engine->isMusicPlaying());
    EXPECT_FALSE(engine->isMusicPaused());
    EXPECT_GE(engine->getMusicPosition(), pausedAt);

    engine->stopMusic();
    EXPECT_FALSE(engine->isMusicPlaying());
    EXPECT_FALSE(engine->isMusicPaused());
    // Stopping also forgets the track name, unlike pausing.
    EXPECT_EQ(engine->getMusicName(), "");
    engine->resumeMusic(); // nothing paused: stays silent
    EXPECT_FALSE(engine->isMusicPlaying());
}

TEST_F(audio, PlayingMusicReplacesTheTrackFromTheStart) {
    engine->playMusic(longTrack, true);
    // The same 0.2 s is the limit checked at the end, so a position carried over from the old
    // track would be noticed.
    ASSERT_TRUE(eventually([&] { return engine->getMusicPosition() > 0.2; }));
    engine->pauseMusic();

    engine->playMusic(otherTrack, false);
    EXPECT_EQ(engine->getMusicName(), otherTrack);
    EXPECT_FALSE(engine->isMusicLooping());
    EXPECT_TRUE(engine->isMusicPlaying()) << "a paused track does not leave the new one paused";
    EXPECT_LT(engine->getMusicPosition(), 0.2);
}

// Each value is checked twice: as the engine reports it after clamping to 0..1, and as the mixer
// holds it after scaling.
TEST_F(audio, VolumesAreClampedAndReachTheMixer) {
    struct Case {
        float given;
        float kept;
    };
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    engine->playMusic(longTrack, true);
    // The last argument is the effect's own gain. Looping keeps this effect on its channel for all
    // the cases.
    const AudioEffectId half = engine->playEffect(longTrack, true, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(half, 0u);
    for (const Case& c : cases) {
        engine->setMusicVolume(c.given);
        engine->setEffectVolume(c.given);
        EXPECT_FLOAT_EQ(engine->getMusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(engine->getEffectVolume(), c.kept);
        // The mixer gets each volume less the headroom the limiter gives back.
        const float headroom = engine->getMixHeadroom();
        // Passing -1 reads the volume without changing it. MIX_MAX_VOLUME is 128, so with a
        // headroom of 0.25, say, a kept volume of 0.25 would give 8 for the music and 4 for the
        // half-gain effect.
        EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(c.kept * headroom * MIX_MAX_VOLUME));
        // Playing effects follow at once, scaled by their own gain.
        int channel = -1;
        // Mix_AllocateChannels(-1) likewise just returns the channel count. The loop keeps the
        // highest playing channel, which is enough here because one effect is playing.
        for (int i = 0; i < Mix_AllocateChannels(-1); ++i) {
            channel = Mix_Playing(i) != 0 ? i : channel;
        }
        ASSERT_GE(channel, 0);
        EXPECT_EQ(Mix_Volume(channel, -1), std::lround(c.kept * 0.5f * headroom * MIX_MAX_VOLUME));
    }
}

TEST_F(audio, EffectsArePausedResumedAndStoppedById) {
    // The blip would end within the test if it were not looping; the other two are long enough to
    // play once.
    const AudioEffectId looping = engine->playEffect(blip, true);
    const AudioEffectId pitched = engine->playEffect(longTrack, false, 1.5f, -1.0f, 0.8f);
    const AudioEffectId lowered = engine->playEffect(longTrack, false, 0.7f, 1.0f, 1.0f);
    ASSERT_NE(looping, 0u);
    ASSERT_NE(pitched, 0u);
    ASSERT_NE(lowered, 0u);
    EXPECT_NE(looping, pitched);
    EXPECT_EQ(engine->getActiveEffectCount(), 3u);
    EXPECT_EQ(engine->getEffectName(pitched), longTrack);

    engine->pauseEffect(pitched);
    EXPECT_TRUE(engine->isEffectPaused(pitched));
    EXPECT_FALSE(engine->isEffectPlaying(pitched));
    EXPECT_TRUE(engine->isEffectPlaying(looping)) << "only the named effect pauses";
    engine->resumeEffect(pitched);
    EXPECT_TRUE(engine->isEffectPlaying(pitched));

    engine->stopEffect(lowered);
    EXPECT_FALSE(engine->isEffectPlaying(lowered));
    EXPECT_EQ(engine->getActiveEffectCount(), 2u);

    engine->pauseAllEffects();
    EXPECT_TRUE(engine->isEffectPaused(looping));
    EXPECT_TRUE(engine->isEffectPaused(pitched));
    engine->resumeAllEffects();
    EXPECT_TRUE(engine->isEffectPlaying(looping));

    engine->stopAllEffects();
    EXPECT_EQ(engine->getActiveEffectCount(), 0u);
    EXPECT_FALSE(engine->isEffectPlaying(looping)) << "looping effects stop too";
    // An id that is no longer live yields an empty name rather than the last one it had.
    EXPECT_EQ(engine->getEffectName(looping), "");
}

TEST_F(audio, ShortEffectEndsByItselfAndItsIdStaysDead) {
    const AudioEffectId id = engine->playEffect(blip);
    ASSERT_NE(id, 0u);
    // The end comes from playback, not from a call, so the test has to wait for it.
    ASSERT_TRUE(eventually([&] { return !engine->isEffectPlaying(id); }));
    // The channel is reused by the next effect; the old id must not take it over.
    const AudioEffectId next = engine->playEffect(longTrack, true);
    EXPECT_TRUE(engine->isEffectPlaying(next));
    // Calls with a dead id must do nothing. If ids were bare channel numbers, these two would
    // pause and stop the new effect.
    engine->pauseEffect(id);
    engine->stopEffect(id);
    EXPECT_TRUE(engine->isEffectPlaying(next));
}

// Forty effects are far more than the eight channels SDL_mixer starts with, so none may be refused
// or cut off to make room for another.
TEST_F(audio, ManyEffectsAtOnceAllPlay) {
    std::vector<AudioEffectId> ids;
    for (int i = 0; i < 40; ++i) {
        // Cycles through pitches 1.00, 1.01 and 1.02, which mixes unchanged and resampled playback
        // of one file.
        ids.push_back(engine->playEffect(longTrack, true, 1.0f + 0.01f * float(i % 3)));
    }
    for (const AudioEffectId id : ids) {
        EXPECT_TRUE(engine->isEffectPlaying(id));
    }
    EXPECT_EQ(engine->getActiveEffectCount(), ids.size());
}

// Four requests through three different entry points must produce one log line, so the record of
// reported files is shared by music and effects. An effect id of 0 means nothing was started.
TEST_F(audio, MissingSoundIsLoggedOnceAndIsSilence) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    const std::string missing = folder.file("nothere.wav");
    EXPECT_EQ(engine->playEffect(missing), 0u);
    EXPECT_EQ(engine->playEffect(missing, true), 0u);
    engine->playMusic(missing, true);
    engine->preloadEffect(missing);
    // The sink refers to the local vector, so it is removed before any ASSERT can leave the
    // function early.
    setLogSink(nullptr);

    EXPECT_FALSE(engine->isMusicPlaying());
    // The requested name is kept even though nothing plays.
    EXPECT_EQ(engine->getMusicName(), missing);
    EXPECT_EQ(engine->getActiveEffectCount(), 0u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(missing), std::string::npos);
}

TEST_F(audio, UndecodableFileIsLoggedOnceAndIsSilence) {
    const std::string junk = folder.file("junk.wav");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // engine opens the file.
    std::ofstream(junk) << "not a sound";
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(engine->playEffect(junk), 0u);
    EXPECT_EQ(engine->playEffect(junk), 0u);
    engine->playMusic(junk);
    setLogSink(nullptr);
    EXPECT_FALSE(engine->isMusicPlaying());
    // A failed decode must not leave an entry that counts as loaded.
    EXPECT_FALSE(engine->isEffectLoaded(junk));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(junk), std::string::npos);
}

TEST_F(audio, MuLawMusicTrackPlays) {
    const std::string track = folder.file("mulaw.wav");
    writeMuLawWav(track, 2.0);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine->playMusic(track, true);
    setLogSink(nullptr);
    EXPECT_TRUE(engine->isMusicPlaying());
    // The message is evaluated just on failure, when there is a line for front() to return.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(audio, RelativeNamesAreFoundAlongTheSearchPaths) {
    const std::filesystem::path sounds = folder.path() / "audio";
    std::filesystem::create_directories(sounds);
    writeWav((sounds / "sub_button.wav").string(), 20.0);
    // Names resolve relative to this folder, so "audio/" stays part of the name. The engine goes
    // on reporting the sound under the name it was given, not under the path it was found at.
    ResourceFiles::getInstance().addLookupFolder(folder.path().string());

    const AudioEffectId id = engine->playEffect("audio/sub_button.wav", true);
    EXPECT_TRUE(engine->isEffectPlaying(id));
    EXPECT_TRUE(engine->isEffectLoaded("audio/sub_button.wav"));
    engine->playMusic("audio/sub_button.wav", true);
    EXPECT_TRUE(engine->isMusicPlaying());
    EXPECT_EQ(engine->getMusicName(), "audio/sub_button.wav");
}

TEST_F(audio, UnloadingAnEffectStopsItFirst) {
    engine->preloadEffect(longTrack);
    EXPECT_TRUE(engine->isEffectLoaded(longTrack));
    const AudioEffectId plain = engine->playEffect(longTrack, true);
    // A pitch other than 1 needs samples of its own, yet unloading goes by file name and must stop
    // this one as well as the plain one.
    const AudioEffectId pitched = engine->playEffect(longTrack, true, 1.3f);
    const AudioEffectId other = engine->playEffect(blip, true);
    engine->unloadEffect(longTrack);
    EXPECT_FALSE(engine->isEffectLoaded(longTrack));
    EXPECT_FALSE(engine->isEffectPlaying(plain));
    EXPECT_FALSE(engine->isEffectPlaying(pitched));
    EXPECT_TRUE(engine->isEffectPlaying(other));
}

TEST_F(audio, DestroyStopsEverythingAndTheEngineComesBack) {
    engine->playMusic(longTrack, true);
    engine->playEffect(longTrack, true);
    engine->setMusicVolume(0.3f);
    AudioEngine::destroyInstance();
    // The old pointer is dead after the destroy. TearDown later removes this second instance.
    engine = &AudioEngine::getInstance();
    ASSERT_TRUE(engine->isDeviceOpen());
    EXPECT_FALSE(engine->isMusicPlaying());
    EXPECT_EQ(engine->getActiveEffectCount(), 0u);
    // Back at the default of 1, so the 0.3 set above went with the old engine.
    EXPECT_FLOAT_EQ(engine->getMusicVolume(), 1.0f);
    EXPECT_NE(engine->playEffect(blip), 0u);
}

TEST_F(audio, PitchResamplingKeepsChannelsApartAndScalesLength) {
    // Stereo ramp: left 0,100,200,...; right the negation.
    std::vector<int16_t> ramp;
    // Samples are interleaved left, right. With opposite signs, a resampler that mixed the
    // channels up would give a wrong sign or values near zero.
    for (int i = 0; i < 8; ++i) {
        ramp.push_back(int16_t(i * 100));
        ramp.push_back(int16_t(-i * 100));
    }
    struct Case {
        float pitch;
        std::vector<int16_t> left;
    };
    // Output frame i reads source position i * pitch and interpolates. At 0.5, frame 3 reads
    // position 1.5, giving 150; the last frame reads 7.5, which has no right neighbour, so 700 is
    // held. Eight frames become 4 at pitch 2 and 16 at pitch 0.5.
    const Case cases[] = {
        {1.0f, {0, 100, 200, 300, 400, 500, 600, 700}},
        {2.0f, {0, 200, 400, 600}},
        {4.0f, {0, 200, 400, 600}}, // clamped to 2
        {0.5f, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> out = resampleForPitch(ramp.data(), 8, 2, c.pitch);
        // Fatal on purpose: the loop below would index past the end of a shorter result.
        ASSERT_EQ(out.size(), c.left.size() * 2) << "pitch " << c.pitch;
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(out[i * 2], c.left[i]) << "pitch " << c.pitch << " frame " << i;
            EXPECT_EQ(out[i * 2 + 1], -c.left[i]) << "pitch " << c.pitch << " frame " << i;
        }
    }
    EXPECT_TRUE(resampleForPitch(nullptr, 8, 2, 1.0f).empty());
    EXPECT_TRUE(resampleForPitch(ramp.data(), 0, 2, 1.0f).empty());
}

// The limiter on the mixed stream: a quiet stream comes back at full level, a loud one never passes the
// ceiling, the gain falls before a loud frame rather than after it, and comes back once it is over.
TEST(audioLimiter, GivesTheLevelBackAndNeverPassesTheCeiling) {
    struct Case {
        const char* what;
        int16_t level;    // every sample of the loud part (the mix at a quarter of its level)
        int16_t expected; // first sample of the loud part after the limiter; -1: at the ceiling or below
    };
    // Comes to 29490. With a makeup gain of 4, 7000 becomes 28000 and fits, while 12000 would
    // become 48000 and has to be held back.
    const int16_t ceiling = static_cast<int16_t>(0.9f * 32767.0f);
    const Case cases[] = {{"quiet", 1000, 4000},
                          {"just below the ceiling", 7000, 28000},
                          {"loud", 12000, -1},
                          {"saturated", 32767, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeakLimiter limiter(4.0f, 0.9f, 44100, 2);
        // Half a buffer of silence, then the loud part, in stereo.
        std::vector<int16_t> buffer(2048, 0);
        // Index 1024 is a sample, not a frame: in stereo it is the left sample of frame 512.
        // process() is given frames, hence 1024 for 2048 samples.
        std::fill(buffer.begin() + 1024, buffer.end(), c.level);
        limiter.process(buffer.data(), 1024);
        int peak = 0;
        for (const int16_t s : buffer) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LE(peak, ceiling + 1);
        if (c.expected >= 0) {
            // As silence comes before it, this also shows that the limiter does not delay the
            // stream.
            EXPECT_EQ(buffer[1024], c.expected);
            EXPECT_FLOAT_EQ(limiter.getGain(), 4.0f);
        } else {
            EXPECT_LT(limiter.getGain(), 4.0f);
            // Together with the peak check this pins the first loud sample to within one step of
            // the ceiling, so the gain is reduced no further than needed.
            EXPECT_GE(buffer[1024], ceiling - 1) << "the level is kept up to the ceiling";
        }
    }
}

TEST(audioLimiter, FallsAheadOfALoudFrameAndRisesAfter) {
    PeakLimiter limiter(4.0f, 0.9f, 44100, 1);
    // The quiet level makes the gain readable from the output: 0.05 times 4 is 0.2, so anything
    // lower means the gain is reduced at that frame.
    std::vector<float> buffer(1024, 0.05f);
    buffer[600] = 1.0f; // a peak four times over the ceiling once made up
    limiter.process(buffer.data(), buffer.size());
    // The frames just before the peak are already turned down; those long before are not.
    EXPECT_FLOAT_EQ(buffer[0], 0.2f);
    // This frame is quiet itself, so a value below 0.2 can come only from looking ahead to the
    // next one.
    EXPECT_LT(buffer[599], 0.2f);
    EXPECT_LE(buffer[600], 0.9f);
    // Right after it the gain is still low, then it climbs back to the makeup gain within a second.
    EXPECT_LT(buffer[601], 0.2f);
    // One second of mono at 44100 Hz, sent through the same limiter: the lowered gain has to carry
    // over between calls, or the first sample here would already be at 0.2.
    std::vector<float> after(44100, 0.05f);
    limiter.process(after.data(), after.size());
    EXPECT_LT(after[0], after[10000]);
    EXPECT_FLOAT_EQ(after.back(), 0.2f);
}
