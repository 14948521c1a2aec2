// Toolkit sounds: the extension rule, stored volumes and the toolkit music switch.
#include "GameTestSupport.h"

#include "guilib/Classes/gui/kzuSound.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// The toolkit defaults are made once per process, so this runs in a fresh one (gtest re-executes the
// program for the statement), whatever ran before it here.
TEST(toolkit, FirstToolkitSoundAppliesTheStoredMusicSwitch) {
    // The default style forks the running process, and the child would inherit toolkit data that
    // an earlier test had already made. The fresh flag would then be 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The order inside the statement matters. The switch is stored as off and both volumes are
    // raised to 1 before the first toolkit sound, so zeros afterwards come from applying the
    // stored switch. The child answers by exit code and by a line on stderr, whose two numbers
    // tell which half failed.
    EXPECT_EXIT(
        {
            gametest::TempFolder resources;
            gametest::TempFolder writable;
            eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
            gametest::useWritableFolder(writable.str());
            eng::SettingsStore::getInstance().setBool("enableMusic", false);
            eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
            mixer.setMusicVolume(1.0f);
            mixer.setEffectVolume(1.0f);
            const bool fresh = !kzuUiGlobalData::isCreated();
            kzu_PlayBgMusic("audio/tap.wav", false); // a name with a dot needs no sound extension
            // The stored switch is off: both volumes go to zero.
            const bool applied = kzuUiGlobalData::isCreated() && mixer.getMusicVolume() == 0.0f &&
                                 mixer.getEffectVolume() == 0.0f;
            std::fprintf(stderr, "fresh %d applied %d\n", fresh, applied);
            std::_Exit(fresh && applied ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "fresh 1 applied 1");
}

TEST(toolkit, SoundNamesVolumesAndMusicSwitch) {
    gametest::TempFolder resources;
    gametest::TempFolder writable;
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so the old one is kept and put back at
    // the end.
    std::filesystem::current_path(resources.path());
    gametest::writeSilentWav(resources.path() / "audio/tap.wav", 0.5f);
    // A decoy: it would be found only if ".wav" were added to "audio/tap.ogg", a name that already
    // has a dot.
    gametest::writeSilentWav(resources.path() / "audio/tap.ogg.wav", 0.5f);
    eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
    gametest::useWritableFolder(writable.str());
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();
    // Effects left from earlier tests would spoil the exact counts below.
    mixer.stopAllEffects();

    kzu_PlayBgMusic("audio/tap", false);
    EXPECT_EQ(mixer.getMusicName(), "audio/tap.wav") << "no dot: the sound extension is added";
    kzu_PlayBgMusic("audio/tap.wav", false);
    EXPECT_EQ(mixer.getMusicName(), "audio/tap.wav");
    kzu_PlayBgMusic("audio/tap.ogg", false);
    EXPECT_EQ(mixer.getMusicName(), "audio/tap.ogg") << "a dot: the name is used unchanged";
    // Without an open sound device the effect counts say nothing, so this part is left out there.
    if (mixer.isDeviceOpen()) {
        kzu_PlayEffect("audio/tap", false, true);
        EXPECT_EQ(mixer.getActiveEffectCount(), 1u);
        mixer.stopAllEffects();
        // With the extension added, the decoy would play and the count would be 1.
        kzu_PlayEffect("audio/tap.ogg", false);
        EXPECT_EQ(mixer.getActiveEffectCount(), 0u) << "not audio/tap.ogg.wav: nothing by that name exists";
    }

    kzu_SetBgMusicValume(0.25f);
    kzu_SetEffectValume(0.5f);
    EXPECT_FLOAT_EQ(kzu_GetBgMusicValume(), 0.25f);
    EXPECT_FLOAT_EQ(kzu_GetEffectValume(), 0.5f);
    // The default of -1 cannot be mistaken for a volume, so a value that was never stored shows
    // up.
    EXPECT_FLOAT_EQ(eng::SettingsStore::getInstance().getFloat("bgValume", -1), 0.25f);
    EXPECT_FLOAT_EQ(eng::SettingsStore::getInstance().getFloat("effectValume", -1), 0.5f);

    // Despite its name the switch silences effects as well as music.
    kzuUiGlobalData::getInstance()->setEnableMusic(false);
    EXPECT_EQ(kzu_GetBgMusicValume(), 0.0f);
    EXPECT_EQ(kzu_GetEffectValume(), 0.0f);
    // The default is the opposite of the expected value, so a missing entry would fail here.
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("enableMusic", true));
    kzuUiGlobalData::getInstance()->setEnableMusic(true);
    // Switching on again gives full volume, not the 0.25 set before.
    EXPECT_EQ(kzu_GetBgMusicValume(), 1.0f);

    gametest::restartSingletons();
    // The mixer reference above is dead from here on. The working directory moves out of the
    // resource folder before the TempFolder objects end with the test.
    eng::AudioEngine::destroyInstance();
    std::filesystem::current_path(previous);
}
