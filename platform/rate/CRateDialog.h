// CRateDialog: the rating dialog: one big rate picture on a dimmed screen. Touching the picture hides
// the dialog, opens the store page through the platform facade, sends "rating-last" and stores
// "noShowAgain" as true. A touch that ends anywhere else on the dialog just closes it.
//
// Ownership: the rate picture is a child of the dialog's background (scene graph). The dialog removes
// itself from its parent when hidden (the toolkit dialog's behaviour).
#pragma once

#include "guilib/Classes/gui/kzuUIDialog.h"

class kzuUISpriteEx;

class CRateDialog : public kzuUIDialog {
public:
    static CRateDialog* create();
    ~CRateDialog() override;
    bool init() override;

    kzuUISpriteEx* getRateButton() const { return m_rateButton; }

    void onRate();
    // The rate action without a dialog: the store page, "rating-last", "noShowAgain".
    static void rateNow();

private:
    kzuUISpriteEx* m_rateButton = nullptr;
    bool m_rated = false; // the rate action runs once per dialog
};
