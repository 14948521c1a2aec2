// The music and sound switches over the engine's mixer (SDL's dummy driver in tests).
#include "GameTestSupport.h"

#include "game/shell/Audio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own resource and settings folders and a new mixer, so stored switches and
// playing tracks do not carry over.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is also the working folder, so the sounds are found however the mixer looks.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(resources.path());
        gametest::writeSilentWav(resources.path() / "audio/game.wav", 2.0f);
        gametest::writeSilentWav(resources.path() / "audio/sub_button.wav", 0.5f);
        gametest::writeSilentWav(resources.path() / "audio/other.wav", 0.5f);
        eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
        gametest::useWritableFolder(writable.str());
        // Comes last, so the mixer that the next getInstance() call builds sees the folders set
        // above.
        eng::AudioEngine::destroyInstance();
    }
    void TearDown() override {
        gametest::restartSingletons();
        eng::AudioEngine::destroyInstance();
        // Leaves the temporary folder before the TempFolder members are destroyed, which happens
        // after TearDown.
        std::filesystem::current_path(previousFolder);
    }
    eng::AudioEngine& mixer() { return eng::AudioEngine::getInstance(); }

    gametest::TempFolder resources;
    gametest::TempFolder writable;
    std::filesystem::path previousFolder;
};
using audio = AudioFixture;

} // namespace

TEST_F(audio, SwitchesDefaultOnAndAreStored) {
    Audio* audio = Audio::getInstance();
    EXPECT_TRUE(audio->getMusicCanPlay());
    EXPECT_TRUE(audio->getSoundCanPlay());
    audio->setMusicCanPlay(false);
    audio->setSoundCanPlay(false);

    // Forces the next getInstance() to read its switches from storage instead of memory.
    gametest::restartSingletons();
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    // The fallback passed is true, so false can only come from a stored value.
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("music", true));
    EXPECT_FALSE(eng::SettingsStore::getInstance().getBool("sound", true));
}

TEST_F(audio, FirstSwitchOnStartsTheDefaultTrackThenOffAndOnResumes) {
    Audio* audio = Audio::getInstance();
    // The switch is already on by default, yet setting it starts the default track, because none
    // has been started so far.
    audio->setMusicCanPlay(true);
    EXPECT_EQ(mixer().getMusicName(), "audio/game.wav");
    EXPECT_TRUE(mixer().isMusicLooping());
    EXPECT_TRUE(mixer().isMusicPlaying());

    audio->setMusicCanPlay(false);
    // Switching off pauses the track and does not stop it, which is what lets the next switch-on
    // resume it.
    EXPECT_TRUE(mixer().isMusicPaused());

    // A track that resumes is the same track, not a new start of another.
    audio->setMusicCanPlay(true);
    EXPECT_FALSE(mixer().isMusicPaused());
    EXPECT_TRUE(mixer().isMusicPlaying());
    EXPECT_EQ(mixer().getMusicName(), "audio/game.wav");
}

TEST_F(audio, PlayMusicFollowsTheMusicSwitch) {
    Audio* audio = Audio::getInstance();
    audio->setMusicCanPlay(false);
    // This request is dropped, not kept for later: the switch-on below finds no track to resume.
    audio->playMusic("", true);
    EXPECT_FALSE(mixer().isMusicPlaying()) << "music off: nothing starts";

    audio->setMusicCanPlay(true); // never started before: the default track starts
    audio->playMusic("audio/other.wav", false);
    EXPECT_EQ(mixer().getMusicName(), "audio/other.wav");
    // The second argument of playMusic decides looping, and the new track must not keep the
    // default track's setting.
    EXPECT_FALSE(mixer().isMusicLooping());

    audio->playMusic("", true);
    EXPECT_EQ(mixer().getMusicName(), "audio/game.wav") << "empty path means the default track";
}

TEST_F(audio, ResumeFromBackgroundOnlyWithMusicOn) {
    Audio* audio = Audio::getInstance();
    audio->playMusic("", true);
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(mixer().isMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(mixer().isMusicPaused());

    // Switching off has already paused the music, so the pause and resume that follow imitate
    // going to the background and back with music off.
    audio->setMusicCanPlay(false);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(mixer().isMusicPaused()) << "music off stays paused after the foreground";
}

TEST_F(audio, EffectsFollowTheSoundSwitch) {
    // The effect counts below need an open device, so without one the test is skipped and not
    // failed.
    if (!mixer().isDeviceOpen()) {
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    }
    Audio* audio = Audio::getInstance();
    audio->setSoundCanPlay(false);
    // With sound off the effect is not started at all, so the count stays 0.
    audio->playDefaultEffect();
    EXPECT_EQ(mixer().getActiveEffectCount(), 0u);

    audio->setSoundCanPlay(true);
    audio->playDefaultEffect();
    audio->playEffect("audio/other.wav", true);
    EXPECT_EQ(mixer().getActiveEffectCount(), 2u);

    audio->setSoundCanPlay(false);
    EXPECT_EQ(mixer().getActiveEffectCount(), 2u) << "switching off does not stop effects already playing";
    // Stopping is a separate call from the switch, and it works although sound is already off.
    audio->stopAllEffects();
    EXPECT_EQ(mixer().getActiveEffectCount(), 0u);
}
