/*
 * Shows a panel of switches for the parents, driven by one table that ties each row's picture and
 * text to a getter and a setter. Building the view makes a button per row; a tap goes through
 * flip, which stores the opposite value at once and then redraws the button from the stored
 * setting. There is no separate confirm step, so closing only tells the owner and hides the panel.
 * The close button, a tap outside the panel and the owner's call all end in close().
 */
#include "game/menus/ParentsCorner.h"

#include "game/shell/Audio.h"
#include "game/shell/GameData.h"

#include "platform/gate/CParentalGate.h"
#include "platform/promotion/CPromotionSwitch.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"
#include "guilib/Classes/gui/kzuUiGlobalData.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

#include <string>

namespace {

constexpr const char* kPanel = "img/jiazhang_1.png";
constexpr const char* kSwitchOn = "img/jiazhang_7_1.png";
constexpr const char* kSwitchOff = "img/jiazhang_7_2.png";
constexpr const char* kCloseButton = "img/jiazhang_9.png";
constexpr float kPanelWidth = 580.0f;
constexpr float kPanelHeight = 860.0f;
constexpr float kRowPitch = 136.0f;
constexpr float kFirstRowY = 650.0f;
constexpr eng::Rgba kDim{0, 0, 0, 190};
constexpr eng::Rgba kPlum{94, 42, 110, 255};

struct CornerRow {
    const char* picture;
    const char* textKey;
    const char* english;
    // Plain function pointers: the table's lambdas capture nothing and fetch the setting afresh at
    // each call, so no row keeps a copy that could grow stale.
    bool (*get)();
    void (*set)(bool);
};

// One row per switch, top to bottom.
const std::array<CornerRow, ParentsCorner::kRowCount> kRows{{
    {"img/jiazhang_8_1.png", "cornerGate", "Parental gate", [] { return CParentalGate::isOn(); },
     [](bool on) {
         CParentalGate::setOn(on);
     }},
    {"img/jiazhang_8_2.png", "cornerLevels", "Every level open",
     [] { return GameData::getInstance()->getAllLevelsOpen(); },
     [](bool on) {
         GameData::getInstance()->setAllLevelsOpen(on);
     }},
    {"img/jiazhang_8_3.png", "cornerPromotion", "Other games' promotion",
     [] { return CPromotionSwitch::isOn(); },
     [](bool on) {
         CPromotionSwitch::setOn(on);
     }},
    {"img/jiazhang_8_4.png", "cornerMusic", "Music", [] { return Audio::getInstance()->getMusicCanPlay(); },
     [](bool on) {
         Audio::getInstance()->setMusicCanPlay(on);
     }},
    {"img/jiazhang_8_5.png", "cornerSound", "Sound", [] { return Audio::getInstance()->getSoundCanPlay(); },
     [](bool on) {
         Audio::getInstance()->setSoundCanPlay(on);
     }},
}};

std::string text(const std::string& key, const std::string& fallback) {
    const std::string* found = CStrinCfg::getInstance()->find(key);
    return found ? *found : fallback;
}

eng::Label* makeLabel(const std::string& words, float size, eng::HorizontalAlign align, float width) {
    eng::Label* label = eng::Label::createWithFontFile(words, kzuUiGlobalData::getInstance()->m_fontName,
                                                       size, eng::Size(width, 0), align);
    if (label) {
        label->setTextColor(kPlum);
    }
    return label;
}

} // namespace

ParentsCorner* ParentsCorner::create() {
    // A failed init deletes the object directly; on success the creation reference is dropped at
    // frame end, so the caller must have the corner shown or retained by then.
    auto* corner = new ParentsCorner();
    if (!corner->init()) {
        delete corner;
        return nullptr;
    }
    corner->releaseAtFrameEnd();
    return corner;
}

bool ParentsCorner::init() {
    if (!initWithBackground(kPanel, kDim)) {
        return false;
    }
    setName("parentsCorner");
    setBackgroundSize(kPanelWidth, kPanelHeight);
    buildView();
    return true;
}

