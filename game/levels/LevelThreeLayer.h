// LevelThreeLayer: level three, nail art. The player picks one of five nail shapes from the tray, taps a
// nail to decorate it in the close-up (FingerLayer2), then dries the nails under the lamp while a
// stopwatch runs. After the finish screen the level stays with a camera button for the photo screen.
//
// Progress: seven tasks, one per nail (the close-up marks them), one for choosing a new shape, one for a
// lamp run; the bar is their share. The thumb is edited on the hand's hidden sixth nail (a nail picture
// of the close-up's size), which is copied onto the small thumb nail whenever the close-up closes.
//
// Every tool's rules sit in one table in the source (the five shapes of the tray and the lamp: picture,
// place, hit rule, what a tap does, the task it counts for, its sound); each kind of tap is one function.
//
// Ownership: the hand, the buttons, the hints, the lamp and the stopwatch are nodes of the scene graph
// (the members point at them). The close-up is a child of the game scene, made on the first nail tap and
// kept; this layer removes it when it goes. The nail being edited belongs to the close-up while it is
// open and to the hand otherwise.
#pragma once

#include "game/level/LevelBaseLayer.h"

#include "engine/ui/Widget.h"

#include <array>
#include <map>
#include <vector>

class FingerLayer2; // the nail-art close-up (game/levels)
class NailFlash;    // a paintable nail (game/hand)

class LevelThreeLayer : public LevelBaseLayer {
public:
    // Task-map keys.
    static constexpr int kShapeTask = 0;
    static constexpr int kDryTask = 1;

    static LevelThreeLayer* create();
    ~LevelThreeLayer() override;
    bool init() override;

    void initData();
    void initView();
    void initInjursPos();

    // A touch hides the hints and is kept as the last touch. No tool is dragged here and the close-up
    // takes its own touches, so the base's drag handling stays out: lifting does nothing.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The shape buttons; only the touch down acts.
    void prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);

    void addFingerLayer(int tag) override;
    void delFingerLayer() override;
    void next_callBack(eng::Node* sender) override;
    void gameOver() override;
    bool hasWork() const override;
    void updateHeartPrograss() override;
    void applicationWillEnterForeground() override;

    // Finger done flags for the close-up; indices from 0, clamped into 0 to 4.
    void setFingerClicked(int index);
    bool getFingerHasClicked(int index) const;
    void setAllFingerClicked();
    int getHasNotClickedFingerNum() const;

    void showClickTip();
    void hideClickTip();
    // Drops the frames and textures of every shape sheet but this shape's.
    void removeFrameAndTexture(int shape);
    void switchToUltraviolet();
    void uitraviolet_pop(bool show);
    void uitraviolet_execute();
    void uitraviolet_back();
    void finish_callBack();
    void camera_callBack();

    int getShapeNum() const { return m_shapeNum; }
    const std::map<int, std::vector<bool>>& getTaskMap() const { return m_taskMap; }
    const std::vector<eng::Sprite*>& getClickTips() const { return m_clickTips; }
    const std::vector<eng::Node*>& getLampNodes() const { return m_lampNodes; }
    FingerLayer2* getCloseUp() const;

private:
    struct ToolRule; // one row of the tool table
    // The five shapes of the tray, in tag order, then the lamp.
    static const ToolRule (&toolTable())[6];
    static const ToolRule& lampRule();

    // A tap on a tool's button.
    void useTool(const ToolRule& rule, eng::Node* button);
    // ---- What a tap does, one function per kind of tool ----
    void putShape(const ToolRule& rule, eng::Node* button);
    void runLamp(const ToolRule& rule, eng::Node* button);
    void completeTask(int task);

    // Choosing shape s (1 to 5) on the hand: sheets, nails, task.
    void applyShape(int shape);
    // True when some nail has work a new shape would wipe.
    bool anyFingerDone() const;
    // The hidden sixth nail's look onto the thumb.
    void copyThumb();
    void addLampNodes();
    void showLampNodes(bool visible);
    void moveHandForLamp(bool lampOut);

    int m_shapeNum = 1;
    std::vector<eng::Node*> m_lampNodes;
    std::vector<eng::Sprite*> m_clickTips;
    std::map<int, std::vector<bool>> m_taskMap;
    std::vector<eng::Vec2> m_nailPoints;
    std::array<bool, 5> m_fingerDone{};
    // Some nail was worked on since the shape was last chosen: a new shape would wipe it.
    bool m_paintSinceShape = false;
};
