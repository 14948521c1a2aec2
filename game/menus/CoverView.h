// CoverView: a row of cards (pictures) in a clipped box, the picker of the accessories level and of the
// nail-art close-up. The finger drags the row; on release the card nearest to the middle slides exactly
// to the middle and is reported; a tap on a card brings that card to the middle. Cards can shrink with
// their distance from the middle and the nearer ones are drawn in front.
//
// Rules a user relies on:
// - Snap: the card whose distance to the middle has the smallest whole-number part wins; on a tie the
//   earlier card. The row always comes to rest with a card in the middle, also after a drag past the ends.
// - Release: however fast the finger lifts, the row slides to the card nearest the middle (no glide on: a
//   child's quick swipe must not run the row away to its last card).
// - Tap: a touch that ends on a card while the row has moved less than 5 units since its last rest. While
//   the tap's slide runs, drags and other taps are ignored.
// - The card selected callback runs once per rest, with the card in the middle and its index; a rest that
//   a new touch interrupts is not reported. Each rest after a drag or a tap plays the soft snap sound.
// - Card listeners are clones of one template given to the cards by addCardListener; a card hidden
//   outside the box by the clip takes no tap.
//
// Ownership: the scroll view, the card layer and the cards are nodes of the scene graph (the members
// point at them). The card listener template is retained here; its clones belong to the dispatcher.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"
#include "engine/ui/ScrollView.h"

#include <functional>
#include <vector>

namespace eng {
class TouchListener; // touch callbacks
class Layer;         // holds the cards
class Touch;         // one finger
} // namespace eng

class CoverView : public eng::Node, public eng::ui::ScrollObserver {
public:
    using CardSelectedCallback = std::function<void(eng::Node* card, int index)>;
    using TouchBeganCallback = std::function<void()>;

    // box: the visible box in the view's own coordinates; layerSize: the card layer's content size;
    // distance: between neighbouring cards; scale: scale lost per card distance (-1 to 1 switches off).
    static CoverView* create(const eng::Rect& box, const eng::Size& layerSize, float distance, float scale);
    ~CoverView() override;

    virtual bool init(const eng::Rect& box, const eng::Size& layerSize, float distance, float scale);
    void onViewScrolled(eng::ui::ScrollView* view) override;
    void onViewZoomed(eng::ui::ScrollView* view) override;

    virtual const eng::Vec2& getSwPosition() const { return m_swPosition; }
    virtual void setSwPosition(const eng::Vec2& position) { m_swPosition = position; }
    virtual const eng::Size& getSwSize() const { return m_swSize; }
    virtual void setSwSize(const eng::Size& size) { m_swSize = size; }
    virtual const eng::Size& getSlSize() const { return m_slSize; }
    virtual void setSlSize(const eng::Size& size) { m_slSize = size; }
    virtual float getDisDistance() const { return m_disDistance; }
    virtual void setDisDistance(float distance) { m_disDistance = distance; }
    virtual float getDisScale() const { return m_disScale; }
    virtual void setDisScale(float scale) { m_disScale = scale; }
    virtual const eng::Rect& getSwBox() const { return m_swBox; }
    virtual void setSwBox(const eng::Rect& box) { m_swBox = box; }
    virtual eng::Layer* getscrollLayer() const { return m_scrollLayer; }
    virtual void setscrollLayer(eng::Layer* layer) { m_scrollLayer = layer; }
    virtual int getCardNum() const { return m_cardNum; }
    virtual void setCardNum(int number) { m_cardNum = number; }
    virtual const eng::Vec2& getOffsetPosition() const { return m_offsetPosition; }
    // Moves every card to offset + i x distance along the axis and rescales them.
    virtual void setOffsetPosition(const eng::Vec2& position);
    virtual const eng::Vec2& getInitOffsetPosition() const { return m_initOffsetPosition; }
    virtual void setInitOffsetPosition(const eng::Vec2& position) { m_initOffsetPosition = position; }
    virtual const eng::Vec2& getSlayerPosition() const { return m_slayerPosition; }
    virtual void setSlayerPosition(const eng::Vec2& position) { m_slayerPosition = position; }
    virtual bool getHadMove() const { return m_hadMove; }
    virtual void setHadMove(bool hadMove) { m_hadMove = hadMove; }
    virtual bool getIsHorizontal() const { return m_isHorizontal; }
    virtual void setIsHorizontal(bool horizontal) { m_isHorizontal = horizontal; }
    virtual bool getIsIgnoreScale() const { return m_isIgnoreScale; }
    virtual void setIsIgnoreScale(bool ignore) { m_isIgnoreScale = ignore; }
    virtual bool getIsMoving() const { return m_isMoving; }
    virtual void setIsMoving(bool moving) { m_isMoving = moving; }

