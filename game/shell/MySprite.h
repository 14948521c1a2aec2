// MySprite: a sprite that behaves as a button. Pressing tints it grey and (optionally) shrinks it; a tap
// that ends inside the hit area plays the click sound and calls the callback (or the touch down does,
// with setCalledBegin). The hit area is the content box scaled by the response scale about its centre.
//
// Owns its touch listener's registration (the event dispatcher holds the listener); leaving the scene
// removes it. The callback is a plain function object held by value.
#pragma once

#include "engine/sprites/Sprite.h"

#include <functional>
#include <string>

namespace eng {
class TouchListener;
class Touch;
} // namespace eng

class MySprite : public eng::Sprite {
public:
    using Callback = std::function<void(MySprite*)>;

    // nullptr for a name shorter than two characters. "#name" is a cached frame, anything else a
    // picture file; a missing picture gives an empty (zero-size) sprite that no touch can hit.
    static MySprite* create(const std::string& name, Callback callback);

    void setScale(float scale) override;
    void setVisible(bool visible) override;
    void onExit() override;

    // Initialises from a picture file.
    virtual bool init(const std::string& name);
    virtual bool getEndablePlayDefaultSound() const { return m_playDefaultSound; }
    virtual void setEndablePlayDefaultSound(bool on) { m_playDefaultSound = on; }
    virtual bool getEndableChangeColor() const { return m_changeColor; }
    virtual void setEndableChangeColor(bool on) { m_changeColor = on; }
    virtual float getResponseScale() const { return m_responseScale; }
    virtual void setResponseScale(float scale) { m_responseScale = scale; }

    void initWithCallback(Callback callback);
    bool initFrameName(const std::string& frameName);
    void initListener();
    void setSwallTouchs(bool swallow);

    // Click sound (when on) and the callback; nothing when disabled or without a callback.
    void activate();
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void selected() { m_selected = true; }
    void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Activate on touch down instead of touch up.
    void setCalledBegin() { m_calledBegin = true; }
    void setEnableChangeScale(bool on, float pressScale);
    // The engine scale only; the base scale stays.
    void changeScale(float scale) { eng::Sprite::setScale(scale); }
    bool isVisibleInScene() const;
    // (x - w * ax, y - h * ay, w, h), unscaled.
    eng::Rect rect() const;

private:
    bool onTouchBegan(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled();
    void restoreLook();
    eng::Rect hitArea() const;
    bool isInside(const eng::Vec2& worldPoint) const;

    bool m_playDefaultSound = true;
    bool m_changeColor = true;
    float m_responseScale = 1.0f;
    bool m_changeScale = false;
    float m_pressScale = 0.95f;
    bool m_selected = false;
    bool m_enabled = false;
    bool m_calledBegin = false;
    float m_baseScale = 1.0f;
    Callback m_callback;
    eng::TouchListener* m_touchListener = nullptr; // registered with the dispatcher
};
