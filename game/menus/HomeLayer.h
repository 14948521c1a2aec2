// HomeLayer: the home screen's content: background, title, the start button (to the level selection),
// one sound button that switches music and sound together, the rating button and the promotion button
// (placed off screen; it opens the promotion pop-up when the first recommendations arrive). The back
// key quits the app. All buttons are children; only one sound button is visible at a time.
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
    // Acts on touch ended only.
    void music_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchEventType event);
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    eng::ui::Button* getSoundOffButton() const { return m_soundOffBtn; }
    eng::ui::Button* getSoundOnButton() const { return m_soundOnBtn; }

private:
    eng::ui::Button* m_soundOffBtn = nullptr; // a child
    eng::ui::Button* m_soundOnBtn = nullptr;  // a child
};
