#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"

namespace eng {

Scene* Scene::create() {
    return makePooled<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Stage::getInstance().getScreenSize());
    return true;
}

} // namespace eng
