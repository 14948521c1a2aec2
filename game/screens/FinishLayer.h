// FinishLayer: the finish screen over a completed level: the hand before and after side by side, the
// score as a bar with a percentage, and up to three hearts that fly in one after another. The hearts
// shown are the hearts earned (the level adds them to the progress store). OK hands back to the level.
// Its background swallows every touch, so nothing of the level beneath can be touched.
//
// Ownership: all nodes belong to the scene graph (the sprite and view members only point at them). It
// holds one reference on the before image (the level keeps its own) and owns the after image. The level
// is not owned; the level owns this layer as its child.
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class Image;
class Sprite;
namespace ui {
class ScrollView;
}
} // namespace eng

class FinishedLevel;

class FinishLayer : public BasicLayer {
public:
    static FinishLayer* create(FinishedLevel* level);
    ~FinishLayer() override;
    bool init(FinishedLevel* level);

    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override;
    // The panel inside its rim, when its picture is opaque there.
    eng::Rect getHiddenRect() const override;
    virtual int getGainHeartNum() const { return m_gainHeartNum; }
    virtual void setGainHeartNum(int hearts) { m_gainHeartNum = hearts; }

    // Hearts for a score in percent: whole multiples of 32.9, in single precision.
    static int heartsForPercentage(float percentage);

private:
    void initView();
    void addPictures(eng::Sprite* panel);
    void addScore(eng::Sprite* panel, float percentage);
    void addHearts(eng::Sprite* panel);

    int m_gainHeartNum = 0;
    FinishedLevel* m_level = nullptr;
    eng::Sprite* m_panel = nullptr;
    eng::Sprite* m_beforeSprite = nullptr;
    eng::RefPtr<eng::Image> m_beforeImage;
    eng::Sprite* m_afterSprite = nullptr;
    eng::RefPtr<eng::Image> m_afterImage;
    eng::ui::ScrollView* m_leftView = nullptr;
    eng::ui::ScrollView* m_rightView = nullptr;
};
