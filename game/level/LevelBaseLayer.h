// LevelBaseLayer: the base of the four level layers. On top of the canvas frame it gives every level a
// home and a next button in the top bar, the guide hand, the pulse of the next button once the heart
// bar is full, the back key, leaving the level, and four small parts a level works through:
//
//   tray()    the tray buttons, the in-use pictures and the picked tool (ToolTray)
//   tips()    each tool's tip points on the hand and their markers (TipPoints)
//   showProgress(remaining)   the heart bar's count (HeartCount)
//   levelFinish(), gameOver(), cameraCallBack()   the end of the level and its photo (FinishFlow)
//
// Leaving (home button or back key, one path): at once while the level holds no work; once it does,
// the first press only wiggles the home button and a second within two seconds leaves.
//
// Ownership: buttons, the guide hand and the hand are nodes of the scene graph (the members point at
// them). The close-up is a node of the scene too and is also held here, since the scene may release its
// children before this layer goes. The parts live in this layer.
#pragma once

#include "game/level/CanvasLayer.h"
#include "game/level/FingerBaseLayer.h"
#include "game/level/FinishFlow.h"
#include "game/level/FinishedLevel.h"
#include "game/level/TipPoints.h"
#include "game/level/ToolTray.h"

#include "engine/resources/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Sprite;
class Touch;
} // namespace eng

class Hand;     // the client's hand (game/hand)
class MySprite; // the home and next buttons (game/shell)
class PButton;  // a tray tool (game/shell)

class LevelBaseLayer : public CanvasLayer, public FinishedLevel {
public:
    LevelBaseLayer()
        : m_finish(*this) {}
    ~LevelBaseLayer() override;
    bool init() override;

    virtual void placeSelProp() {}
    virtual void resetPropPos() {}
    virtual void executeProp(const eng::Vec2& point, int number) {
        (void)point;
        (void)number;
    }
    float getPercentage() const override { return CanvasLayer::getPercentage(); }
    void gameOver() override;
    // The level stores its before picture with setUnFinishImg; by default the level as it starts.
    virtual void initUnFinishImg();
    // Leaves for the level selection (see the header's note); nothing while a photo is being saved.
    virtual void home_callBack(eng::Node* sender);
    virtual void next_callBack(eng::Node* sender) { (void)sender; }
    // A new picture of the finished hand; by default the level photographed as it stands.
    eng::RefPtr<eng::Image> getFinishImage() override;
    virtual void addFingerLayer(int tag) { (void)tag; }
    virtual void delFingerLayer() {}
    virtual FingerBaseLayer* getFingerBaseLayer() const { return m_fingerBaseLayer.get(); }
    virtual void setFingerBaseLayer(FingerBaseLayer* layer);
    virtual int getSelFingerTag() const { return m_selFingerTag; }
    virtual void setSelFingerTag(int tag) { m_selFingerTag = tag; }
    virtual Hand* getHand() const { return m_hand; }
    // Also routes the hand's nail taps to addFingerLayer, and lays the tip points on it.
    virtual void setHand(Hand* hand);

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    // Touches the touch layer hands on. By default they drag the picked tool: a touch down is stored, a
    // move drags the free tool and hit-tests it (placeSelProp), lifting lets it go (releaseSelProp) and
    // takes the markers away. Open close-ups get every touch too. Once the level has ended, nothing.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void initData();
    // The home and next buttons in the top bar.
    void initView();

    // The guide hand slides from `from` to `to` and back, forever, at one window width per second.
    void showGuide(const eng::Vec2& from, const eng::Vec2& to);
    void hideGuide();
    // Pulses the node (tag 1) once the heart bar shows more than 99.8 percent.
    void blinkNode(eng::Node* node);
    void blinkNextBtn();

