// LevelFourLayer: level four, the finished hand is dressed up. Four tray buttons (tags 11 to 14) open
// sliding panels with a card carousel each: rings, bracelets, tattoos and backdrops. A chosen ring goes
// on the middle finger (place 4) and can be dragged onto any of the ten ring places, with a preview of
// it at the place under the finger; dropped on another ring's place the two rings swap. One bracelet at
// a time (card 0 takes it off); every tattoo chosen is added and can be dragged on the hand; a backdrop
// replaces the background picture. The first use of each category counts (7, 6, 7 and 7 of 27). After
// the finish screen the level stays, with a camera button that opens the photo screen.
//
// Rules a reader relies on:
// - Each panel's carousel callbacks are bound to that panel and category; a rest or touch of a panel
//   that is not the one on screen (it is sliding away) chooses nothing.
// - A ring over its own place, or over no place, shows no preview; a ring dropped anywhere but on a
//   place slides back. A tattoo dropped off the skin slides back to where it was picked up.
//
// Ownership: the hand, the panels, the ring buttons, the tattoos, the bracelet and the camera button are
// nodes of the scene graph (the members only point at them, and are cleared when their node is removed).
// The drag listener is retained here; its clones on the tattoos belong to the dispatcher. The hand's
// picture, read once for the skin test of dropped tattoos, is held here.
#pragma once

#include "game/level/LevelBaseLayer.h"

#include "engine/ui/Widget.h"

#include <array>
#include <map>
#include <vector>

namespace eng {
class TouchListener; // the level's drag listener
class Image;         // the hand's picture
} // namespace eng

class LevelFourLayer : public LevelBaseLayer {
public:
    static constexpr int kCategories = 4;
    static constexpr int kRingPlaces = 10;
    enum Category { Rings = 0, Bracelets = 1, Tattoos = 2, Backdrops = 3 };

    static LevelFourLayer* create();
    ~LevelFourLayer() override;
    bool init() override;

    // The tray buttons: a touch down opens that category's panel.
    void prop_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);
    // The ring buttons: a touch down picks the ring up and shows the ten places.
    void ring_callBack(eng::RefCounted* sender, eng::ui::Widget::TouchPhase event);

    void placeSelProp() override;
    void resetPropPos() override;
    void gameOver() override;
    void next_callBack(eng::Node* sender) override;
    void updateHeartPrograss() override;

    // Nothing while a panel slides in or when that panel is already on screen.
    void popPropConatiner(int category, int cardCount);
    void hideCurConatiner();
    // Ring number k + 1 at the place; counts the rings.
    PButton* updateRing(int place, int index);
    // The place's ring button shows the frame (made when the place has none).
    PButton* updateRing(int place, const std::string& name);
    bool canRemovePreRing() const;
    void removePreRing();
    void resumePreData(PButton* button);
    void applyCurData(PButton* button);
    // Card 0 takes the bracelet off.
    void updateBracelet(int index);
    void addTattoo(int index);
    void updateBg(int index);
    void camera_callBack();

    eng::Node* getPanel(int category) const { return m_panels[static_cast<std::size_t>(category)]; }
    eng::Node* getCurPanel() const { return m_curPanel; }
    bool isPanelBusy() const { return m_panelBusy; }
    PButton* getRingButton(int place) const { return m_ringButtons[static_cast<std::size_t>(place)]; }
    bool isRingPlaceUsed(int place) const { return m_ringPlaceUsed[static_cast<std::size_t>(place)]; }
    PButton* getPreviewRing() const { return m_previewRing; }
    const std::vector<eng::Sprite*>& getTattoos() const { return m_tattoos; }

private:
    // init's steps.
    void initData();
    void initListener();
    void initView();
    // The ring places as tip points (key 0), the total points and the task map.
    void initInjursPos();

    struct ToolRule; // one row of the tool table
    // The four rows, in category order.
    static const ToolRule (&toolTable())[kCategories];
    static const ToolRule& ruleOf(int category);
    // A ring card: the ring goes on the middle finger.
    void chooseRing(int card);

    // A carousel of that panel came to rest on card k.
    void chooseCard(eng::Node* panel, int category, int k);
    eng::Node* buildPanel(int category, int cardCount);
    void showPanel(eng::Node* panel, int category);
    // No preview any more: a preview made on an empty place goes, one on a ring shows that ring again.
    void clearPreview();
    // A ring let go: over a place it moves there (the ring there takes its old place), else it slides
    // back.
    void releaseSelProp() override;
    // The ring button's committed place and frame (its user object).
    eng::Node* committedOf(PButton* button) const;
    bool isOnSkin(const eng::Vec2& handPoint) const;
    bool onDragBegan(eng::Touch* touch, eng::Node* target);
    void onDragMoved(eng::Touch* touch, eng::Node* target);
    void onDragEnded(eng::Touch* touch, eng::Node* target);

    std::array<eng::Node*, kCategories> m_panels{};
    std::array<bool, kRingPlaces> m_ringPlaceUsed{};
    std::array<float, kRingPlaces> m_ringRotations{};
    std::map<int, std::vector<bool>> m_taskMap;
    std::array<PButton*, kRingPlaces> m_ringButtons{};
    eng::Node* m_curPanel = nullptr;
    bool m_panelBusy = false;
    PButton* m_previewRing = nullptr;
    eng::RefPtr<eng::TouchListener> m_dragListener;
    int m_ringCount = 7;
    int m_braceletCount = 6;
    int m_tattooCount = 7;
    int m_backdropCount = 7;

    std::vector<eng::Sprite*> m_tattoos;
    eng::RefPtr<eng::Image> m_handPicture;
};