// The range is tested before the table is indexed; a row outside it reads as off.
bool ParentsCorner::isSwitchOn(int row) {
    return row >= 0 && row < kRowCount && kRows[static_cast<std::size_t>(row)].get();
}

// nullptr for a row outside the table.
kzuUISpriteEx* ParentsCorner::getSwitch(int row) const {
    return row >= 0 && row < kRowCount ? m_switches[static_cast<std::size_t>(row)] : nullptr;
}

void ParentsCorner::buildView() {
    if (m_background == nullptr) {
        return;
    }
    const eng::Size size = m_background->getContentSize();
    if (eng::Label* title = makeLabel(text("cornerTitle", "Parents' corner"), 44,
                                      eng::HorizontalAlign::CENTER, size.width * 0.7f)) {
        title->setPosition({size.width * 0.5f, size.height - 70.0f});
        m_background->addChild(title);
    }
    m_close = kzuUISpriteEx::create(kCloseButton);
    if (m_close) {
        m_close->setName("cornerClose");
        m_close->setPosition({size.width - 74.0f, size.height - 74.0f});
        m_close->setEndTouchCallback(eng::Call::create([this] { close(); }));
        m_background->addChild(m_close);
    }
    for (int row = 0; row < kRowCount; ++row) {
        // Rows go down from 650 in steps of 136: row 0 at 650, row 1 at 514, row 4 at 106.
        addRow(row, kFirstRowY - kRowPitch * static_cast<float>(row), size.width);
    }
}

void ParentsCorner::addRow(int row, float y, float width) {
    const CornerRow& info = kRows[static_cast<std::size_t>(row)];
    if (eng::Sprite* picture = eng::Sprite::create(info.picture)) {
        picture->setPosition({84.0f, y});
        m_background->addChild(picture);
    }
    if (eng::Label* name =
            makeLabel(text(info.textKey, info.english), 34, eng::HorizontalAlign::LEFT, 215.0f)) {
        name->setAnchorPoint({0.0f, 0.5f});
        name->setPosition({152.0f, y});
        m_background->addChild(name);
    }
    // The first picture already matches the stored setting. A button that cannot be made leaves
    // the row with just its picture and name.
    kzuUISpriteEx* button = kzuUISpriteEx::create(info.get() ? kSwitchOn : kSwitchOff);
    if (button == nullptr) {
        return;
    }
    button->setName("cornerSwitch");
    button->setTag(row);
    button->setPosition({width - 122.0f, y});
    button->setEndTouchCallback(eng::Call::create([this, row] { flip(row); }));
    m_background->addChild(button);
    m_switches[static_cast<std::size_t>(row)] = button;
}

void ParentsCorner::flip(int row) {
    // Once closing has begun the owner has been told to read the settings, so a later flip would
    // leave its buttons out of date.
    if (m_closing || row < 0 || row >= kRowCount) {
        return;
    }
    const CornerRow& info = kRows[static_cast<std::size_t>(row)];
    info.set(!info.get());
    // The picture is chosen by reading the setting back, not from the value just passed to the
    // setter.
    showSwitch(row);
}

void ParentsCorner::showSwitch(int row) {
    if (kzuUISpriteEx* button = m_switches[static_cast<std::size_t>(row)]) {
        button->setNormalSpriteFrame(isSwitchOn(row) ? kSwitchOn : kSwitchOff);
    }
}

void ParentsCorner::close() {
    if (m_closing) {
        return;
    }
    // Set before the callback runs, so a repeated or nested close cannot report twice.
    m_closing = true;
    // Keeps the corner alive to the end of this method, even if the callback or hide() drops the
    // last other reference.
    const eng::RefPtr<ParentsCorner> self(this);
    if (m_closed) {
        m_closed();
    }
    hide();
}

void ParentsCorner::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (touch == nullptr || m_background == nullptr) {
        return;
    }
    // The touch is compared in the panel's own coordinates. On a 580 x 860 panel, x = -10 closes
    // the corner, while x = 580, exactly on the edge, still counts as inside.
    const eng::Vec2 at = m_background->toLocal(touch->getLocation());
    const eng::Size size = m_background->getContentSize();
    if (at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) {
        close();
    }
}