    // End of the level: the finish screen over the level, the hearts it gives added to the store,
    // the frame hidden but for the top bar, the next button hidden (a rating button takes its place).
    void levelFinish();
    // Shows or hides what lies wholly beneath an opaque finish screen: the hand by default; levels add
    // what they lay over it.
    virtual void showBeneathFinish(bool shown);
    // The photo of the finished level: a flash, then the layer saved as a picture. A request while a
    // save runs (and until 0.1 s after it) is ignored.
    void cameraCallBack() override;
    // The photo stage and its screen (levels that stay after OK).
    void showCameraButton(std::function<void()> onTap) { m_finish.showCameraButton(std::move(onTap)); }
    void openPhotoScreen() { m_finish.openPhotoScreen(); }
    void saveCallOnce(float dt);
    eng::Image* getUnFinshImage() const override { return m_finish.getUnfinishedImage(); }
    // Retains the new picture and releases the old; nullptr is ignored.
    void setUnFinishImg(eng::Image* image) { m_finish.setUnfinishedImage(image); }

    // True when a point of the list lies nearer than 0.1 to p.
    static bool hasPoint(const std::vector<eng::Vec2>& points, const eng::Vec2& p);

    // The level layer drawn without its frame into a window-sized picture; nullptr when no render target
    // can be made. The levels' before and after pictures.
    eng::RefPtr<eng::Image> photographLevel();

    // ---- Leaving --------------------------------------------------------------------------------------
    // The level has work that leaving would throw away: by default the heart bar above 0.
    virtual bool hasWork() const { return getPercentage() > 0.0f; }
    // Work counts while the level runs; once the finish screen has banked the hearts, leaving is free.
    bool holdsWork() const { return !isLevelEnded() && hasWork(); }

    MySprite* getNextBtn() const { return m_nextBtn; }
    MySprite* getHomeBtn() const { return m_homeBtn; }
    eng::Sprite* getGuideSp() const { return m_guideSp; }
    bool isGameOver() const { return m_finish.isGameOver(); }
    bool isSaving() const { return m_finish.isSaving(); }
    // Game over, or the finish screen is open: touches and progress no longer count.
    bool isLevelEnded() const;
    const std::map<int, std::vector<eng::Vec2>>& getTipPoints() const { return m_tips.all(); }
    PButton* getSelProp() const { return m_tray.getSelected(); }
    // The in-use picture (tray button) of the tool with that tag, or nullptr.
    PButton* pictureOfTag(int tag) const { return m_tray.pictureOfTag(tag); }
    const std::vector<PButton*>& getPropBtnVec() const { return m_tray.getPictures(); }
    bool isBusy() const { return m_tray.isBusy(); }
    bool isReturning() const { return m_tray.isReturning(); }
    const eng::Vec2& getLastTouch() const { return m_lastTouch; }

protected:
    // The init every level shares: its sheet (frames loaded now, and with its texture released when the
    // level goes; the home and next buttons are built from it), the base, the level's own steps, then
    // the before picture.
    bool initLevel(const std::string& plist, const std::string& texture, const std::function<void()>& build);

    ToolTray& tray() { return m_tray; }
    const ToolTray& tray() const { return m_tray; }
    TipPoints& tips() { return m_tips; }
    const TipPoints& tips() const { return m_tips; }
    // The heart bar shows the share of the total points that no longer remain; the next button pulses
    // once it is full.
    void showProgress(std::size_t remaining);
    void setLastTouch(const eng::Vec2& point) { m_lastTouch = point; }
    // The next button of a level that goes back to the selection: levelFinish, the hand hidden, and of
    // the top bar only the heart left showing.
    void finishShowingHearts();

    // A touch handed on to an open close-up (no level but three opens one).
    enum class TouchStep { Began, Moved, Ended };
    void passToCloseUp(TouchStep step, eng::Touch* touch, eng::Event* event);
    // The finger lifts off the free tool: by default it flies home.
    virtual void releaseSelProp() { resetPropPos(); }
    // The markers stay when the finger lifts (they show where to go on without a tool).
    virtual bool keepsMarkersOnLift() const { return false; }

private:
    eng::RefPtr<FingerBaseLayer> m_fingerBaseLayer;
    int m_selFingerTag = 1;
    Hand* m_hand = nullptr;
    eng::Vec2 m_lastTouch;
    MySprite* m_nextBtn = nullptr;
    MySprite* m_homeBtn = nullptr;
    eng::Sprite* m_guideSp = nullptr;
    ToolTray m_tray;
    TipPoints m_tips;
    FinishFlow m_finish;
    std::string m_levelSheet;
    std::string m_levelSheetTexture;
};
