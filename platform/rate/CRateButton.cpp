/*
 * Wraps one sprite-button whose touch leads to rating, through a dialog or through the parental
 * gate. init ties the end of a touch to onRateBtn, which asks for the gate's state at each touch
 * and so keeps no copy of it.
 */
#include "platform/rate/CRateButton.h"

#include "platform/gate/CParentalGate.h"
#include "platform/rate/CRateDialog.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"

CRateButton* CRateButton::create(const std::string& buttonPicture, const std::string& hintPicture) {
    return eng::makeReleasedAtFrameEnd<CRateButton>(buttonPicture, hintPicture);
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
    // A button with no parent is judged by its own visibility alone; the null test must come
    // before the parent is asked.
    if (!isVisible() || (getParent() && !getParent()->isVisible())) {
        return;
    }
    // With the parental gate on, the grown-up's answer stands for the rate dialog's confirmation.
    if (CParentalGate::isOn()) {
        CParentalGate::request([] { CRateDialog::rateNow(); });
        return;
    }
    if (CRateDialog* dialog = CRateDialog::create()) {
        dialog->show(nullptr);
    }
}
