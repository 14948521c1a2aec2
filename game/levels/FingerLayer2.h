// FingerLayer2: the full-screen close-up of one nail in level three. The nail (the hand's NailFlash, lent
// by the level while the close-up is open) sits on a big finger; four tool buttons slide up one panel
// each, a part of its own (game/levels/nailart/):
//   0 polish    - PolishPanel: 12 colours; rubbing stamps the brush into the polish surface;
//   1 pattern   - PatternPanel: 8 patterns; a choice replaces the pattern (pattern 0 is the plain one);
//   2 sticker   - StickerPanel: 9 stickers; a choice is laid over the polish so far;
//   3 ornament  - OrnamentPanel: 8 ornaments; a tap places one on the nail, a touch on one drags it.
// This layer is the host: it lends the panels the nail's surfaces (NailCanvas), switches the panels,
// routes touches and the stamping tick, keeps the had-click map and drives the level's heart bar with
// the level's numbers. The top bar closes the close-up, copies this nail's look onto every other nail,
// or wipes the nail.
//
// Guards: wiping the nail, or painting over other nails that carry work, takes a second tap; a nail of
// zero size or without an outline picture gets no surfaces.
//
// Ownership: buttons, panels, carousels and the finger picture are nodes of the scene graph (the members
// point at them). The panel parts are members; the lent nail is held by the canvas (and is a child of
// the finger picture while lent).
#pragma once

#include "game/level/FingerBaseLayer.h"
#include "game/levels/nailart/NailArtPanel.h"
#include "game/levels/nailart/NailCanvas.h"
#include "game/levels/nailart/OrnamentPanel.h"
#include "game/levels/nailart/PatternPanel.h"
#include "game/levels/nailart/PolishPanel.h"
#include "game/levels/nailart/StickerPanel.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <array>
#include <map>
#include <vector>

namespace eng {
class RenderTexture; // a drawing surface
class Sprite;
class Touch;
} // namespace eng

class CoverView;       // a panel's card carousel (game/menus)
class LevelThreeLayer; // the level that opened the close-up (game/levels)
class MySprite;        // a sprite button (game/shell)
class NailFlash;       // the nail being edited (game/hand)

class FingerLayer2 : public FingerBaseLayer, private NailArtDesk {
public:
    static constexpr int kPolish = 0;
    static constexpr int kPattern = 1;
    static constexpr int kSticker = 2;
    static constexpr int kOrnament = 3;
    static constexpr int kCategories = 4;

    static FingerLayer2* create();
    ~FingerLayer2() override;
    bool init() override;

    void updateHeartPrograss() override;
    void hideOrDelSelf() override;
    virtual NailFlash* getNailFlash() const { return m_canvas.nail(); }
    virtual void setNailFlash(NailFlash* nail);
    virtual int getLevelCurPointsNum() const { return m_levelCurPointsNum; }
    virtual void setLevelCurPointsNum(int number) { m_levelCurPointsNum = number; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void initData();
    void initView();

    // Takes the nail over: bed, drawing surfaces cut to the outline of the shape (1 to 5), ornament clip,
    // stamping schedule. Nothing for a null nail.
    void addNail(NailFlash* nail, int finger, int shape);
    void resetHadClickMap();
    void applyRender();
    void resetNail();
    // The four tool buttons (tags 101 to 104).
    void prop_callBack(MySprite* sender);
    // Slides the panel of the category in (building it on first use); nothing while a panel slides or
    // when that panel is up already.
    void popPropConatiner(int category, int count);
    void setCanRenderPolish(bool flag) override;
    void setCanAddDecorate(bool flag) override;
    // The per-frame stamping.
    void render_move(float dt);
    void render_polish();
    void render_figure(int index);
    void render_paster(int index);
    void tryRemoveSomeTextures();

    // ---- State, for the level and for tests ---------------------------------------------------------
    bool isBusy() const { return m_busy; }
    bool getCanRenderPolish() const { return m_canRenderPolish; }
    bool getCanAddDecorate() const { return m_canAddDecorate; }
    bool hasAnyClick() const;
    const std::map<int, std::vector<bool>>& getHadClickMap() const { return m_hadClickMap; }
    int getSelectedFinger() const { return m_selectedFinger; }
    int getShapeNum() const { return m_shapeNum; }
    eng::Node* getCurPanel() const { return m_curPanel ? m_curPanel->node() : nullptr; }
    eng::Node* getPanel(int category) const;
    CoverView* getCarousel(int category) const;
    eng::Node* getSelectedOrnament() const { return m_ornament.selectedOrnament(); }
    eng::Sprite* getFingerPicture() const { return m_fingerPicture; }
    eng::RenderTexture* getPolishSurface() const { return m_canvas.polishSurface(); }
    eng::RenderTexture* getPatternSurface() const { return m_canvas.patternSurface(); }
    MySprite* getToolButton(int category) const;
    MySprite* getApplyButton() const { return m_applyBtn; }
    MySprite* getWipeButton() const { return m_wipeBtn; }
    const eng::Vec2& getStampPoint() const { return m_stampPoint; }
    // Polish colour of a card, clamped into the 12.
    eng::Rgb polishColour(int index) const { return m_polish.colour(index); }

private:
    // ---- What the panels use (NailArtDesk) ----
    NailCanvas& canvas() override { return m_canvas; }
    bool nailWorked() const override { return hasAnyClick(); }
    void reportWork(bool counted) override;

    // The level that opened the close-up, through the game scene; nullptr without one.
    LevelThreeLayer* level() const;
    NailArtPanel* panelOf(int category) const;
    void setAllClicks();
    // Off the nail until the next touch: a new stroke.
    void liftBrush();
    bool otherFingerHasWork() const;

    NailCanvas m_canvas;
    PolishPanel m_polish{*this};
    PatternPanel m_pattern{*this};
    StickerPanel m_sticker{*this};
    OrnamentPanel m_ornament{*this};
    // By category.
    const std::array<NailArtPanel*, kCategories> m_panels{&m_polish, &m_pattern, &m_sticker, &m_ornament};
    NailArtPanel* m_curPanel = nullptr;
    int m_levelCurPointsNum = 0;
    eng::Sprite* m_fingerPicture = nullptr;
    std::map<int, std::vector<bool>> m_hadClickMap;
    bool m_busy = false;
    bool m_canRenderPolish = false;
    bool m_canAddDecorate = false;
    int m_shapeNum = 1;
    int m_selectedFinger = 1;
    eng::Vec2 m_stampPoint;
    std::array<MySprite*, kCategories> m_toolBtns{};
    MySprite* m_backBtn = nullptr;
    MySprite* m_applyBtn = nullptr;
    MySprite* m_wipeBtn = nullptr;
};
