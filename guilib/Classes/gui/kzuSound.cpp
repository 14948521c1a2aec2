/*
 * Passes effects, music and volumes on to the audio engine, and holds the one cue that dialogs
 * play as they open. File names go through withExtension first. The volume setters change the
 * engine and then store the value, while the getters ask the engine and not the store.
 */
#include "guilib/Classes/gui/kzuSound.h"

#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/SettingsStore.h"

namespace {

// Every toolkit sound goes through here, so the first one also makes the toolkit defaults, which apply
// the stored "enableMusic" switch to the volumes before anything plays.
std::string withExtension(const std::string& name) {
    // Fetched before the early return, so a name that already has an extension also brings the
    // defaults into being.
    const kzuUiGlobalData* defaults = kzuUiGlobalData::getInstance();
    if (name.find('.') != std::string::npos) {
        return name;
    }
    return name + defaults->m_soundExtension;
}

std::function<void()>& dialogCue() {
    static std::function<void()> cue;
    return cue;
}

} // namespace

void kzu_SetDialogCue(std::function<void()> cue) {
    dialogCue() = std::move(cue);
}

void kzu_PlayDialogCue() {
    // Calling an empty std::function throws, so an unset or cleared cue is skipped here.
    if (dialogCue()) {
        dialogCue()();
    }
}

void kzu_PlayEffect(const std::string& name, bool loop, bool) {
    eng::AudioEngine::getInstance().playEffect(withExtension(name), loop, 1.0f, 0.0f, 1.0f);
}

void kzu_PlayBgMusic(const std::string& name, bool loop) {
    eng::AudioEngine::getInstance().playMusic(withExtension(name), loop);
}

void kzu_SetBgMusicValume(float volume) {
    eng::AudioEngine::getInstance().setMusicVolume(volume);
    eng::SettingsStore::getInstance().setFloat("bgValume", volume);
}

float kzu_GetBgMusicValume() {
    return eng::AudioEngine::getInstance().getMusicVolume();
}

void kzu_SetEffectValume(float volume) {
    eng::AudioEngine::getInstance().setEffectVolume(volume);
    eng::SettingsStore::getInstance().setFloat("effectValume", volume);
}

float kzu_GetEffectValume() {
    return eng::AudioEngine::getInstance().getEffectVolume();
}
