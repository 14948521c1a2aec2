#include "platform/rate/CRateDialog.h"

#include "platform/bridge/CPlatformDelegate.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/UserDefault.h"
#include "engine/ui/Scale9Sprite.h"

namespace {
constexpr const char* kBackground = "gave_1.png";
constexpr const char* kRatePicture = "gave_2.png";
constexpr eng::Color4B kDim{0, 0, 0, 170};
} // namespace

CRateDialog* CRateDialog::create() {
    return eng::makeAutoreleased<CRateDialog>();
}

bool CRateDialog::init() {
    setCloseOnTouch(true);
    if (!initWithBackground(kBackground, kDim)) {
        return false;
    }
    m_rateButton = kzuUISpriteEx::create(kRatePicture);
    if (m_rateButton && m_background) {
        const eng::Size size = m_background->getContentSize();
        m_rateButton->setPosition({0.5f * size.width, 0.447f * size.height});
        m_rateButton->setEndTouchCallback(eng::CallFunc::create([this] { onRate(); }));
        m_background->addChild(m_rateButton);
    }
    return true;
}

CRateDialog::~CRateDialog() {
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    textures.removeTextureForKey(kBackground);
    textures.removeTextureForKey(kRatePicture);
}

void CRateDialog::onRate() {
    // A second touch while the dialog shrinks away must not rate twice.
    if (m_rated) {
        return;
    }
    m_rated = true;
    hide();
    rateNow();
}

void CRateDialog::rateNow() {
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    platform->doRate();
    platform->doEventByName("rating-last");
    eng::UserDefault::getInstance().setBoolForKey("noShowAgain", true);
}
