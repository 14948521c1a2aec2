// BasicScene: the base of every screen's scene. Back and menu do nothing at scene level (the screen
// layers handle their own keys); background and foreground reach every BasicLayer in the scene.
#pragma once

#include "guilib/Classes/gui/CSceneEx.h"

class BasicScene : public CSceneEx {
public:
    bool init() override;

    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

    void onkeyBack() override {}
    void onKeyMenu() override {}
};
