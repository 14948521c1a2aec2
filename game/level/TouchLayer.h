// TouchLayer: lies above the level layer of a GameScene and hands it every touch (without swallowing,
// so the level's own controls still get the touch afterwards) and every strong shake.
#pragma once

#include "game/shell/BasicLayer.h"

#include <functional>

class TouchLayer : public BasicLayer {
public:
    static TouchLayer* create();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // A shake: |x| + |y| + |z|, truncated, of 3 or more.
    void onAcceleration(eng::Acceleration* acceleration, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // Where touches go: the owner's current level layer (may answer nullptr).
    void setLevelSource(std::function<eng::Layer*()> source) { m_levelSource = std::move(source); }

private:
    eng::Layer* currentLevel() const;

    std::function<eng::Layer*()> m_levelSource;
};
