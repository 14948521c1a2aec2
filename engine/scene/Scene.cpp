#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace eng
