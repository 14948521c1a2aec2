// GameScene: the scene a level is played in. It builds the level layer of the progress store's pass level
// and a TouchLayer above it that hands every touch and strong shake to that level layer first.
//
// Ownership: both layers are children (owned by the scene graph); the members point at them.
#pragma once

#include "game/shell/BasicScene.h"

class LevelBaseLayer; // the level now shown (game/level)
class TouchLayer;     // forwards touches to it (game/level)

class GameScene : public BasicScene {
public:
    static GameScene* create();
    ~GameScene() override;
    bool init() override;

    virtual LevelBaseLayer* getCurLayer() const { return m_curLayer; }
    virtual void setCurLayer(LevelBaseLayer* layer) { m_curLayer = layer; }
    virtual TouchLayer* getTouchLayer() const { return m_touchLayer; }
    void setTouchLayer(TouchLayer* layer) { m_touchLayer = layer; }

    void initData();
    // The level layer of the pass level ("levelLayer", z-order 1) and the touch layer (z-order 100).
    void initView();

private:
    LevelBaseLayer* m_curLayer = nullptr;
    TouchLayer* m_touchLayer = nullptr;
};
