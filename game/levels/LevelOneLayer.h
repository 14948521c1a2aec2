// LevelOneLayer: level one, the hand spa. The dirty, wrinkled hand is washed with four tray tools: soap
// (tag 11) builds foam where it is rubbed, the shower (12) washes foam and dirt away and leaves water
// drops when put back, the towel (13) wipes the drops, and the lotion (14) squeezes a blob that the player
// rubs in until the wrinkles go. Each tool has tip points on the hand; passing the tool over one ticks it,
// and the share of ticked points is the heart bar.
//
// Every tool's rules sit in one table in the source (pictures, stamp and mask mode, tip points, hit
// rule, what a hit does, what follows, how it counts, its sound); each thing a tool does is one function.
//
// Ownership: the hand, the tray buttons and the in-use pictures are nodes of the scene graph. The stamp
// sprite and the full foam sprite are retained here and never added to the scene; the masks live in a
// LevelOneMasks owned by this layer.
#pragma once

#include "game/level/LevelBaseLayer.h"
#include "game/level/ToolTable.h"

#include "engine/ui/Widget.h"

#include <cstddef>
#include <memory>

class LevelOneMasks; // foam, dirt and rinse masks (game/levels)

class LevelOneLayer : public LevelBaseLayer {
public:
    static LevelOneLayer* create();
    ~LevelOneLayer() override;
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Touch events of the four tray buttons; only the touch down picks a tool.
    void prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);

    void placeSelProp() override;
    void resetPropPos() override;
    void executeProp(const eng::Vec2& point, int number) override;
    void gameOver() override;
    void showBeneathFinish(bool shown) override;
    void next_callBack(eng::Node* sender) override;
    void updateHeartPrograss() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void setSelProp(PButton* picture);
    // The stroke update: stamps the masks while a tool works, rubs the lotion in without one.
    void render_hand_move(float dt);
    void execute_shower();
    void execute_towel();
    void execute_toothpaste();
    // Water drops at the towel's tip points (a second batch once the first is wiped).
    void addSweat();
    void showSweat();

    // Masks.
    void init_zhangshou();
    void init_paomo_add();
    void init_paomo_sub();
    void render_switch(bool mode);
    void render_save_imgInfo();
    void removeAndCopy_paomo_add();
    void removeAndCopy_paomo_sub();

    bool getRenderMode() const { return m_renderMode; }
    bool isReSweat() const { return m_reSweat; }
    LevelOneMasks* getMasks() const { return m_masks.get(); }
    eng::Sprite* getStampSp() const { return m_stampSp.get(); }

private:
    // init's steps.
    void initData();
    void initView();
    // The tip points of the four tools, added to the total points.
    void initInjursPos();

    struct ToolRule; // one row of the tool table
    // The four rows, in tag order.
    static const ToolRule (&toolTable())[4];
    const ToolRule* selectedRule() const;

    // ---- What a hit does, one function per tool ----
    void soapPoint(const ToolHit& hit);
    void rinsePoint(const ToolHit& hit);
    void wipeDrop(const ToolHit& hit);
    void squeezeLotion(const ToolHit& hit);
    // The towel away from every drop: it finishes the rinsing of soaped places in range.
    void finishRinsing(const eng::Vec2& reference, float radius);

    void startStrokeUpdate(float interval);
    void stopStrokeUpdate();
    void onToolHome();
    void squeeze();
    void squeezed();
    bool hasLotionOnHand() const;
    // The point lies on the hand's picture box (level coordinates).
    bool isOverHand(const eng::Vec2& point) const;
    // The towel's tip points: N of the twelve water-drop places, at random.
    std::vector<eng::Vec2> drawWaterDrops(int count) const;

    bool m_renderMode = true;
    float m_handWidth = 0.0f;
    float m_handHeight = 0.0f;
    bool m_reSweat = false;
    eng::RefPtr<eng::Sprite> m_stampSp;
    eng::RefPtr<eng::Sprite> m_fullFoamSp;
    std::unique_ptr<LevelOneMasks> m_masks;
};
