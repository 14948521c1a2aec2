// ui::SkinButton: a button made of one background node per state (normal, highlighted, disabled),
// for widgets that build their own pictures. Highlighted while a claimed touch lies inside; with zoom on
// touch-down the button itself grows to 1.1 while highlighted. Leaving the scene clears the highlight
// and puts the scale back to 1. Touch rules: ui::Widget; control events map Began to PRESSED, Moved
// to drag inside/outside, Ended to RELEASED_INSIDE and Cancelled to RELEASED_OUTSIDE (or PRESS_CANCELLED).
//
// The backgrounds are owned by the button (retained), drawn below its children with z >= 0 and above
// those with z < 0, like ui::Button's pictures. A state without a background shows the normal one.
#pragma once

#include "engine/ui/Widget.h"

#include <array>
#include <functional>

namespace eng::ui {

class SkinButton : public Widget {
public:
    enum class State { NORMAL = 0, HIGHLIGHTED = 1, DISABLED = 2 };
    enum class EventType {
        PRESSED,
        DRAG_INSIDE,
        DRAG_OUTSIDE,
        RELEASED_INSIDE,
        RELEASED_OUTSIDE,
        PRESS_CANCELLED
    };
    using ControlCallback = std::function<void(SkinButton* sender, EventType event)>;

    static SkinButton* create();
    // The button takes the normal background's size.
    static SkinButton* create(Node* normalBackground, Node* highlightedBackground = nullptr);
    SkinButton();
    ~SkinButton() override;
    bool init() override;

    void setStateBackground(Node* background, State state);
    Node* getStateBackground(State state) const { return _backgrounds[static_cast<int>(state)].get(); }
    State getState() const;

    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }

    // Every control event.
    void setControlCallback(ControlCallback callback) { _controlCallback = std::move(callback); }
    // Only taps released inside.
    void setReleasedInsideCallback(std::function<void(SkinButton*)> callback) {
        _touchUpInside = std::move(callback);
    }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;
    void propagateOpacity(uint8_t parentOpacity) override;
    void propagateColor(const Rgb& parentColor) override;
    void draw(Renderer& renderer, const Transform2D& transform) override;

protected:
    void onShowNormal() override { refreshLook(); }
    void onShowPressed() override { refreshLook(); }
    void onShowDisabled() override { refreshLook(); }
    void onContentSizeChanged() override { refreshLook(); }

private:
    Node* shownBackground() const;
    void refreshLook();
    void send(EventType event);

    std::array<RefPtr<Node>, 3> _backgrounds;
    bool _zoomOnTouchDown = true;
    float _scaleBeforeZoom = 1.0f;
    bool _zoomed = false;
    ControlCallback _controlCallback;
    std::function<void(SkinButton*)> _touchUpInside;
};

} // namespace eng::ui
