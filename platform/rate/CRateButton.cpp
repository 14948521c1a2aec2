#include "platform/rate/CRateButton.h"

#include "platform/rate/CRateDialog.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"

CRateButton* CRateButton::create(const std::string& buttonPicture, const std::string& hintPicture) {
    return eng::makePooled<CRateButton>(buttonPicture, hintPicture);
}

bool CRateButton::init(const std::string& buttonPicture, const std::string&) {
    if (!eng::Node::init()) {
        return false;
    }
    m_rateBtn = kzuUISpriteEx::create(buttonPicture);
    if (m_rateBtn == nullptr) {
        return false;
    }
    m_rateBtn->setEndTouchCallback(eng::Call::create([this] { onRateBtn(); }));
    addChild(m_rateBtn);
    return true;
}

void CRateButton::onRateBtn() {
    if (!isVisible() || (getParent() && !getParent()->isVisible())) {
        return;
    }
    if (CRateDialog* dialog = CRateDialog::create()) {
        dialog->show(nullptr);
    }
}
