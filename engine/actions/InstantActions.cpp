/*
 * Carries out one-shot changes on a node or calls a stored function, all from update, whose time
 * argument is ignored. The node actions do nothing without a target, whereas a call still runs and
 * passes the null target along. Both kinds of call keep their function in one field with a single
 * signature, so update and execute are shared between them.
 */
#include "engine/actions/InstantActions.h"

#include "engine/node/Node.h"

namespace eng {

// ---- Visibility ---------------------------------------------------------------------------------

Show* Show::create() {
    return makeReleasedAtFrameEnd<Show>();
}
Show* Show::clone() const {
    return create();
}
// The reverse is a plain Hide, whatever the visibility was before Show ran.
InstantAction* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Hide* Hide::create() {
    return makeReleasedAtFrameEnd<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
InstantAction* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

FlipVisibility* FlipVisibility::create() {
    return makeReleasedAtFrameEnd<FlipVisibility>();
}
FlipVisibility* FlipVisibility::clone() const {
    return create();
}
// A second flip undoes the first, so the action is its own reverse.
FlipVisibility* FlipVisibility::reverse() const {
    return create();
}
void FlipVisibility::update(float) {
    if (_target) {
        _target->setVisible(!_target->isVisible());
    }
}

// ---- PlaceAt --------------------------------------------------------------------------------------

PlaceAt* PlaceAt::create(const Vec2& position) {
    return makeReleasedAtFrameEnd<PlaceAt>(position);
}
bool PlaceAt::init(const Vec2& position) {
    _position = position;
    return true;
}
PlaceAt* PlaceAt::clone() const {
    return create(_position);
}
void PlaceAt::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

// ---- DetachTarget ---------------------------------------------------------------------------------

DetachTarget* DetachTarget::create(bool cleanup) {
    return makeReleasedAtFrameEnd<DetachTarget>(cleanup);
}
bool DetachTarget::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}
DetachTarget* DetachTarget::clone() const {
    return create(_cleanup);
}
void DetachTarget::update(float) {
    // The action manager keeps the node alive until this step returns.
    if (_target) {
        _target->detach(_cleanup);
    }
}

// ---- Call -----------------------------------------------------------------------------------

Call* Call::create(std::function<void()> function) {
    return makeReleasedAtFrameEnd<Call>(std::move(function));
}

bool Call::init(std::function<void()> function) {
    // An empty function is left unwrapped, so `_function` stays empty and execute returns early.
    // Wrapping it would hide the emptiness and throw std::bad_function_call when run.
    if (function) {
        _function = [call = std::move(function)](Node*) {
            call();
        };
    }
    return true;
}

Call* Call::clone() const {
    // `_function` already has the Node* form and cannot go through create again, so the copy
    // starts with an empty function and then receives the stored one.
    Call* copy = makeReleasedAtFrameEnd<Call>(std::function<void()>());
    copy->_function = _function;
    return copy;
}

// clone is virtual, so reversing a CallWithNode gives a CallWithNode.
Call* Call::reverse() const {
    return clone();
}

void Call::update(float) {
    execute(_target);
}

void Call::execute() {
    execute(_target);
}

void Call::execute(Node* sender) {
    if (!_function) {
        return;
    }
    // The function may drop the last reference to this action (a stored callback releasing itself).
    RefPtr<Call> keepAlive(this);
    _function(sender);
}

CallWithNode* CallWithNode::create(std::function<void(Node*)> function) {
    return makeReleasedAtFrameEnd<CallWithNode>(std::move(function));
}

// Stores the function unwrapped, so it receives the node itself. An empty one is accepted and
// makes the action do nothing.
bool CallWithNode::init(std::function<void(Node*)> function) {
    _function = std::move(function);
    return true;
}

CallWithNode* CallWithNode::clone() const {
    return create(_function);
}

} // namespace eng
