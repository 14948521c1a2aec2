// HomeLayer: the home screen's content: background, title, the start button (to the level selection),
// one sound button that switches music and sound together, the rating button and the promotion button
// (placed off screen; it opens the promotion pop-up when the first recommendations arrive). The back
// key quits the app. Holding the sound button for kGateHoldSeconds is the grown-up gesture that switches
// the parental gate (switching it off asks the gate's question first); that press leaves the sound as it
// was. The parents' corner button (top right) opens the corner behind the gate's question; the promotion
// button is made only while promotion is switched on. All buttons, the gate's note and the corner are
// children; only one sound button is visible at a time.
#pragma once

#include "game/shell/BasicLayer.h"

#include "engine/ui/Widget.h"

namespace eng::ui {
class Button;
}

class HomeLayer : public BasicLayer {
public:
    static HomeLayer* create();
    ~HomeLayer() override;
    bool init() override;

    void initView();
    static constexpr float kGateHoldSeconds = 3.0f;

    // Switches the sound on touch ended, unless the press was held long enough to switch the gate.
    void music_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);
    // The grown-up gesture: on at once; off only once the gate's question is answered.
    void switchParentalGate();
    // Behind the gate's answer: the parents' switches over this screen.
    void openParentsCorner();
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    eng::ui::Button* getSoundOffButton() const { return m_soundOffBtn; }
    eng::ui::Button* getSoundOnButton() const { return m_soundOnBtn; }

private:
    // The sound button and the promotion button as the stored switches now stand.
    void showParentsChoices();
    void placePromotionButton();
    // A short line saying which way the gate now stands; removes itself.
    void showGateNote(bool on);

    eng::ui::Button* m_soundOffBtn = nullptr; // a child
    eng::ui::Button* m_soundOnBtn = nullptr;  // a child
    bool m_heldForGate = false;               // this press switched the gate
};
