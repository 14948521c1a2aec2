// CanvasLayer: the frame around every level and the level selection: a top bar with the heart counter,
// the heart progress bar and a bottom bar that carries the tool tray. It also keeps the level's progress
// numbers (percentage, total and current points). Levels and the close-up derive from it.
//
// Ownership: the containers, the heart bar, the heart sprite, the progress timer and the label are
// children in the scene graph (the members only point at them).
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class CharMapLabel; // digit label of the heart counter
class FillSprite;   // the filling of the heart bar
class Sprite;
} // namespace eng

class CanvasLayer : public BasicLayer {
public:
    bool init() override;

    // Each level and the close-up recompute their progress here; nothing in the frame itself.
    virtual void updateHeartPrograss() {}
    virtual float getPercentage() const { return m_percentage; }
    virtual void setPercentage(float percentage) { m_percentage = percentage; }
    virtual int getTotalPointsNum() const { return m_totalPointsNum; }
    virtual void setTotalPointsNum(int number) { m_totalPointsNum = number; }
    virtual int getCurPointsNum() const { return m_curPointsNum; }
    virtual void setCurPointsNum(int number) { m_curPointsNum = number; }

    void initData();
    // Builds the bars, the heart bar and the heart counter.
    void initView();
    void updateHeartLabel();

    void visibleUI(bool flag);
    void visibleupConatainer(bool flag);
    void visibleCurHeartSp(bool flag);
    void visiblePropContainer(bool flag);
    // Shows or hides what subclasses put in a bar; the bar's halves (and the heart) stay visible.
    void visUpContainerChildren(bool flag);
    void visPropContainerChildren(bool flag);

    eng::Node* getPropContainer() const { return m_propContainer; }
    eng::Node* getUpContainer() const { return m_upContainer; }
    eng::Sprite* getHeartBar() const { return m_heartBar; }
    eng::Sprite* getHeartSp() const { return m_heartSp; }
    eng::FillSprite* getHeartProgress() const { return m_heartProgress; }
    eng::CharMapLabel* getHeartLabel() const { return m_heartLabel; }

protected:
    float m_percentage = 0.0f;
    eng::Node* m_propContainer = nullptr;
    eng::Node* m_upContainer = nullptr;
    eng::Sprite* m_heartBar = nullptr;
    eng::Sprite* m_heartSp = nullptr;
    eng::FillSprite* m_heartProgress = nullptr;
    eng::CharMapLabel* m_heartLabel = nullptr;
    int m_totalPointsNum = 0;
    int m_curPointsNum = 0;
};
