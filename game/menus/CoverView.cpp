#include "game/menus/CoverView.h"

#include "game/shell/Audio.h"

#include "engine/actions/Actions.h"
#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSnapSeconds = 0.2f;
// A tap may leave the row this far from its last rest; further, the touch was a drag.
constexpr float kTapSlack = 5.0f;
// getCurCardIndex counts a card as reached this far before the middle.
constexpr float kIndexSlack = 5.0f;
constexpr int kFrontZ = 1000;

constexpr const char* kSnapSound = "audio/ui_snap.wav";

// The whole-number part, made positive, in double: the snap compares these, and the first "best" is far
// beyond any card.
double wholeDistance(double value) {
    // Both -12.7 and 12.7 give 12, and 0.9 gives 0, so a card less than one unit off counts as
    // centred.
    return std::fabs(std::trunc(value));
}
} // namespace

CoverView* CoverView::create(const eng::Rect& box, const eng::Size& layerSize, float distance, float scale) {
    return eng::makeReleasedAtFrameEnd<CoverView>(box, layerSize, distance, scale);
}

CoverView::~CoverView() = default;

bool CoverView::init(const eng::Rect& box, const eng::Size& layerSize, float distance, float scale) {
    if (!eng::Node::init()) {
        return false;
    }
    m_swBox = box;
    m_swPosition = box.origin;
    m_swSize = box.size;
    m_slSize = layerSize;
    m_disDistance = distance;
    m_disScale = scale;
    // Must follow the assignments above, since it reads the sizes and the scale step. It also
    // clears both callbacks, so they have to be set after init.
    initData();
    initListner();
    return true;
}

void CoverView::onViewScrolled(eng::ui::ScrollView*) {}

void CoverView::onViewZoomed(eng::ui::ScrollView*) {}

// ---- Set-up -------------------------------------------------------------------------------------------

void CoverView::initData() {
    m_winSize = eng::Stage::getInstance().getScreenInDesign();
    m_cardNum = 0;
    m_cardSelectedCallback = nullptr;
    m_touchBeganCallback = nullptr;
    // Any scale step between -1 and 1 truncates to 0: no scaling.
    m_isIgnoreScale = std::fabs(std::trunc(m_disScale)) < 0.0001f;
    m_hadMove = true;
    m_isMoving = false;
    m_offsetPosition = m_initOffsetPosition = {m_swSize.width / 2.0f, m_swSize.height / 2.0f};
    m_slayerPosition = {0.0f, 0.0f};
    m_isHorizontal = false;

    m_scrollLayer = eng::Layer::create();
    m_scrollLayer->setAnchorPoint({0.0f, 0.0f});
    m_scrollLayer->setPosition(0.0f, 0.0f);
    m_scrollLayer->setContentSize(m_slSize);

    m_scrollView = eng::ui::ScrollView::create(m_swSize, m_scrollLayer);
    m_scrollView->setAnchorPoint({0.0f, 0.0f});
    m_scrollView->setPosition(m_swPosition);
    m_scrollView->setContentOffset({0.0f, 0.0f}, false);
    // The view drives the offset itself.
    m_scrollView->setTouchEnabled(false);
    m_scrollView->setDelegate(this);
    addChild(m_scrollView, 1);

    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setConsumesTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return onViewTouchBegan(touch);
    };
    listener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
        onViewTouchMoved(touch);
    };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) {
        onViewTouchEnded();
    };
    listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) {
        onViewTouchEnded();
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, this);
}

void CoverView::initListner() {
    // Only a template: addCardListener registers a clone for each card, and the event's current
    // target tells the shared handlers which card was touched.
    m_cardListener = eng::TouchListener::create();
    m_cardListener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onCardTouchBegan(touch, event->getCurrentTarget());
    };
    m_cardListener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) {
        onCardTouchEnded(touch, event->getCurrentTarget());
    };
}

// ---- Cards --------------------------------------------------------------------------------------------

eng::Vec2 CoverView::alongAxis(float value) const {
    return m_isHorizontal ? eng::Vec2{value, 0.0f} : eng::Vec2{0.0f, value};
}

float CoverView::middle() const {
    return m_isHorizontal ? m_swSize.width / 2.0f : m_swSize.height / 2.0f;
}

void CoverView::placeCard(eng::Node* card, int index) {
    // With a spacing of 120, card 3 lies 360 beyond the offset position. Scrolling moves the
    // layer, so this place within it stays the same.
    const float step = static_cast<float>(index) * m_disDistance;
    card->setPosition(m_offsetPosition + alongAxis(step));
}

void CoverView::addCard(eng::Node* card) {
    // The first card gets 1000, the second 999, so earlier cards lie above later ones.
    addCard(card, kFrontZ - m_cardNum, 0);
}

void CoverView::addCard(eng::Node* card, int zOrder) {
    addCard(card, zOrder, 0);
}

