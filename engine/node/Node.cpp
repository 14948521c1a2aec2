/*
 * Implements the scene tree: reference-counted children, their draw order, transforms, inherited
 * colour and opacity, and the enter and exit life cycle. A parent holds one reference to each
 * child, while the child's _parent is a plain pointer cleared on removal. Drawn colour and opacity
 * are pushed down when something changes, whereas transforms are worked out on each request.
 * Timers, actions and listeners live in outside services keyed by the node's address, so the
 * destructor has to withdraw them. Entering a running parent resumes them and leaving pauses them.
 */
#include "engine/node/Node.h"

#include "engine/node/NodeServices.h"
#include "engine/render/Renderer.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {
// One counter serves all nodes and is never reset, so a later number means a later arrival
// whichever parent is involved.
uint64_t nextArrivalOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

// 255 is neutral and fractions are cut off: 128 with 128 gives 16384 / 255 = 64. The product is
// computed as int, so it does not overflow the byte.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

Rgb multiplyColor(const Rgb& a, const Rgb& b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    return makeReleasedAtFrameEnd<Node>();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // From here on removeChild() and clearChildren() return at once, so calls made back into this
    // node during teardown leave its list alone.
    _destroying = true;
    const NodeServices services = nodeServices();
    // The services know this node by its address, and scheduled callbacks may hold it as a plain
    // pointer; nothing may fire for it once it is gone.
    services.actions.stopAllActionsOf(this);
    services.scheduler.cancelAllFor(this);
    services.listeners.removeListenersOf(this, false);
    // Children lose their parent link before any is released, so a child's destructor that removes a
    // sibling (or itself) from this dying node finds nothing to do.
    std::vector<Node*> children;
    children.swap(_children);
    for (Node* child : children) {
        child->_parent = nullptr;
    }
    for (Node* child : children) {
        // Gives up only this node's reference; a child retained elsewhere lives on without a
        // parent.
        child->release();
    }
}

Scheduler& Node::scheduler() const {
    return nodeServices().scheduler;
}
NodeActions& Node::actions() const {
    return nodeServices().actions;
}
NodeListeners& Node::listeners() const {
    return nodeServices().listeners;
}

// ---- Tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the order the child already has. A null child is passed on to the overload that
    // asserts and returns.
    addChild(child, child ? child->_drawOrder : 0);
}

void Node::addChild(Node* child, int drawOrder) {
    assert(child != nullptr && "addChild(nullptr)");
    if (child == nullptr) {
        return;
    }
    insertChild(child, drawOrder);
}

void Node::addChild(Node* child, int drawOrder, int tag) {
    if (child) {
        child->setTag(tag);
    }
    addChild(child, drawOrder);
}

void Node::addChild(Node* child, int drawOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, drawOrder);
}

// The child must have no parent yet: moving a node means detaching it first. Where asserts are
// compiled out, a child with a parent, or the node itself, is ignored and nothing changes.
void Node::insertChild(Node* child, int drawOrder) {
    assert(child->_parent == nullptr && "child already has a parent");
    assert(child != this);
    if (child->_parent != nullptr || child == this) {
        return;
    }
    child->retain();
    child->_parent = this;
    child->_drawOrder = drawOrder;
    child->_arrivalOrder = nextArrivalOrder();
    _children.push_back(child);
    _childrenNeedSort = true;
    // Colour and opacity are settled before onEnter(), so the child's hook sees its final drawn
    // values. A parent that does not pass them on hands down the neutral 255 and white.
    child->propagateOpacity(_opacityInherited ? _drawnOpacity : 255);
    child->propagateColor(_colorInherited ? _drawnColor : Rgb::white());
    // A child of a node that is not running waits; the parent's own onEnter() will reach it.
    if (_running) {
        child->onEnter();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || _destroying) {
        return;
    }
    // Only direct children are found; for any other node the call does nothing.
    const auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit and cleanup hooks.
    RefPtr<Node> keep(child);
    // Taken out of the list before the hooks run, so a hook that detaches the child again finds
    // nothing to remove. Its _parent stays set until both hooks are done. The index must be the
    // child's current position.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    if (child->_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // With no match the lookup gives null, which removeChild() ignores. With several matches only
    // one child is removed.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::detach(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::clearChildren(bool cleanup) {
    if (_destroying) {
        return;
    }
    std::vector<Node*> children;
    // The hooks below see an empty list: a child they add goes into the new list and survives this
    // call. The references held by the old list keep the removed children alive until the second
    // loop.
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) {
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->_parent = nullptr;
    }
    for (Node* child : children) {
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // With duplicate names the sort makes the lowest draw order win, then the earliest arrival.
    // getChildByTag() instead searches the list in whatever order it is in at the time.
    sortAllChildren();
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // The caller gets the live list, not a copy, so adding or removing children while walking it
    // invalidates the iterators.
    sortAllChildren();
    return _children;
}

