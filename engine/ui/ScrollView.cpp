/*
 * Moves one container node inside a fixed-size view by changing the container's position, and
 * tells the delegate after each move. A drag shifts the container directly and records a velocity;
 * on release, a scheduled glide carries it on or pulls it back into range. Animated offsets run on
 * a second scheduled callback. A newly claimed touch cancels both, so the finger takes over from
 * wherever the content is. Child calls are forwarded to the container, so code here that means the
 * view's own children must name Node explicitly.
 */
#include "engine/ui/ScrollView.h"

#include "engine/events/Touch.h"
#include "engine/node/VisitOrder.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {
// Separate keys let a new offset cancel a running animated move by name, while stopScrolling
// cancels both callbacks.
const std::string kGlideKey = "ScrollView.glide";
const std::string kAnimateKey = "ScrollView.animate";
constexpr float kAnimatedMoveSeconds = 0.15f;
// Fraction of the gliding speed left after one second.
constexpr float kGlideDecayPerSecond = 0.1f;
// Decay by a factor never reaches zero, so a glide slower than this, in units per second, counts
// as stopped.
constexpr float kStopSpeed = 5.0f;
// How quickly an overshoot springs back (per second).
constexpr float kSpringRate = 12.0f;
// A touch that strays less than this from where it began is still a tap.
constexpr float kTapTolerance = 7.0f;
} // namespace

ScrollView* ScrollView::create() {
    return makeReleasedAtFrameEnd<ScrollView>();
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initOfViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->releaseAtFrameEnd();
    return view;
}

ScrollView::ScrollView() = default;

bool ScrollView::init() {
    return initOfViewSize(Size{}, nullptr);
}

bool ScrollView::initOfViewSize(const Size& viewSize, Node* container) {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.0f, 0.0f});
    // The container must exist before the view is sized, since the offset and size methods use it
    // without a null check.
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    // A container made here starts as large as the view, which leaves nothing to scroll; a
    // caller's container keeps its own size.
    if (!container) {
        _container->setContentSize(viewSize);
    }
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) {
        return;
    }
    if (_container) {
        // The override refuses to remove the container, so the base version is needed here.
        Node::removeChild(_container, true);
    }
    _container = container;
    _container->setAnchorPoint({0.0f, 0.0f});
    _container->setPosition(0.0f, 0.0f);
    if (_container->getParent()) {
        _container->detach(false);
    }
    Node::addChild(_container, 0); // the two-argument form: the others forward to our overrides
}

void ScrollView::setContainerSize(const Size& size) {
    const Size& view = getViewSize();
    // Worked out before the container is resized: onContentSizeChanged passes the container's own
    // size by reference, so size may change with the next call. For a view 100 high, a height of
    // 300 gives y = 100 - 300 = -200, which puts the top edge at 100; a height of 60 is raised to
    // 100 and gives y = 0.
    const Size inner{std::max(size.width, view.width), std::max(size.height, view.height)};
    _container->setContentSize(inner);
    // Top-aligned: the first rows of a tall container show first.
    _container->setPosition(_container->getPositionX(), view.height - inner.height);
    _innerTopAligned = true;
    onScrolled();
}

const Size& ScrollView::getContainerSize() const {
    return _container->getContentSize();
}

void ScrollView::onContentSizeChanged() {
    Widget::onContentSizeChanged();
    // Callers may size the inner container before the view: keep it top-aligned and at least as big.
    if (_container && _innerTopAligned) {
        setContainerSize(_container->getContentSize());
    }
}

void ScrollView::visit(Renderer& renderer, const Transform2D& parentTransform) {
    if (!_clipping || !isVisible()) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The clip follows the view's world transform each frame (panels slide), also inside render textures.
    const Transform2D transform = parentTransform * getLocalToParent();
    renderer.pushScissor(transform.applyToRect(Rect{Vec2{}, getViewSize()}));
    // This path bypasses Node::visit, so the children are sorted here before they are drawn. The
    // scissor must be popped after them, or it would cut later nodes too.
    sortAllChildren();
    visitChildrenAndSelf(*this, renderer, transform);
    renderer.popScissor();
}

Vec2 ScrollView::getContentOffset() const {
    return _container->getPosition();
}

// The offset at which the container's far edge meets the view's. A view 100 wide over a container
// 150 wide at scale 2 gives 100 - 300 = -200. A container smaller than the view gives 0, so that
// axis has no travel; the result is never above 0, which keeps the bounds for std::clamp in order.
Vec2 ScrollView::lowestContainerOffset() const {
    const Size& view = getViewSize();
    const Size& inner = _container->getContentSize();
    return {std::min(0.0f, view.width - inner.width * _container->getScaleX()),
            std::min(0.0f, view.height - inner.height * _container->getScaleY())};
}

Vec2 ScrollView::clampedOffset(const Vec2& offset) const {
    const Vec2 low = lowestContainerOffset();
    const Vec2 high = highestContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    unschedule(kAnimateKey);
    // From here the caller decides the position, so a later resize of the view must not move the
    // container back to the top.
    _innerTopAligned = false;
    if (!animated) {
        _container->setPosition(offset);
        onScrolled();
        return;
    }
    _animationFrom = getContentOffset();
    _animationTo = offset;
    _animationTime = 0.0f;
    schedule([this](float dt) { animateStep(dt); }, 0.0f, kAnimateKey);
}

