// Layer: a window-sized node positioned by its bottom-left corner, the usual parent of a screen's
// content and of its input listeners.
//
// Key and acceleration events can be switched on; they then reach the virtual handlers below through a
// listener the layer owns, registered on the layer with scene-graph priority. Switching on twice keeps one
// listener. The touch handlers are plain virtuals for subclasses to bind to listeners of their own.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/events/KeyCode.h"
#include "engine/node/Node.h"

namespace eng {

class Event;         // the event being handled
class TiltListener;  // the layer's acceleration listener
class KeyListener;   // the layer's key listener
class Touch;         // one finger
struct Acceleration; // one accelerometer sample, in g

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    // ---- Keys -------------------------------------------------------------------------------------
    void setKeyboardEnabled(bool enabled);
    // False again once something removed the layer's listeners (removeListenersOf).
    bool isKeyboardEnabled() const;
    // The same switch under its other name.
    void setBackKeyEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

    // ---- Acceleration -----------------------------------------------------------------------------
    void setTiltEnabled(bool enabled);
    bool isTiltEnabled() const;
    virtual void onAcceleration(Acceleration* acceleration, Event* event);

    // ---- Touch handlers (bound by subclasses) -----------------------------------------------------
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

private:
    // Held while switched on; the router holds its own reference while registered.
    RefPtr<KeyListener> _keyboardListener;
    RefPtr<TiltListener> _accelerationListener;
};

} // namespace eng