void CoverView::addCard(eng::Node* card, int zOrder, int tag) {
    if (card == nullptr) {
        return;
    }
    placeCard(card, m_cardNum);
    card->setScale(1.0f - m_disScale * static_cast<float>(m_cardNum));
    // The place in this list is the index that the callback and getCardByIndex use.
    m_cards.push_back(card);
    m_scrollLayer->addChild(card, zOrder, tag);
    ++m_cardNum;
}

void CoverView::addCardListener(bool swallow) {
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    // Covers the cards present now: one added later gets no listener, and calling this twice
    // without removeCardListner gives each card two.
    for (eng::Node* card : m_cards) {
        eng::TouchListener* listener = m_cardListener->clone();
        listener->setConsumesTouches(swallow);
        dispatcher.addListenerForNode(listener, card);
    }
}

void CoverView::removeCardListner() {
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    for (eng::Node* card : m_cards) {
        dispatcher.removeListenersOf(card);
    }
}

void CoverView::setOffsetPosition(const eng::Vec2& position) {
    m_offsetPosition = position;
    // Restarts as the running index of the loop and ends at the number of cards again.
    m_cardNum = 0;
    for (eng::Node* card : m_cards) {
        placeCard(card, m_cardNum);
        ++m_cardNum;
    }
    adjustCardScale();
}

void CoverView::startMiddleIndex(int index) {
    // Must come before setOffsetPosition, whose scaling reads the content offset.
    m_scrollView->setContentOffset({0.0f, 0.0f}, false);
    // The layer rests at the new offset: the next tap measures from there.
    m_slayerPosition = m_scrollLayer->getPosition();
    if (index >= 0 && index < static_cast<int>(m_cards.size())) {
        // Shifts the cards, not the layer: with the start at x 200 and a spacing of 100, index 2
        // moves the first card to 0 and card 2 to 200, the middle. An index out of range only
        // resets the scrolling.
        setOffsetPosition(m_initOffsetPosition - alongAxis(static_cast<float>(index) * m_disDistance));
    }
}

int CoverView::getCurCardIndex() const {
    if (m_cards.empty() || m_disDistance == 0.0f) {
        // For an empty row getCardByIndex(0) gives nullptr, so the selection callback has to
        // expect a null card.
        return 0;
    }
    // With middle and first card at 200, a spacing of 100 and the layer at -196, this is 201 and
    // the index 2; without the slack it would be 196 and the index 1.
    const float fromFirst =
        middle() - along(m_offsetPosition) - along(m_scrollLayer->getPosition()) + kIndexSlack;
    const int index = static_cast<int>(std::trunc(fromFirst / m_disDistance));
    // A row pulled beyond either end reports its first or last card.
    return std::clamp(index, 0, static_cast<int>(m_cards.size()) - 1);
}

eng::Node* CoverView::getCardByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_cards.size())) {
        return nullptr;
    }
    return m_cards[static_cast<std::size_t>(index)];
}

int CoverView::getTouchSeledIndex(const eng::Node* card) const {
    const auto it = std::find(m_cards.begin(), m_cards.end(), card);
    // A card that is not in the row also gives 0, so 0 does not prove a match.
    return it == m_cards.end() ? 0 : static_cast<int>(it - m_cards.begin());
}

