/*
 * Passes music and effect calls to the audio engine, gated by two flags read from the stored
 * settings when the instance is made. A change of switch is applied and written back at once. A
 * separate flag remembers whether music was ever started, which decides between resuming and
 * starting the default track.
 */
#include "game/shell/Audio.h"

#include "game/shell/ExitTeardown.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/SettingsStore.h"

namespace {

constexpr const char* kMusicKey = Audio::kMusicSettingKey;
constexpr const char* kSoundKey = Audio::kSoundSettingKey;
constexpr const char* kDefaultMusic = "audio/game.wav";
constexpr const char* kDefaultEffect = "audio/sub_button.wav";

Audio* s_instance = nullptr;

} // namespace

Audio* Audio::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new Audio();
        // Registered each time an instance is made, so one made after a purge is deleted too.
        addExitTeardown(&Audio::purgeInstance);
    }
    return s_instance;
}

void Audio::purgeInstance() {
    delete s_instance;
    // Clearing the pointer lets getInstance() make a new one.
    s_instance = nullptr;
}

Audio::Audio() {
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    m_musicCanPlay = settings.getBool(kMusicKey, true);
    m_soundCanPlay = settings.getBool(kSoundKey, true);
}

void Audio::setMusicCanPlay(bool on) {
    m_musicCanPlay = on;
    eng::AudioEngine& engine = eng::AudioEngine::getInstance();
    if (!on) {
        engine.pauseMusic();
    } else if (m_musicStarted) {
        engine.resumeMusic();
    } else {
        m_musicStarted = true;
        engine.playMusic(kDefaultMusic, true);
    }
    eng::SettingsStore::getInstance().setBool(kMusicKey, on);
}

void Audio::setSoundCanPlay(bool on) {
    m_soundCanPlay = on;
    eng::SettingsStore::getInstance().setBool(kSoundKey, on);
}

void Audio::playMusic(const std::string& path, bool loop) {
    // A request made while music is off is dropped, not remembered: if nothing had started before,
    // switching music on later plays the default track, not this path.
    if (!m_musicCanPlay) {
        return;
    }
    m_musicStarted = true;
    eng::AudioEngine& engine = eng::AudioEngine::getInstance();
    engine.pauseMusic();
    engine.playMusic(path.empty() ? kDefaultMusic : path, loop);
}

void Audio::playEffect(const std::string& path, bool loop) {
    if (!m_soundCanPlay) {
        return;
    }
    eng::AudioEngine::getInstance().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void Audio::preloadEffect(const std::string& path) {
    eng::AudioEngine::getInstance().preloadEffect(path);
}

void Audio::playDefaultEffect() {
    playEffect(kDefaultEffect, false);
}

void Audio::stopAllEffects() {
    eng::AudioEngine::getInstance().stopAllEffects();
}

void Audio::pauseBackgroundMusic() {
    eng::AudioEngine::getInstance().pauseMusic();
}

void Audio::resumeBackgroundMusic() {
    if (m_musicCanPlay) {
        eng::AudioEngine::getInstance().resumeMusic();
    }
}
