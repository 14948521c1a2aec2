// UnLockLayer: the modal dialog for a locked level. It offers the level for its price in hearts, or,
// while the level before it is still locked, asks the player to unlock that one first. Confirming spends
// the hearts, stores the level as unlocked and starts it; without enough hearts it says so.
// Each of the three texts has a picture above the panel that says the same without words (named
// "picture"): the offer shows the locked house and its price on the heart counter, the hint the locked
// house before it pointing at this one, not enough hearts the house beside the hearts owned and needed.
//
// Ownership: the panel is the background sprite of its background layer; everything else is a child of
// the panel (scene graph). Hearts and unlocked levels belong to GameData.
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class Sprite;
}

class UnLockLayer : public BasicLayer {
public:
    static UnLockLayer* create();
    ~UnLockLayer() override;
    bool init() override;

    virtual int getSelLevel() const { return m_selLevel; }
    virtual void setSelLevel(int level) { m_selLevel = level; }

    void initData();
    void initView();
    // The offer or the hint for the selected level; call it after setSelLevel.
    void addOtherView();
    // The confirm button.
    void bindCallBack(eng::Node* sender);

    eng::Sprite* getPanel();

private:
    void addCloseButton(const char* picture, float fx);
    // Replaces the picture above the panel and plays the dialog's cue.
    void showPicture(eng::Node* picture);
    eng::Node* offerPicture() const;
    eng::Node* unlockFirstPicture() const;
    eng::Node* notEnoughPicture() const;
    void close();

    int m_selLevel = 1;
    bool m_confirmed = false; // the unlock went through; the scene is changing
};
