// kzuUiGlobalData: the toolkit-wide defaults for labels and sounds, changed in place by callers before
// they create a label. Creating it applies the stored toolkit music switch ("enableMusic", default true)
// to the engine's music and effect volumes. One instance (a function-local static), alive to exit.
#pragma once

#include "engine/base/Color.h"

#include <string>

class kzuUiGlobalData {
public:
    static kzuUiGlobalData* getInstance();
    // Whether the first getInstance has happened in this process.
    static bool isCreated() { return s_created; }

    // Stores "enableMusic" and sets both engine volumes to 1 (on) or 0 (off).
    void setEnableMusic(bool on);
    bool isEnableMusic() const { return m_enableMusic; }

    // "fonts/jianti.ttf" when the search paths find it, else the system font "DengXian".
    std::string m_fontName;
    float m_fontSize = 30.0f;
    eng::Rgb m_textColor = eng::Rgb::black();
    // Used only for bitmap fonts (a font name containing ".fnt").
    float m_bmFontBaseSize = 0.0f;
    // Appended to sound names without a ".".
    std::string m_soundExtension = ".wav";

    kzuUiGlobalData(const kzuUiGlobalData&) = delete;
    kzuUiGlobalData& operator=(const kzuUiGlobalData&) = delete;

private:
    kzuUiGlobalData();

    bool m_enableMusic = true;
    static inline bool s_created = false;
};