void Node::sortAllChildren() const {
    if (!_childrenNeedSort) {
        return;
    }
    // Children with (draw order, arrival) of (0, 5), (-1, 6) and (0, 4) end up as (-1, 6), (0, 4),
    // (0, 5). Sorting waits until the order is needed, so adding many children costs one sort.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_drawOrder != b->_drawOrder) {
            return a->_drawOrder < b->_drawOrder;
        }
        return a->_arrivalOrder < b->_arrivalOrder;
    });
    _childrenNeedSort = false;
}

void Node::reorderChild(Node* child, int drawOrder) {
    if (child == nullptr || child->_parent != this) {
        return;
    }
    child->_drawOrder = drawOrder;
    // The fresh number puts the child behind its siblings of equal draw order, even when the draw
    // order passed in is the one it had.
    child->_arrivalOrder = nextArrivalOrder();
    _childrenNeedSort = true;
}

void Node::setDrawOrder(int drawOrder) {
    // Goes through the parent because the parent's list then needs sorting; without a parent the
    // value is just stored for a later addChild().
    if (_parent) {
        _parent->reorderChild(this, drawOrder);
    } else {
        _drawOrder = drawOrder;
    }
}

// ---- Transform ----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}

Vec2 Node::getAnchorInContent() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    // The hook runs only on a real change, so setting the same size again triggers no new layout.
    if (size != _contentSize) {
        _contentSize = size;
        onContentSizeChanged();
    }
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
}

// The rightmost factor applies first: shift by the anchor, scale, rotate, then move to the
// position. With position (100, 50), size 40 x 20, anchor (0.5, 0.5) and scale 2, the corner (40,
// 20) becomes (20, 10), then (40, 20), then (140, 70). The anchor itself always lands on the
// position. Steps that would change nothing are skipped.
Transform2D Node::getLocalToParent() const {
    const Vec2 anchor = getAnchorInContent();
    Transform2D t = Transform2D::translation(_position.x, _position.y);
    if (_rotation != 0.0f) {
        t = t * Transform2D::rotationClockwise(_rotation);
    }
    if (_scaleX != 1.0f || _scaleY != 1.0f) {
        t = t * Transform2D::scaling(_scaleX, _scaleY);
    }
    if (anchor.x != 0.0f || anchor.y != 0.0f) {
        t = t * Transform2D::translation(-anchor.x, -anchor.y);
    }
    return t;
}

// Each ancestor's transform is put in front, up to the root. Nothing is cached, so the cost grows
// with the depth of the node.
Transform2D Node::getLocalToWorld() const {
    Transform2D t = getLocalToParent();
    for (const Node* p = _parent; p != nullptr; p = p->_parent) {
        t = p->getLocalToParent() * t;
    }
    return t;
}

Vec2 Node::toLocal(const Vec2& worldPoint) const {
    return getWorldToLocal().apply(worldPoint);
}

Vec2 Node::toWorld(const Vec2& nodePoint) const {
    return getLocalToWorld().apply(nodePoint);
}

Rect Node::getBoundsInParent() const {
    // Covers this node's own content only; children that reach beyond it do not count.
    return getLocalToParent().applyToRect({0, 0, _contentSize.width, _contentSize.height});
}

// ---- Appearance ---------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    _visible = visible;
}

void Node::setColor(const Rgb& color) {
    _color = color;
    // The flag belongs to the giving side: the parent's decides whether this node is tinted, and
    // this node's own decides only what its children get.
    const bool inherit = _parent && _parent->_colorInherited;
    propagateColor(inherit ? _parent->_drawnColor : Rgb::white());
}

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    const bool inherit = _parent && _parent->_opacityInherited;
    propagateOpacity(inherit ? _parent->_drawnOpacity : 255);
}

void Node::propagateOpacity(uint8_t parentOpacity) {
    // A node at 128 under a parent drawn at 200 gets 25600 / 255 = 100. The set value _opacity is
    // left alone, so repeated passes do not fade the node further.
    _drawnOpacity = multiplyOpacity(_opacity, parentOpacity);
    if (_opacityInherited) {
        for (Node* child : _children) {
            child->propagateOpacity(_drawnOpacity);
        }
    }
}

