// LevelTwoLayer: level two, nail care. The hand has cracked skin, stained nails, hangnails and overgrown
// nails; four tray tools put it right: the mask tube (tag 11) drops mask on the hand, which the player
// rubs in until it covers the hand and takes the cracks away; the cleaner (12) rubs a stain off in
// several passes; the cuticle remover (13) pushes a hangnail off; the clipper (14) cuts an overgrown
// nail in a short sequence that nothing interrupts. Each task is one tip point; the share of points done
// is the heart bar.
//
// Every tool's rules sit in one table in the source (frames, places, tip points, hit rule, what a hit
// does); each thing a hit does is one function.
//
// Ownership: the hand, the tray buttons and the in-use pictures (children of the prop container, so
// they are drawn above the hand) are nodes of the scene graph; the members only point at them. The
// level loads its sprite sheet in init and removes its frames and texture when destroyed.
#pragma once

#include "game/level/LevelBaseLayer.h"
#include "game/level/ToolTable.h"

#include "engine/ui/Widget.h"

#include <cstddef>

class LevelTwoLayer : public LevelBaseLayer {
public:
    static LevelTwoLayer* create();
    bool init() override;

    // While the mask is rubbed in, moves rub instead of dragging.
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;

    // Touch events of the four tray buttons; only the touch down picks a tool.
    void prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);

    void placeSelProp() override;
    void resetPropPos() override;
    void gameOver() override;
    void next_callBack(eng::Node* sender) override;
    void updateHeartPrograss() override;

    void setSelProp(PButton* picture);

    // The mask is on the hand and is being rubbed in: no tool can be picked, moves only rub.
    bool isMaskRubbing() const { return m_maskRubbing; }
    int getClipIndex() const { return m_clipIndex; }

private:
    bool keepsMarkersOnLift() const override;
    // init's steps.
    void initData();
    void initView();
    // The sixteen tip points of the four tools, added to the total points.
    void initInjursPos();

    struct ToolRule; // one row of the tool table
    // The four rows, in tag order.
    static const ToolRule (&toolTable())[4];

    // ---- What a hit does, one function per tool ----
    void putMaskOn(const ToolHit& hit);
    void rubStain(const ToolHit& hit);
    void pushHangnail(const ToolHit& hit);
    void clipNail(const ToolHit& hit);

    // ---- The follow-ups ----
    // The tube flies home and the rubbing stage begins.
    void maskStep();
    // One rubbing move; the stage ends when the mask covers the hand.
    void rubMask(const eng::Vec2& touch);
    // Steps 1 to 3: the clipper turns round the nail, its tip held on the marker.
    void clipTurn(std::size_t step);
    // Step 4: the tip falls away, the nail is plain, the clipper flies home.
    void clipDone();
    // Erases tip point i of the tool and updates the heart bar.
    void tickPoint(int tag, std::size_t i);

    // Where the prop container's origin lies in the level layer.
    eng::Vec2 containerOrigin() const;
    // Along the picture's turned upward axis: k x its height x its scale.
    static eng::Vec2 tipOffset(const eng::Node* picture, float k);

    bool m_maskRubbing = false;
    float m_handWidth = 0.0f;
    // The overgrown nail being clipped; the clipper's user data points at it.
    int m_clipIndex = 0;
};
