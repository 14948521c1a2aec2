// FingerBaseLayer: the base of the finger close-up a level opens over itself. Named "fingerLayer" so the
// back key handlers find it; the back key asks it to hide or remove itself.
#pragma once

#include "game/level/CanvasLayer.h"

class FingerBaseLayer : public CanvasLayer {
public:
    static FingerBaseLayer* create();
    bool init() override;

    // Close the close-up (each close-up decides how).
    virtual void hideOrDelSelf() {}

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
};