void ScrollView::animateStep(float dt) {
    _animationTime += dt;
    // Linear in time: 0.075 s is halfway. The cap makes a long last frame land exactly on the
    // target.
    const float t = std::min(1.0f, _animationTime / kAnimatedMoveSeconds);
    _container->setPosition(_animationFrom + (_animationTo - _animationFrom) * t);
    // Unscheduled before the delegate is told, so an animated move that it starts from there is
    // not cancelled by this one.
    if (t >= 1.0f) {
        unschedule(kAnimateKey);
    }
    onScrolled();
}

void ScrollView::stopScrolling() {
    unschedule(kGlideKey);
    unschedule(kAnimateKey);
    _velocity = Vec2{};
}

void ScrollView::onScrolled() {
    if (_delegate) {
        _delegate->onViewScrolled(this);
    }
}

// ---- Children -------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    _container->addChild(child);
}
void ScrollView::addChild(Node* child, int drawOrder) {
    _container->addChild(child, drawOrder);
}
void ScrollView::addChild(Node* child, int drawOrder, int tag) {
    _container->addChild(child, drawOrder, tag);
}
void ScrollView::addChild(Node* child, int drawOrder, const std::string& name) {
    _container->addChild(child, drawOrder, name);
}
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child == _container) {
        return; // the view always has its container
    }
    // Children handed to addChild live in the container; anything else is left to the base class.
    if (child && child->getParent() == _container) {
        _container->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}
void ScrollView::clearChildren(bool cleanup) {
    _container->clearChildren(cleanup);
}
Node* ScrollView::getChildByName(const std::string& name) const {
    return _container->getChildByName(name);
}
Node* ScrollView::getChildByTag(int tag) const {
    return _container->getChildByTag(tag);
}

// ---- Touch ----------------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    stopScrolling();
    _dragging = true;
    _touchMoved = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    if (!_dragging) {
        return;
    }
    // Both points are converted, so the delta is in the view's own units even when the view is
    // scaled. A purely sideways move in a vertical view becomes zero: it neither scrolls nor ends
    // the tap.
    Vec2 delta = toLocal(touch->getLocation()) - toLocal(touch->getPreviousLocation());
    delta = {canMoveX() ? delta.x : 0.0f, canMoveY() ? delta.y : 0.0f};
    if (delta == Vec2{}) {
        return;
    }
    // Finger jitter under the tap tolerance still scrolls, but the touch stays a tap.
    if ((touch->getLocation() - touch->getStartLocation()).length() > kTapTolerance) {
        _touchMoved = true;
    }
    Vec2 offset = getContentOffset();
    // Judged before the move, per axis. With a range of -200 to 0, an offset of 10 and a delta of
    // 8 give 14, while a move that starts inside the range crosses the end at full speed.
    const Vec2 inRange = clampedOffset(offset);
    // Beyond the ends the content follows the finger at half speed.
    if (_bounce) {
        if (offset.x != inRange.x) {
            delta.x *= 0.5f;
        }
        if (offset.y != inRange.y) {
            delta.y *= 0.5f;
        }
        offset += delta;
    } else {
        offset = clampedOffset(offset + delta);
    }
    _velocity = delta * 60.0f; // one move per frame
    _container->setPosition(offset);
    onScrolled();
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    releaseTouch();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    releaseTouch();
}

void ScrollView::releaseTouch() {
    if (!_dragging) {
        return;
    }
    _dragging = false;
    // A tap may have left a small velocity from jitter; it must not start a glide. The spring can
    // still start if the content lies out of range.
    if (!_touchMoved) {
        _velocity = Vec2{};
    }
    if (_velocity != Vec2{} || clampedOffset(getContentOffset()) != getContentOffset()) {
        schedule([this](float dt) { glide(dt); }, 0.0f, kGlideKey);
    }
}

void ScrollView::glide(float dt) {
    Vec2 offset = getContentOffset();
    const Vec2 inRange = clampedOffset(offset);
    if (inRange != offset) {
        if (!_bounce) {
            offset = inRange;
            _velocity = Vec2{};
        } else {
            _velocity = Vec2{};
            // A 20-unit overshoot at 1/60 s moves by 20 * 0.2 = 4, leaving 16. The cap keeps
            // frames longer than 1/12 s from jumping past the end, and the snap below finishes an
            // approach that would otherwise only get closer.
            offset += (inRange - offset) * std::min(1.0f, kSpringRate * dt);
            if ((inRange - offset).length() < 0.5f) {
                offset = inRange;
            }
        }
    } else {
        offset += _velocity * dt;
        // The power makes the decay independent of frame rate: 240 falls to 24 after one second.
        // With bounce on, the glide may cross an end, and the next step springs it back.
        _velocity *= std::pow(kGlideDecayPerSecond, dt);
        if (!_bounce) {
            offset = clampedOffset(offset);
        }
    }
    _container->setPosition(offset);
    onScrolled();
    // Both conditions are needed: the spring runs at zero velocity and must continue until the
    // offset is back in range.
    if (_velocity.length() < kStopSpeed && clampedOffset(offset) == offset) {
        _velocity = Vec2{};
        unschedule(kGlideKey);
    }
}

} // namespace eng::ui
