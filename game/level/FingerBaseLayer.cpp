#include "game/level/FingerBaseLayer.h"

#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"

FingerBaseLayer* FingerBaseLayer::create() {
    return eng::makeReleasedAtFrameEnd<FingerBaseLayer>();
}

bool FingerBaseLayer::init() {
    if (!CanvasLayer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    setName("fingerLayer");
    return true;
}

void FingerBaseLayer::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    // A hidden close-up is closed already: the key is the level's.
    if (key != eng::KeyCode::Back || !isVisible()) {
        return;
    }
    // The level below also listens for back; one press closes the close-up and nothing else.
    if (event) {
        event->stopPropagation();
    }
    hideOrDelSelf();
}
