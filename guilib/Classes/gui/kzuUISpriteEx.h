// kzuUISpriteEx: a sprite that behaves as a button. While pressed it can show a pressed picture or zoom
// up; a tap that ends inside (not dragged further than the move tolerance in one step) plays the touch
// sound and runs the end callback with the sender as its target. The hit area is the picture widened by
// the touch margins: x to the left, y below, width to the right, height above.
//
// Owns: a reference to each callback action (released on replace and in the destructor); the label
// of the text form and any centred node as children. The sender is not owned (itself by default).
// Listeners are registered on entering the scene and removed on leaving it.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/sprites/Sprite.h"

#include <string>
#include <vector>

namespace eng {
class Call;
class Event;
class EventListener;
class Label;
class AtlasFrame;
class Touch;
} // namespace eng

class kzuUISpriteEx : public eng::Sprite {
public:
    static kzuUISpriteEx* create();
    // Picture from kzu_GetSpriteFrame, zoom on.
    static kzuUISpriteEx* create(const std::string& name);
    // Normal and pressed pictures, zoom off.
    static kzuUISpriteEx* create(const std::string& name, const std::string& pressed);
    // Picture with the node centred on it, zoom on.
    static kzuUISpriteEx* create(const std::string& name, eng::Node* node);
    // No picture: the node's size, the node centred, zoom on.
    static kzuUISpriteEx* createWitNode(eng::Node* node);
    // A toolkit label centred as a child; the sprite takes its size; zoom on.
    static kzuUISpriteEx* createWithString(const std::string& text);
    static kzuUISpriteEx* createWithSpriteFrameName(const std::string& name);
    static kzuUISpriteEx* createWithSpriteFrame(eng::AtlasFrame* frame);

    ~kzuUISpriteEx() override;

    // Scales and remembers the scale as the base of the zoom.
    void setScale(float scale) override;
    void onEnter() override;
    void onExit() override;

    virtual void TouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void TouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual void TouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    virtual bool TouchBegin(eng::Touch* touch, eng::Event* event);
    virtual void TouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void TouchEnded(eng::Touch* touch, eng::Event* event);
    virtual eng::Call* getBeginTouchCallback() const { return m_beginCallback.get(); }
    // Retains the new action and releases the old one (nullptr clears).
    virtual void setBeginTouchCallback(eng::Call* callback);
    virtual eng::Call* getEndTouchCallback() const { return m_endCallback.get(); }
    virtual void setEndTouchCallback(eng::Call* callback);

    void setString(const std::string& text);
    eng::Label* getStringLabel() const { return m_label; }
    void setNormalSpriteFrame(const std::string& name);
    void setDownSpriteFrame(const std::string& name);
    // When it changes: drops the current listener and, when on, registers a new one.
    void setTouchEnable(bool on);
    bool isTouchEnable() const { return m_touchEnabled; }
    // The class-wide sound for sprite-buttons without their own.
    static void setTouchMusic(const std::string& name) { m_touchMusic = name; }
    static const std::string& getTouchMusic() { return m_touchMusic; }
    void setEnableGray(bool gray, bool flag);

    void setTouchMargins(const eng::Rect& margins) { m_touchMargins = margins; }
    const eng::Rect& getTouchMargins() const { return m_touchMargins; }
    // Not owned; the callbacks' target.
    void setSender(eng::Node* sender) { m_sender = sender; }
    void setConsumesTouches(bool swallow);
    // 0: one touch at a time; 1: all touches at once (the first one is used). Applies on the next enter.
    void setTouchMode(int mode) { m_touchMode = mode; }
    void setZoomOnTouch(bool on) { m_zoomOnTouch = on; }
    bool isZoomOnTouch() const { return m_zoomOnTouch; }
    void setZoomAmount(float amount) { m_zoomAmount = amount; }
    void setPlaySound(bool on) { m_playSound = on; }
    void setTouchSound(const std::string& name) { m_touchSound = name; }
    void setMoveTolerance(unsigned units) { m_moveTolerance = units; }

protected:
    bool hitTest(const eng::Vec2& worldPoint) const;

private:
    void registerListener();
    void removeListener();
    void zoomTo(float scale);
    void showPicture(const std::string& name);
    void runCallback(const eng::RefPtr<eng::Call>& callback);

    eng::Rect m_touchMargins;
    eng::Node* m_sender = this;
    eng::RefPtr<eng::Call> m_beginCallback;
    eng::RefPtr<eng::Call> m_endCallback;
    bool m_swallowTouches = true;
    int m_touchMode = 0;
    bool m_zoomOnTouch = false;
    float m_zoomAmount = 0.2f;
    bool m_touchEnabled = true;
    bool m_playSound = true;
    std::string m_touchSound;
    unsigned m_moveTolerance = 30;
    bool m_moved = false;
    bool m_inside = false;
    bool m_pressedShown = false;
    bool m_listenerRegistered = true;
    std::string m_normalPicture;
    std::string m_pressedPicture;
    eng::Label* m_label = nullptr; // a child
    float m_baseScale = 1.0f;
    eng::EventListener* m_listener = nullptr; // held by the dispatcher while registered

    static inline std::string m_touchMusic;
};
