#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

namespace {
constexpr const char* kEnableMusicKey = "enableMusic";
constexpr const char* kBundledFont = "fonts/jianti.ttf";
constexpr const char* kSystemFont = "DengXian";
} // namespace

kzuUiGlobalData* kzuUiGlobalData::getInstance() {
    static kzuUiGlobalData instance;
    return &instance;
}

kzuUiGlobalData::kzuUiGlobalData()
    : m_fontName(eng::FileUtils::getInstance().isFileExist(kBundledFont) ? kBundledFont : kSystemFont) {
    s_created = true;
    const bool on = eng::UserDefault::getInstance().getBoolForKey(kEnableMusicKey, true);
    m_enableMusic = on;
    const float volume = on ? 1.0f : 0.0f;
    eng::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
    eng::AudioEngine::getInstance().setEffectsVolume(volume);
}

void kzuUiGlobalData::setEnableMusic(bool on) {
    m_enableMusic = on;
    eng::UserDefault::getInstance().setBoolForKey(kEnableMusicKey, on);
    const float volume = on ? 1.0f : 0.0f;
    eng::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
    eng::AudioEngine::getInstance().setEffectsVolume(volume);
}
