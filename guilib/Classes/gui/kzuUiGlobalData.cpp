/*
 * Keeps the stored music switch, its member and the engine's two volumes in step: the constructor
 * reads the switch and applies it, while the setter applies it and writes it back.
 */
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"

namespace {
constexpr const char* kEnableMusicKey = "enableMusic";
constexpr const char* kBundledFont = "fonts/jianti.ttf";
constexpr const char* kSystemFont = "DengXian";
} // namespace

kzuUiGlobalData* kzuUiGlobalData::getInstance() {
    static kzuUiGlobalData instance;
    return &instance;
}

// The font file is looked up only here, so a search path added after the first getInstance does
// not change m_fontName. A missing "enableMusic" counts as on.
kzuUiGlobalData::kzuUiGlobalData()
    : m_fontName(eng::ResourceFiles::getInstance().fileExists(kBundledFont) ? kBundledFont : kSystemFont) {
    s_created = true;
    const bool on = eng::SettingsStore::getInstance().getBool(kEnableMusicKey, true);
    m_enableMusic = on;
    const float volume = on ? 1.0f : 0.0f;
    eng::AudioEngine::getInstance().setMusicVolume(volume);
    eng::AudioEngine::getInstance().setEffectVolume(volume);
}

void kzuUiGlobalData::setEnableMusic(bool on) {
    m_enableMusic = on;
    eng::SettingsStore::getInstance().setBool(kEnableMusicKey, on);
    const float volume = on ? 1.0f : 0.0f;
    eng::AudioEngine::getInstance().setMusicVolume(volume);
    eng::AudioEngine::getInstance().setEffectVolume(volume);
}