    void setCardSelectedCallback(CardSelectedCallback callback) {
        m_cardSelectedCallback = std::move(callback);
    }
    void setTouchBeganCallback(TouchBeganCallback callback) { m_touchBeganCallback = std::move(callback); }

    // The card goes to offset + n x distance (n = cards so far) with the scale 1 - scale x n.
    void addCard(eng::Node* card);
    void addCard(eng::Node* card, int zOrder);
    void addCard(eng::Node* card, int zOrder, int tag);
    // Every card gets its own clone of the card listener.
    void addCardListener(bool swallow);
    void removeCardListner();

    // Card index in the middle at once (content offset back to (0, 0)); an index outside the cards only
    // resets the offset.
    void startMiddleIndex(int index);
    int getCurCardIndex() const;
    // nullptr outside 0 to count - 1.
    eng::Node* getCardByIndex(int index) const;
    // 0 for a node that is not a card.
    int getTouchSeledIndex(const eng::Node* card) const;
    bool isVisibleInScene() const;
    const std::vector<eng::Node*>& getCards() const { return m_cards; }
    eng::ui::ScrollView* getScrollView() const { return m_scrollView; }

    void adjustScrollView(const eng::Vec2& delta);
    void adjustCardScale();
    // The snap: the nearest card slides to the middle in 0.2 s, then cardViewEnd_callBack.
    void adjusetEndScrollView();
    void cardViewEnd_callBack(eng::Node* node);

private:
    void initData();
    void initListner();
    void placeCard(eng::Node* card, int index);
    float along(const eng::Vec2& point) const { return m_isHorizontal ? point.x : point.y; }
    eng::Vec2 alongAxis(float value) const;
    float middle() const;
    // Signed move of the card layer that brings the card to the middle.
    float distanceToMiddle(const eng::Node* card) const;
    float scaleAt(float distance) const;

    bool onCardTouchBegan(eng::Touch* touch, eng::Node* card) const;
    void onCardTouchEnded(eng::Touch* touch, eng::Node* card);
    bool onViewTouchBegan(eng::Touch* touch);
    void onViewTouchMoved(eng::Touch* touch);
    void onViewTouchEnded();

    eng::Vec2 m_swPosition;
    eng::Size m_swSize;
    eng::Size m_slSize;
    float m_disDistance = 0.0f;
    float m_disScale = 0.0f;
    eng::Rect m_swBox;
    eng::Layer* m_scrollLayer = nullptr;
    int m_cardNum = 0;
    eng::Vec2 m_offsetPosition;
    eng::Vec2 m_initOffsetPosition;
    eng::Vec2 m_slayerPosition;
    bool m_hadMove = true;
    bool m_isHorizontal = false;
    bool m_isIgnoreScale = false;
    bool m_isMoving = false;
    CardSelectedCallback m_cardSelectedCallback;
    TouchBeganCallback m_touchBeganCallback;
    eng::Size m_winSize;
    std::vector<eng::Node*> m_cards;
    eng::ui::ScrollView* m_scrollView = nullptr;
    eng::RefPtr<eng::TouchListener> m_cardListener;
};
