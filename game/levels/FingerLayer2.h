// FingerLayer2: the full-screen close-up of one nail in level three. The nail (the hand's NailFlash, lent
// by the level while the close-up is open) sits on a big finger; four tool buttons slide up one panel
// each with a carousel of choices:
//   0 polish    - 12 colours; rubbing paints brush stamps into the polish surface, cut to the nail outline;
//   1 pattern   -  8 patterns; a choice replaces the pattern surface (pattern 0 is the plain one);
//   2 sticker   -  9 stickers; a choice is laid into the polish surface, over the polish so far;
//   3 ornament  -  8 ornaments; a tap places one on the nail, a touch on one drags it.
// The top bar closes the close-up, copies this nail's look onto every other nail, or wipes the nail.
// While open, the layer drives the level's heart bar with the level's numbers.
//
// Guards: the gap between two stamps is filled when the finger moves fast (the stroke stays continuous
// at any speed; a frame's cost depends on the finger's travel, never on how much has been painted); each
// panel's carousel callbacks are bound to that panel, so a late callback of a panel sliding away applies
// nothing; wiping the nail, or painting over other nails that carry work, takes a second tap; a nail of
// zero size or without an outline picture gets no surfaces.
//
// Ownership: buttons, panels, carousels and the finger picture are nodes of the scene graph (the members
// point at them). The brush, the ornament drag listener and the lent nail are held here (the nail also as
// a child of the finger picture while it is lent). The drawing surfaces live in the nail's layer
// containers; the members point at them while the nail is lent.
#pragma once

#include "game/level/FingerBaseLayer.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

#include <array>
#include <map>
#include <vector>

namespace eng {
class StencilClip;   // cuts a surface to the nail outline
class TouchListener; // the ornament drag listener
class RenderTexture; // a drawing surface
class Sprite;
class Touch;
} // namespace eng

class CoverView;       // a panel's card carousel (game/menus)
class LevelThreeLayer; // the level that opened the close-up (game/levels)
class MySprite;        // a sprite button (game/shell)
class NailFlash;       // the nail being edited (game/hand)

class FingerLayer2 : public FingerBaseLayer {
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
    virtual NailFlash* getNailFlash() const { return m_nailFlash.get(); }
    virtual void setNailFlash(NailFlash* nail);
    virtual int getLevelCurPointsNum() const { return m_levelCurPointsNum; }
    virtual void setLevelCurPointsNum(int number) { m_levelCurPointsNum = number; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void initData();
    void initListener();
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
    void setCanRenderPolish(bool flag);
    void setCanAddDecorate(bool flag);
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
    eng::Node* getCurPanel() const { return m_curPanel; }
    eng::Node* getPanel(int category) const;
    CoverView* getCarousel(int category) const;
    eng::Node* getSelectedOrnament() const { return m_selectedOrnament; }
    eng::Sprite* getFingerPicture() const { return m_fingerPicture; }
    eng::RenderTexture* getPolishSurface() const { return m_polishSurface; }
    eng::RenderTexture* getPatternSurface() const { return m_patternSurface; }
    MySprite* getToolButton(int category) const;
    MySprite* getApplyButton() const { return m_applyBtn; }
    MySprite* getWipeButton() const { return m_wipeBtn; }
    const eng::Vec2& getStampPoint() const { return m_stampPoint; }
    // Polish colour of a card, clamped into the 12.
    eng::Rgb polishColour(int index) const;

private:
    // The level that opened the close-up, through the game scene; nullptr without one.
    LevelThreeLayer* level() const;
    void hidePanel(eng::Node* panel);
    eng::Node* buildPanel(int category, int count);
    eng::Node* makeCard(int category, int index) const;
    // The carousel of a panel came to rest on card index / a finger touched it. Applied only while that
    // panel is the one on screen and not leaving.
    void onCardChosen(int category, int index);
    void onCarouselTouched(int category);
    void showHighlight(int category, bool visible);
    int currentCardIndex(int category) const;
    void setAllClicks();
    // A surface of the nail's size holding the container's current picture, cut to the outline and put
    // into the container in place of what it held. nullptr for a nail of zero size or without outline.
    eng::RenderTexture* takeOverLayer(eng::Node* container, const char* clipName);
    void takeOverDecoration();
    void placeOrnament(const eng::Vec2& location);
    // A nail-space picture drawn once into a surface (cleared first or not).
    void drawPicture(eng::RenderTexture* surface, const std::string& file, bool clear);
    // Stamps the brush from the last stamp to the point (one stamp when the stroke just began).
    void stampStroke(const eng::Vec2& nailPoint);
    bool nailContains(const eng::Vec2& nailPoint) const;
    bool otherFingerHasWork() const;

    eng::RefPtr<NailFlash> m_nailFlash;
    int m_levelCurPointsNum = 0;
    eng::RefPtr<eng::TouchListener> m_ornamentListener;
    eng::Sprite* m_fingerPicture = nullptr;
    eng::Node* m_selectedOrnament = nullptr;
    eng::Node* m_curPanel = nullptr;
    eng::RefPtr<eng::Sprite> m_brush;
    std::array<eng::Rgb, 12> m_polishColours{};
    std::map<int, std::vector<bool>> m_hadClickMap;
    bool m_busy = false;
    bool m_canRenderPolish = false;
    bool m_canAddDecorate = false;
    int m_shapeNum = 1;
    int m_selectedFinger = 1;
    eng::RenderTexture* m_polishSurface = nullptr;  // inside the nail's polish clip
    eng::StencilClip* m_polishClip = nullptr;       // child of the nail's polish container
    eng::RenderTexture* m_patternSurface = nullptr; // inside the nail's pattern clip
    eng::StencilClip* m_patternClip = nullptr;      // child of the nail's pattern container
    eng::StencilClip* m_decorateClip = nullptr;     // child of the nail's decoration container
    eng::Vec2 m_stampPoint;
    std::array<eng::Node*, kCategories> m_panels{};
    // Where the last stamp landed in nail space, while the finger keeps drawing one stroke.
    eng::Vec2 m_lastStamp;
    bool m_strokeOpen = false;
    std::array<MySprite*, kCategories> m_toolBtns{};
    MySprite* m_backBtn = nullptr;
    MySprite* m_applyBtn = nullptr;
    MySprite* m_wipeBtn = nullptr;
};
