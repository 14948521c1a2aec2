#include "game/level/FingerBaseLayer.h"

#include "engine/events/KeyCode.h"

FingerBaseLayer* FingerBaseLayer::create() {
    return eng::makeAutoreleased<FingerBaseLayer>();
}

bool FingerBaseLayer::init() {
    if (!CanvasLayer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    setName("fingerLayer");
    return true;
}

void FingerBaseLayer::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::Back) {
        hideOrDelSelf();
    }
}
