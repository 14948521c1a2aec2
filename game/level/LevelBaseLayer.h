// LevelBaseLayer: the base of the four level layers. On top of the canvas frame it gives every level a
// home and a next button in the top bar, the tool-tray bookkeeping (PropInfo lists, tray buttons, the
// selected tool, tip points per tool), the guide hand, the pulse of the next button once the heart bar
// is full, the back key and the end-of-level entry points.
//
// Ownership: buttons, the guide hand and the hand are nodes of the scene graph (the members point at
// them). The close-up is a node of the scene too and is also held here, since the scene may release its
// children before this layer goes. The unfinished picture is held here.
#pragma once

#include "game/level/CanvasLayer.h"
#include "game/level/FingerBaseLayer.h"
#include "game/level/FinishedLevel.h"
#include "game/shell/PropInfo.h"

#include "engine/actions/InstantActions.h"
#include "engine/resources/Image.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
} // namespace eng

class Hand;     // the client's hand (game/hand)
class MySprite; // the home and next buttons (game/shell)
class PButton;  // a tray tool (game/shell)

class LevelBaseLayer : public CanvasLayer, public FinishedLevel {
public:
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
    // Also routes the hand's nail taps to addFingerLayer.
    virtual void setHand(Hand* hand);

    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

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
    void saveCallOnce(float dt);
    // After a save: a button beside the camera that opens the album over the level (once, and only
    // when the album has a photo).
    void showAlbumButton();
    // The album over the level, named "albumLayer"; its back removes it.
    void openAlbum();
    eng::Image* getUnFinshImage() const override { return m_unFinishImg.get(); }
    // Retains the new picture and releases the old; nullptr is ignored.
    void setUnFinishImg(eng::Image* image);

    // True when a point of the list lies nearer than 0.1 to p.
    static bool hasPoint(const std::vector<eng::Vec2>& points, const eng::Vec2& p);

    // The level layer drawn without its frame into a window-sized picture; nullptr when no render target
    // can be made. The levels' before and after pictures.
    eng::RefPtr<eng::Image> photographLevel();
    // The level's own sheet: its frames are loaded now and, with its texture, released when the level
    // goes. Called before LevelBaseLayer::init, which builds the home and next buttons from it.
    void useLevelSheet(std::string plist, std::string texture);
    // One tray button per m_propVec entry (tags from m_propTagBase + 1) in the prop container, each
    // reporting its touches to onTouch. Returns them in m_propVec's order.
    std::vector<PButton*>
    addTrayButtons(const std::function<void(eng::RefCounted*, eng::ui::Widget::TouchPhase)>& onTouch);

    MySprite* getNextBtn() const { return m_nextBtn; }
    MySprite* getHomeBtn() const { return m_homeBtn; }
    eng::Sprite* getGuideSp() const { return m_guideSp; }
    bool isGameOver() const { return m_gameOver; }
    bool isSaving() const { return m_saving; }
    const std::map<int, std::vector<eng::Vec2>>& getTipPoints() const { return m_tipPoints; }
    PButton* getSelProp() const { return m_selProp; }
    // The in-use picture (tray button) of the tool with that tag, or nullptr.
    PButton* pictureOfTag(int tag) const;
    const std::vector<PButton*>& getPropBtnVec() const { return m_propBtnVec; }
    const eng::Vec2& getLastTouch() const { return m_lastTouch; }

protected:
    eng::RefPtr<FingerBaseLayer> m_fingerBaseLayer;
    int m_selFingerTag = 1;
    Hand* m_hand = nullptr;
    eng::Node* m_dragNode = nullptr;
    std::vector<PropInfo> m_propVec;
    std::vector<PropInfo> m_prop2Vec;
    std::vector<PButton*> m_propBtnVec;
    std::map<int, std::vector<eng::Vec2>> m_tipPoints;
    std::vector<eng::Node*> m_nodeVec;
    PButton* m_selProp = nullptr;
    eng::Vec2 m_lastTouch;
    MySprite* m_nextBtn = nullptr;
    MySprite* m_homeBtn = nullptr;
    eng::Sprite* m_guideSp = nullptr;
    bool m_gameOver = false;
    bool m_saving = false;
    // Run by the picture saver when a photo has been written; retained.
    eng::RefPtr<eng::Call> m_saveDoneCall;
    // Points at this layer while it lives; the save done call holds it weakly, since the saver may
    // finish after the level is gone.
    std::shared_ptr<LevelBaseLayer*> m_selfHandle;
    bool m_returning = false;
    bool m_panelBusy = false;
    bool m_busy = false;
    int m_clipIndex = 0;
    int m_propTagBase = 0;

    eng::RefPtr<eng::Image> m_unFinishImg;

private:
    std::string m_levelSheet;
    std::string m_levelSheetTexture;
    // The hand's box in world coordinates (the hand must exist).
    eng::Rect handWorldBox() const;

    eng::Call* makeSaveDoneCall();
};
