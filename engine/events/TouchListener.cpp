/*
 * Builds the two kinds of touch listener and clones them by copying callbacks into a new object.
 */
#include "engine/events/TouchListener.h"

namespace eng {

TouchListener* TouchListener::create() {
    return makeReleasedAtFrameEnd<TouchListener>();
}

// Copies the callbacks and the swallowing flag but not _claimedTouches: a touch in progress stays
// with the original, and the copy starts with none.
TouchListener* TouchListener::clone() const {
    TouchListener* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_consumesTouches = _consumesTouches;
    return copy;
}

MultiTouchListener* MultiTouchListener::create() {
    return makeReleasedAtFrameEnd<MultiTouchListener>();
}

MultiTouchListener* MultiTouchListener::clone() const {
    MultiTouchListener* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

} // namespace eng
