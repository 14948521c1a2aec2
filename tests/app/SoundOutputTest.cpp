// What the player hears, measured where SDL's disk audio driver writes the mixed output, with the
// generated sounds: every tool and interface sound reaches the output, and effects over the music never
// reach full scale.
#include "game/shell/Audio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"

#include "tests/support/Eventually.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The sounds the levels and screens play, by the names they use.
const char* const kGameSounds[] = {
    "tool_soap",    "tool_shower",   "tool_towel",   "tool_lotion",   "tool_mask",     "tool_cleaner",
    "tool_remover", "tool_polish",   "tool_pattern", "tool_sticker",  "tool_ornament", "tool_lamp",
    "tool_ring",    "tool_bracelet", "tool_tattoo",  "tool_backdrop", "ui_snap",       "ui_dialog",
    "level_done",   "sub_button",    "get_heart",    "nailclip",      "paizhao"};

constexpr int16_t kFullScale = 32767;

class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AudioEngine::destroyInstance();
        output = folder.file("mix.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        eng::ResourceFiles::getInstance().setResourceRoot(NAILSPA_TEST_RESOURCES);
        eng::ResourceFiles::getInstance().setWritableFolder(folder.str());
        eng::AudioEngine& engine = eng::AudioEngine::getInstance();
        ASSERT_TRUE(engine.isDeviceOpen());
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    }
    void TearDown() override {
        Audio::purgeInstance();
        eng::AudioEngine::destroyInstance();
        eng::SettingsStore::destroyInstance();
        eng::ResourceFiles::destroyInstance();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    std::uintmax_t writtenBytes() const {
        std::error_code ignored;
        const std::uintmax_t size = std::filesystem::file_size(output, ignored);
        return ignored ? 0 : size;
    }

    // The samples the driver writes from now on, once it has written `seconds` of them.
    std::vector<int16_t> nextOutput(double seconds) const {
        const std::uintmax_t from = writtenBytes();
        const auto bytes = static_cast<std::uintmax_t>(seconds * 44100.0) * 2 * sizeof(int16_t);
        EXPECT_TRUE(testsupport::eventually([&] { return writtenBytes() >= from + bytes; }));
        std::ifstream in(output, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<int16_t> samples(bytes / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
        samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(int16_t));
        return samples;
    }

    static int peakOf(const std::vector<int16_t>& samples) {
        int peak = 0;
        for (const int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }

    testsupport::TempFolder folder;
    std::string output;
};

} // namespace

TEST_F(SoundOutput, EverySoundIsHeardWithTheMusicOff) {
    Audio* audio = Audio::getInstance();
    audio->setMusicCanPlay(false);
    audio->setSoundCanPlay(true);
    ASSERT_EQ(peakOf(nextOutput(0.1)), 0) << "silence before any effect";
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(name);
        audio->playEffect(std::string("audio/") + name + ".wav", false);
        // Soft, but well above the noise floor.
        EXPECT_GT(peakOf(nextOutput(0.3)), kFullScale / 20);
        audio->stopAllEffects();
    }
}

TEST_F(SoundOutput, EffectsOverTheMusicNeverReachFullScale) {
    Audio* audio = Audio::getInstance();
    audio->setSoundCanPlay(true);
    audio->setMusicCanPlay(true);
    // Everything a busy moment can stack up: every sound at once, twice, over the music.
    for (int round = 0; round < 2; ++round) {
        for (const char* name : kGameSounds) {
            audio->playEffect(std::string("audio/") + name + ".wav", false);
        }
    }
    const std::vector<int16_t> mixed = nextOutput(1.0);
    const int peak = peakOf(mixed);
    EXPECT_LT(peak, kFullScale);
    // Not quiet either: the limiter rides the level, it does not bury it.
    EXPECT_GT(peak, kFullScale / 2);
}