bool CoverView::isVisibleInScene() const {
    // A node's own flag says nothing about its parents, and a view under a hidden parent must not
    // take touches.
    for (const eng::Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// ---- Moving the row -----------------------------------------------------------------------------------

float CoverView::distanceToMiddle(const eng::Node* card) const {
    // The signed shift that would centre the card: middle 200, offset -100 and a card at 400 give
    // 200 - 300 = -100.
    return middle() - (along(m_scrollView->getContentOffset()) + along(card->getPosition()));
}

float CoverView::scaleAt(float distance) const {
    // Full size in the middle, less by m_disScale for each card spacing. A spacing of 0 would
    // divide by zero, so the size stays 1.
    return m_disDistance == 0.0f ? 1.0f : 1.0f - distance / m_disDistance * m_disScale;
}

void CoverView::adjustScrollView(const eng::Vec2& delta) {
    // Only the part along the scrolling axis counts: a finger step of (8, 3) shifts a vertical row
    // by (0, 3).
    const eng::Vec2 offset = m_scrollView->getContentOffset() + alongAxis(along(delta));
    m_scrollView->stopAllTimers();
    m_scrollView->setContentOffset(offset, false);
}

void CoverView::adjustCardScale() {
    if (m_isIgnoreScale) {
        return;
    }
    for (eng::Node* card : m_cards) {
        const float d = static_cast<float>(wholeDistance(distanceToMiddle(card)));
        card->setScale(scaleAt(d));
        // Nearer cards cover farther ones: 300 away gives 1000 - 30 = 970.
        m_scrollLayer->reorderChild(card, static_cast<int>(std::trunc(kFrontZ - 0.1f * d)));
    }
}

void CoverView::adjusetEndScrollView() {
    if (m_cards.empty()) {
        cardViewEnd_callBack(m_scrollLayer);
        return;
    }
    // Ties keep the earlier card; the first "best" is far beyond any card.
    double best = 2147483648.0;
    for (const eng::Node* card : m_cards) {
        const double s = distanceToMiddle(card);
        if (wholeDistance(s) < wholeDistance(best)) {
            best = s;
        }
    }
    const auto move = static_cast<float>(best);
    for (eng::Node* card : m_cards) {
        const float d = static_cast<float>(wholeDistance(distanceToMiddle(card) - move));
        if (!m_isIgnoreScale) {
            card->startAction(eng::ScaleTo::create(kSnapSeconds, scaleAt(d)));
        }
        m_scrollLayer->reorderChild(card, static_cast<int>(std::trunc(kFrontZ - 0.1f * d)));
    }
    m_scrollLayer->startAction(eng::Sequence::create(
        eng::MoveBy::create(kSnapSeconds, alongAxis(move)),
        eng::CallWithNode::create([this](eng::Node* node) { cardViewEnd_callBack(node); })));
}

void CoverView::cardViewEnd_callBack(eng::Node*) {
    Audio::getInstance()->playEffect(kSnapSound, false);
    m_slayerPosition = m_scrollLayer->getPosition();
    m_hadMove = true;
    m_isMoving = false;
    if (m_cardSelectedCallback) {
        const int index = getCurCardIndex();
        // A copy: the callback may remove this view.
        const CardSelectedCallback callback = m_cardSelectedCallback;
        callback(getCardByIndex(index), index);
    }
}

// ---- Touches ------------------------------------------------------------------------------------------

bool CoverView::onCardTouchBegan(eng::Touch* touch, eng::Node* card) const {
    if (card == nullptr) {
        return false;
    }
    const eng::Vec2 inCard = card->toLocal(touch->getLocation());
    const eng::Size& size = card->getContentSize();
    // A card the clip hides is not there for the finger.
    return eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inCard) &&
           m_swBox.containsPoint(toLocal(touch->getLocation()));
}

void CoverView::onCardTouchEnded(eng::Touch* touch, eng::Node* card) {
    // While an earlier tap is still moving the row, further taps are ignored.
    if (card == nullptr || !m_hadMove) {
        return;
    }
    const eng::Vec2 inCard = card->toLocal(touch->getLocation());
    const eng::Size& size = card->getContentSize();
    if (!eng::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(inCard)) {
        return;
    }
    if (m_slayerPosition.distance(m_scrollLayer->getPosition()) >= kTapSlack) {
        return;
    }
    m_hadMove = false;
    const int current = getCurCardIndex();
    const auto it = std::find(m_cards.begin(), m_cards.end(), card);
    // With card 1 in the middle, card 3 tapped and a spacing of 100, this is -2 and the row moves
    // by -200.
    const int steps = it == m_cards.end() ? current : current - static_cast<int>(it - m_cards.begin());
    const eng::Vec2 delta = alongAxis(static_cast<float>(steps) * m_disDistance);
    const eng::Vec2 target = m_scrollView->getContentOffset() + delta;
    // Jumps shorter than a window width are immediate.
    const float seconds = std::fabs(std::trunc(along(delta) / m_winSize.width));
    m_isMoving = true;
    // A snap still running would report a second rest.
    m_scrollLayer->stopAllActions();
    // The target is whole steps from the current offset, so a small shift within the tap slack
    // remains; the snap afterwards removes it and makes the report.
    m_scrollLayer->startAction(eng::Sequence::create(eng::MoveTo::create(seconds, target),
                                                     eng::Call::create([this] { adjusetEndScrollView(); })));
}

bool CoverView::onViewTouchBegan(eng::Touch* touch) {
    const eng::Vec2 point = toLocal(touch->getLocation());
    if (!isVisibleInScene() || !m_swBox.containsPoint(point)) {
        return false;
    }
    if (m_touchBeganCallback) {
        const TouchBeganCallback callback = m_touchBeganCallback;
        callback();
    }
    return true;
}

void CoverView::onViewTouchMoved(eng::Touch* touch) {
    const eng::Vec2 point = toLocal(touch->getLocation());
    if (!m_swBox.containsPoint(point) || m_isMoving) {
        return;
    }
    const eng::Vec2 delta = touch->getLocation() - touch->getPreviousLocation();
    m_scrollLayer->stopAllActions();
    adjustScrollView(delta);
    adjustCardScale();
}

void CoverView::onViewTouchEnded() {
    if (!m_hadMove || m_isMoving) {
        return;
    }
    m_scrollLayer->stopAllActions();
    adjusetEndScrollView();
}
