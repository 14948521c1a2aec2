// CRateButton: the rating button of the home screen and the level end. Touching it (while it and its
// screen are shown) opens a CRateDialog on the running scene, or, with the parental gate on, the gate's
// question, whose right answer rates at once.
//
// Ownership: the sprite-button is a child (scene graph). There is no hint sprite in this game.
#pragma once

#include "engine/node/Node.h"

#include <string>

class kzuUISpriteEx;

namespace eng {
class Sprite;
}

class CRateButton : public eng::Node {
public:
    // The hint picture is not used.
    static CRateButton* create(const std::string& buttonPicture, const std::string& hintPicture);
    bool init(const std::string& buttonPicture, const std::string& hintPicture);

    kzuUISpriteEx* getRateBtn() const { return m_rateBtn; }
    // Always null.
    eng::Sprite* getBtnAniImg() const { return m_btnAniImg; }

    void onRateBtn();

private:
    kzuUISpriteEx* m_rateBtn = nullptr;
    eng::Sprite* m_btnAniImg = nullptr;
};
