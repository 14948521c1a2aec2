// Audio: the game's front to the engine's audio. Two player switches, music and sound, kept in the
// stored settings ("music", "sound"; both default true); nothing plays while its switch is off.
// A single instance, made on first use; GameData's exit guard deletes it.
#pragma once

#include <string>

class Audio {
public:
    static constexpr const char* kMusicSettingKey = "music";
    static constexpr const char* kSoundSettingKey = "sound";

    static Audio* getInstance();
    // Deletes the instance; the next getInstance reads both switches again.
    static void purgeInstance();

    bool getMusicCanPlay() const { return m_musicCanPlay; }
    bool getSoundCanPlay() const { return m_soundCanPlay; }
    // Off pauses the music; on resumes it, or starts the default track if music never started.
    void setMusicCanPlay(bool on);
    // Effects already playing go on.
    void setSoundCanPlay(bool on);

    // An empty path plays the default track "audio/game.wav".
    void playMusic(const std::string& path, bool loop);
    void playEffect(const std::string& path, bool loop);
    // Loads a sound now, so its first play does not read the file (whatever the switch says).
    void preloadEffect(const std::string& path);
    // "audio/sub_button.wav", once.
    void playDefaultEffect();
    // These two act whatever the switches say.
    void stopAllEffects();
    void pauseBackgroundMusic();
    // Only while music is switched on.
    void resumeBackgroundMusic();

    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

private:
    Audio();
    ~Audio() = default;

    bool m_musicCanPlay = true;
    bool m_soundCanPlay = true;
    bool m_musicStarted = false;
};
