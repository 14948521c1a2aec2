// HomeScene: the first screen. Loads the home and platform sprite sheets, shows a HomeLayer, and frees
// the home sheet and its texture when it dies (the platform sheet stays for later screens).
#pragma once

#include "game/shell/BasicScene.h"

class HomeLayer;

class HomeScene : public BasicScene {
public:
    static HomeScene* create();
    ~HomeScene() override;
    bool init() override;

    void initData();
    HomeLayer* getCurLayer() const { return m_curLayer; }

private:
    HomeLayer* m_curLayer = nullptr; // a child
};
