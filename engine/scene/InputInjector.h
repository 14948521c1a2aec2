// InputInjector: the one entry for input from the platform layers (desktop window, Android host, headless
// scripts) and from tests. Each call converts and delivers at once, through the stage's event router;
// call it on the main thread, at the start of a frame.
//
// Touches arrive in frame pixels (origin top-left, y down) and reach listeners in design units (y up). The
// game is single-touch: the first finger down is the touch, and other fingers are ignored until it lifts.
//
// Ownership: the injector owns the active Touch; listeners see it from began until ended or cancelled.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

namespace eng {

class InputInjector {
public:
    // Ignored while another touch is down.
    void touchDown(int id, const Vec2& framePixel);
    // Ignored unless id is the active touch.
    void touchMove(int id, const Vec2& framePixel);
    void touchUp(int id, const Vec2& framePixel);
    void touchCancel(int id, const Vec2& framePixel);
    bool hasActiveTouch() const { return static_cast<bool>(_activeTouch); }

    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // A press followed by a release.
    void key(KeyCode key);

    // In g. The timestamp defaults to the stage's total time.
    void acceleration(double x, double y, double z);
    void acceleration(double x, double y, double z, double timestamp);

private:
    void finishTouch(int id, const Vec2& framePixel, bool cancelled);

    RefPtr<Touch> _activeTouch;
};

} // namespace eng
