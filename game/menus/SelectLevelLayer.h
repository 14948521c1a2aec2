// SelectLevelLayer: the salon picture with the four level houses, each with a sign showing whether the
// level is unlocked. An unlocked house starts its level; a locked one opens the unlock dialog. A talk
// dialog pops up a little over 3 s after the screen opens and again about 10 s after the last one closed.
// Back (key or button) closes the unlock dialog first, else leaves for home.
//
// Ownership: houses, signs and buttons are nodes of the scene graph. The open talk dialog is a child
// and is also held here (one reference) so that the pointer can never dangle.
#pragma once

#include "game/level/CanvasLayer.h"

#include "engine/base/RefCounted.h"

class MySprite;
class TalkDialog;

class SelectLevelLayer : public CanvasLayer {
public:
    static SelectLevelLayer* create();
    ~SelectLevelLayer() override;
    bool init() override;

    void initData();
    void initView();
    // Every frame: counts the talk timer and opens a talk dialog when it passes the interval.
    void showTalkDialog(float dt);
    // The talk dialog closes: it goes and the timer starts again from 0.
    void canCelService();

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    TalkDialog* getTalkDialog() const { return m_talkDialog.get(); }
    float getTalkTimer() const { return m_talkTimer; }
    bool isStarting() const { return m_starting; }

private:
    void level_callBack(MySprite* sender);

    eng::RefPtr<TalkDialog> m_talkDialog;
    float m_talkTimer = 7.0f;
    float m_talkInterval = 10.0f;
    bool m_starting = false;
};
