#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace eng {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace eng
