// kzuControlButton: the control under kzuUIButton: a UI widget that shows one background node per state
// (normal, highlighted while pressed, disabled) and reports a touch released inside as ENDED.
// Owns the background nodes as children; they are centred in its box, which takes the normal one's size.
#pragma once

#include "engine/ui/Widget.h"

class kzuControlButton : public eng::ui::Widget {
public:
    // The pressed and disabled nodes may be null (the normal one stands in).
    static kzuControlButton* create(eng::Node* normal, eng::Node* pressed, eng::Node* disabled);

    // Grows to 1.1 while pressed.
    void setZoomOnTouchDown(bool on) { m_zoomOnTouchDown = on; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    eng::Node* getBackgroundForNormal() const { return m_normal; }
    eng::Node* getBackgroundForPressed() const { return m_pressed; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    bool initWithNodes(eng::Node* normal, eng::Node* pressed, eng::Node* disabled);
    void show(eng::Node* background);

    eng::Node* m_normal = nullptr;   // a child
    eng::Node* m_pressed = nullptr;  // a child, or null
    eng::Node* m_disabled = nullptr; // a child, or null
    bool m_zoomOnTouchDown = true;
};
