#include "guilib/Classes/gui/kzuLabel.h"

#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/text/Label.h"

eng::Label* kzu_CreateLabel(const std::string& text) {
    const kzuUiGlobalData& defaults = *kzuUiGlobalData::getInstance();
    // A bitmap-font default (a name with ".fnt") would be tried first, but the engine draws TrueType and
    // system fonts only, so such a label is never made and the system-font label below stands in. The
    // game never sets a bitmap font.
    eng::Label* label =
        eng::Label::createWithFont(text, defaults.m_fontName, defaults.m_fontSize, eng::Size{},
                                   eng::HorizontalAlign::LEFT, eng::VerticalAlign::TOP);
    label->setTextColor(eng::Rgba(defaults.m_textColor, 255));
    return label;
}
