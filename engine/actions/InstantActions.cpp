#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

// ---- Visibility ---------------------------------------------------------------------------------

Show* Show::create() {
    return makeAutoreleased<Show>();
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return makeAutoreleased<ToggleVisibility>();
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}
void ToggleVisibility::update(float) {
    if (_target) {
        _target->setVisible(!_target->isVisible());
    }
}

// ---- Place --------------------------------------------------------------------------------------

Place* Place::create(const Vec2& position) {
    return makeAutoreleased<Place>(position);
}
bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}
Place* Place::clone() const {
    return create(_position);
}
void Place::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

// ---- RemoveSelf ---------------------------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return makeAutoreleased<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
void RemoveSelf::update(float) {
    // The action manager keeps the node alive until this step returns.
    if (_target) {
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

// ---- CallFunc -----------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
    return makeAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    if (function) {
        _function = [call = std::move(function)](Node*) {
            call();
        };
    }
    return true;
}

CallFunc* CallFunc::clone() const {
    CallFunc* copy = makeAutoreleased<CallFunc>(std::function<void()>());
    copy->_function = _function;
    return copy;
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    execute(_target);
}

void CallFunc::execute() {
    execute(_target);
}

void CallFunc::execute(Node* sender) {
    if (!_function) {
        return;
    }
    // The function may drop the last reference to this action (a stored callback releasing itself).
    RefPtr<CallFunc> keepAlive(this);
    _function(sender);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return makeAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    _function = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const {
    return create(_function);
}

} // namespace eng
