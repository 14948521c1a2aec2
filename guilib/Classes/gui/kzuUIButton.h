// kzuUIButton: a button over the engine's control button (one background per state: normal, pressed),
// each background optionally with an overlay picture centred on it. A touch released inside, while the button
// is visible, plays the class-wide touch sound (when set) and runs the end-touch callback with the sender as
// its target.
//
// Owns: the control and its pictures as children; a reference to the callback action. The sender is
// not owned (itself by default).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"

#include <string>

namespace eng {
class Call;
namespace ui {
class SkinButton;
}
} // namespace eng

class kzuUIButton : public eng::Node {
public:
    // pressed empty means the normal picture; overlays are optional. Names are frames or files.
    static kzuUIButton* create(const std::string& normal, const std::string& pressed = "",
                               const std::string& overlay = "", const std::string& pressedOverlay = "");
    // Background nodes for normal, pressed and disabled (the last two may be null).
    static kzuUIButton* create(eng::Node* normal, eng::Node* pressed, eng::Node* disabled);
    // Plain colour backgrounds of that size, each with the title (a toolkit label) centred on it.
    static kzuUIButton* create(const eng::Rgba& normal, const eng::Rgba& pressed, const eng::Size& size,
                               const std::string& title);

    void onExit() override;
    virtual eng::Call* getEndTouchCallback() const { return m_endCallback.get(); }
    // Retains the new action and releases the old one.
    virtual void setEndTouchCallback(eng::Call* callback) { m_endCallback = callback; }
    void setTouchEndCallback(eng::Call* callback) { setEndTouchCallback(callback); }

    void setEnable(bool on);
    void setZoomOnTouchDown(bool on);
    void setPlaySound(bool on) { m_playSound = on; }
    void setSender(eng::Node* sender) { m_sender = sender; }
    eng::ui::SkinButton* getControl() const { return m_control; }

    static void setTouchMusic(const std::string& name) { m_touchMusic = name; }
    static const std::string& getTouchMusic() { return m_touchMusic; }

private:
    bool initWithControl(eng::ui::SkinButton* control);
    void onControlReleasedInside();

    eng::Node* m_sender = this;
    eng::RefPtr<eng::Call> m_endCallback;
    eng::ui::SkinButton* m_control = nullptr; // a child
    bool m_playSound = true;

    static inline std::string m_touchMusic;
};
