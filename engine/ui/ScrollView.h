// ui::ScrollView: a view of fixed size onto a larger container node that the finger (or code) moves.
//
// The content offset is the container's position in the view; the view's size is its content size.
// Setting the offset from code never clamps it (callers centre items beyond the ends); dragging keeps it
// within [view size - container size, 0] per axis, or lets it overshoot and spring back when bounce is
// on. After a drag the container glides to a stop on a scheduled callback, so stopAllTimers
// stops it at once. Children added to the view go into the container. With clipping on, drawing is cut
// to the view's box (axis-aligned in world space). The view owns its container; the delegate is not owned.
#pragma once

#include "engine/ui/Widget.h"

namespace eng::ui {

class ScrollView;

class ScrollObserver {
public:
    virtual ~ScrollObserver() = default;
    virtual void onViewScrolled(ScrollView* view) { (void)view; }
    virtual void onViewZoomed(ScrollView* view) { (void)view; }
};

class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();
    // A view of that size; a null container gets an empty one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    bool init() override;
    virtual bool initOfViewSize(const Size& viewSize, Node* container = nullptr);

    // ---- Geometry ---------------------------------------------------------------------------------
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    // The previous container is removed; the new one is anchored at (0, 0) at offset (0, 0).
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }
    Node* getInnerContainer() const { return _container; }
    // Never smaller than the view; the container's top edge stays at the view's top (also when the view
    // is resized afterwards, until an offset is set).
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    // ---- Offset -----------------------------------------------------------------------------------
    // Animated moves glide there over 0.15 s (also unclamped).
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 lowestContainerOffset() const;
    Vec2 highestContainerOffset() const { return {0.0f, 0.0f}; }
    // Stops gliding and animated moves.
    void stopScrolling();

    // ---- Behaviour --------------------------------------------------------------------------------
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }
    void setBounceable(bool enabled) { _bounce = enabled; }
    bool isBounceable() const { return _bounce; }
    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }
    void setClippingToBounds(bool enabled) { _clipping = enabled; }
    void setDelegate(ScrollObserver* delegate) { _delegate = delegate; }
    ScrollObserver* getDelegate() const { return _delegate; }
    bool isDragging() const { return _dragging; }
    // True once the claimed touch has moved the content (taps stay false).
    bool isTouchMoved() const { return _touchMoved; }

    // ---- Children go into the container -----------------------------------------------------------
    void addChild(Node* child) override;
    void addChild(Node* child, int drawOrder) override;
    void addChild(Node* child, int drawOrder, int tag) override;
    void addChild(Node* child, int drawOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void clearChildren(bool cleanup) override;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void visit(Renderer& renderer, const Transform2D& parentTransform) override;

protected:
    void onContentSizeChanged() override;
    // Called after every change of the offset.
    virtual void onScrolled();
    Vec2 clampedOffset(const Vec2& offset) const;
    bool canMoveX() const { return _direction == Direction::HORIZONTAL || _direction == Direction::BOTH; }
    bool canMoveY() const { return _direction == Direction::VERTICAL || _direction == Direction::BOTH; }

private:
    void glide(float dt);
    void animateStep(float dt);
    void releaseTouch();

    Node* _container = nullptr; // a child of this view
    Direction _direction = Direction::VERTICAL;
    bool _bounce = true;
    bool _clipping = true;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _innerTopAligned = false; // placed by setContainerSize, not by an offset
    Vec2 _velocity;                // design units per second, from the last moves
    Vec2 _animationFrom;
    Vec2 _animationTo;
    float _animationTime = 0.0f;
    ScrollObserver* _delegate = nullptr;
};

} // namespace eng::ui