void Node::propagateColor(const Rgb& parentColor) {
    _drawnColor = multiplyColor(_color, parentColor);
    if (_colorInherited) {
        for (Node* child : _children) {
            child->propagateColor(_drawnColor);
        }
    }
}

void Node::setOpacityInherited(bool enabled) {
    _opacityInherited = enabled;
    // Switching off recomputes the children as if they had a neutral parent; this node's own drawn
    // opacity does not change.
    for (Node* child : _children) {
        child->propagateOpacity(enabled ? _drawnOpacity : 255);
    }
}

void Node::setColorInherited(bool enabled) {
    _colorInherited = enabled;
    for (Node* child : _children) {
        child->propagateColor(enabled ? _drawnColor : Rgb::white());
    }
}

// ---- Life cycle ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk: a sibling added by a child's onEnter() is missing from the copy, but
    // insertChild() enters it at once because this node already counts as running.
    _running = true;
    // Children may add or remove siblings in their own onEnter; walk a retained copy.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children) {
        // Skips children that an earlier sibling's hook removed or that have entered by another
        // way, so none enters twice.
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
    // Comes last, so this node's timers, actions and listeners resume after its children have
    // entered.
    resume();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added during the walk is not entered into a
    // node that is leaving.
    _running = false;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // Stops actions and timers for the whole subtree, child by child. Listeners are not removed
    // here; the destructor does that.
    stopAllActions();
    stopAllTimers();
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const auto& child : children) {
        child->cleanup();
    }
}

void Node::pause() {
    // Leaves _running untouched, so a node can be paused while on stage. A pause made by hand
    // before entry does not last, since onEnter() ends with resume().
    scheduler().pauseAllOf(this);
    actions().pauseAllOf(this);
    listeners().pauseListenersOf(this, false);
}

void Node::resume() {
    scheduler().resumeAllOf(this);
    actions().resumeAllOf(this);
    listeners().resumeListenersOf(this, false);
}

// ---- Actions ------------------------------------------------------------------------------------

Action* Node::startAction(Action* action) {
    assert(action != nullptr);
    if (action) {
        // The last argument is true while the node has not entered, so the service can hold the
        // action until onEnter() calls resume(). The scheduling methods pass the same flag.
        actions().addAction(action, this, !_running);
    }
    return action;
}

void Node::stopAllActions() {
    actions().stopAllActionsOf(this);
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions().removeAllActionsByTag(tag, this);
}
Action* Node::findActionByTag(int tag) const {
    return actions().findActionByTag(tag, this);
}
std::size_t Node::getRunningActionCount() const {
    return actions().countActionsOf(this);
}

// ---- Scheduling ---------------------------------------------------------------------------------

void Node::startUpdates() {
    // The lambda keeps a plain pointer and does not retain the node; the destructor's
    // cancelAllFor() is what keeps it from outliving the node.
    scheduler().startUpdates([this](float dt) { update(dt); }, this, 0, !_running);
}

void Node::stopUpdates() {
    scheduler().stopUpdates(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatEndless, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !_running);
}

void Node::runOnceAfter(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat of 0 asks for no runs beyond the first, so only the delay matters and the interval
    // is 0.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::stopAllTimers() {
    scheduler().cancelAllFor(this);
}

// ---- Drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform2D& parentTransform) {
    // Returning here hides the whole subtree, whatever the children's own flags say.
    if (!_visible) {
        return;
    }
    sortAllChildren();
    const Transform2D transform = parentTransform * getLocalToParent();
    std::size_t i = 0;
    // Relies on the sort above. Children with a negative order are drawn beneath this node and the
    // rest over it: with orders -1, 0 and 3, the first comes before draw() and the other two
    // after.
    for (; i < _children.size() && _children[i]->_drawOrder < 0; ++i) {
        _children[i]->visit(renderer, transform);
    }
    // The bracket surrounds only this node's own draw(), not its children, which open their own.
    // The returned value must go back to endDrawing().
    const Node* outer = renderer.beginDrawing(this);
    draw(renderer, transform);
    renderer.endDrawing(outer);
    for (; i < _children.size(); ++i) {
        _children[i]->visit(renderer, transform);
    }
}

void Node::draw(Renderer&, const Transform2D&) {}

} // namespace eng
