// ui::Widget: a node that takes touches as a control: enabled and touch-enabled flags, a hit test
// through the node's transform, a pressed (highlighted) state and one callback for the touch events.
//
// Touch rules: the widget claims a touch at began only when it is enabled, touch-enabled, visible with
// all its ancestors and the point lies in its content box (a widget scaled to 0 cannot be hit). The
// claimed touch's events reach the callback as Began, Moved, then Ended when released inside or
// Cancelled when released outside (or cancelled by the system). The widget is highlighted while the
// claimed touch lies inside. The listener swallows by default and is owned by the event router.
#pragma once

#include "engine/node/Node.h"

#include <functional>

namespace eng {

class Event;
class TouchListener;
class Touch;

namespace ui {

class Widget : public Node {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // Where a picture comes from: a file through the search paths, or a sprite-frame cache entry.
    enum class PictureSource { File = 0, Atlas = 1 };
    // (the widget, the event)
    using TouchPhaseCallback = std::function<void(RefCounted*, TouchPhase)>;

    static Widget* create();
    Widget();
    bool init() override;
    ~Widget() override;

    // A disabled widget ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Registers or removes the touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setConsumesTouches(bool swallow);
    bool consumesTouches() const { return _consumesTouches; }

    void setTouchCallback(TouchPhaseCallback callback) { _touchCallback = std::move(callback); }

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // worldPoint inside the content box, through the inverse world transform.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // This node and every ancestor visible.
    bool isVisibleInScene() const;

    // The listener's handlers; public so containers can forward touches.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // Hooks for the look: pressed state and enabled flag changed.
    virtual void onShowNormal() {}
    virtual void onShowPressed() {}
    virtual void onShowDisabled() {}
    void updatePressState();
    void emit(TouchPhase type);

private:
    bool _enabled = true;
    bool _touchEnabled = false;
    bool _consumesTouches = true;
    bool _highlighted = false;
    TouchPhaseCallback _touchCallback;
    TouchListener* _listener = nullptr; // owned by the router while registered
};

} // namespace ui
} // namespace eng
