/*
 * Builds key listeners and clones them by copying both callbacks into a newly created one.
 */
#include "engine/events/KeyListener.h"

namespace eng {

KeyListener* KeyListener::create() {
    return makeReleasedAtFrameEnd<KeyListener>();
}

KeyListener* KeyListener::clone() const {
    KeyListener* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

} // namespace eng
