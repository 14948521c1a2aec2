// kzuUIProgressBar: a bar over a background, both fill sprites of the same picture size. The background
// always shows whole; the bar shows the percentage, filling from the side the direction names:
//
//   direction        fill from   midpoint  change rate
//   0 (Left)         left        (0, 0)    (1, 0)
//   1 (Right)        right       (1, 0)    (1, 0)
//   2 (Top)          top         (0, 1)    (0, 1)
//   3 (Bottom)       bottom      (0, 0)    (0, 1)
//
// The node takes the background picture's size; both displays cover it (anchored like the node).
// Owns: both displays as children (background z 0, bar z 1); either may be missing until set.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/node/Node.h"
#include "engine/progress/FillSprite.h"

#include <string>

namespace eng {
class Call; // a callback action (engine/actions)
}

enum eProgressDirection {
    eProgressDirection_Left = 0,
    eProgressDirection_Right = 1,
    eProgressDirection_Top = 2,
    eProgressDirection_Bottom = 3,
};

class kzuUIProgressBar : public eng::Node {
public:
    // Pictures by toolkit sprite creation (frame or file); the bar is a bar-type display.
    static kzuUIProgressBar* create(const std::string& bar, const std::string& background);
    bool init(const std::string& bar, const std::string& background);

    void setProgressBg(const std::string& picture);
    // A new bar keeps the current direction and percentage.
    void setProgress(const std::string& picture);
    void setProgressType(eng::FillSprite::FillShape type);
    void setDirection(eProgressDirection direction);
    eProgressDirection getDirection() const { return m_direction; }
    void setPercentage(float percentage);
    float getPercentage() const;

    // Stops every action first; the callback (when given) runs after the bar arrives.
    void animFromValToVal(float duration, float from, float to, eng::Call* callback = nullptr);
    void animToVal(float duration, float to, eng::Call* callback = nullptr);
    // The node's actions and both displays'.
    void stopAllActions();

    void setAnchorPoint(const eng::Vec2& anchor) override;
    void setProgressColor(const eng::Rgb& color);

    eng::FillSprite* getProgressBg() const { return m_background; }
    eng::FillSprite* getProgress() const { return m_bar; }

    // Midpoint and change rate of a direction (the table above).
    static eng::Vec2 midpointFor(eProgressDirection direction);
    static eng::Vec2 changeRateFor(eProgressDirection direction);

private:
    eng::FillSprite* makeDisplay(const std::string& picture) const;
    void place(eng::FillSprite* display) const;
    void applyDirection();

    eng::FillSprite* m_background = nullptr; // a child, z 0
    eng::FillSprite* m_bar = nullptr;        // a child, z 1
    eProgressDirection m_direction = eProgressDirection_Left;
};
