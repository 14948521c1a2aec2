// TouchLayer: lies above the level layer of a GameScene and hands it every touch (without swallowing,
// so the level's own controls still get the touch afterwards) and every strong shake.
//
// While a screen or dialog is open over the level (the finish screen, the photo screen, any toolkit
// dialog), the level gets nothing: those swallow touches for what lies beneath them, but this layer sits
// above them all and would otherwise hand the level what the player did on the screen over it. Only a
// touch whose beginning reached the level hands on its moves and end.
#pragma once

#include "game/shell/BasicLayer.h"

#include <functional>
#include <set>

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

    // True while a screen or dialog covers the level.
    bool isLevelCovered() const;
    // Where touches go: the owner's current level layer (may answer nullptr).
    void setLevelSource(std::function<eng::Layer*()> source) { m_levelSource = std::move(source); }

private:
    eng::Layer* currentLevel() const;

    std::set<int> m_forwarded; // ids of the touches whose beginning the level got
    std::function<eng::Layer*()> m_levelSource;
};
