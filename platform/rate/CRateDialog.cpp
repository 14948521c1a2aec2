/*
 * Builds a dialog with a single rate button and runs the rate action from it. init makes the
 * background first, since the button is placed on it and becomes its child; a touch then goes
 * through onRate, which guards, hides and calls rateNow. rateNow uses no dialog state, so it can
 * also be called without one.
 */
#include "platform/rate/CRateDialog.h"

#include "platform/bridge/CPlatformDelegate.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/SettingsStore.h"
#include "engine/ui/NineSliceSprite.h"

namespace {
constexpr const char* kBackground = "gave_1.png";
constexpr const char* kRatePicture = "gave_2.png";
constexpr eng::Rgba kDim{0, 0, 0, 170};
} // namespace

CRateDialog* CRateDialog::create() {
    return eng::makeReleasedAtFrameEnd<CRateDialog>();
}

bool CRateDialog::init() {
    setCloseOnTouch(true);
    if (!initWithBackground(kBackground, kDim)) {
        return false;
    }
    m_rateButton = kzuUISpriteEx::create(kRatePicture);
    // If the button cannot be made, init still succeeds and the dialog has only its background.
    if (m_rateButton && m_background) {
        const eng::Size size = m_background->getContentSize();
        m_rateButton->setPosition({0.5f * size.width, 0.447f * size.height});
        m_rateButton->setEndTouchCallback(eng::Call::create([this] { onRate(); }));
        m_background->addChild(m_rateButton);
    }
    return true;
}

CRateDialog::~CRateDialog() {
    eng::TextureStore& textures = eng::TextureStore::getInstance();
    textures.removeTextureByKey(kBackground);
    textures.removeTextureByKey(kRatePicture);
}

void CRateDialog::onRate() {
    // A second touch while the dialog shrinks away must not rate twice.
    if (m_rated) {
        return;
    }
    // Set before hide and rateNow, so a touch arriving during either is already ignored.
    m_rated = true;
    hide();
    rateNow();
}

void CRateDialog::rateNow() {
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    platform->doRate();
    platform->doEventByName("rating-last");
    eng::SettingsStore::getInstance().setBool("noShowAgain", true);
}
