/*
 * Each scene takes its layout size from the stage during init, and a later change of that size
 * resizes its content too.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"

namespace eng {

Scene* Scene::create() {
    return makeReleasedAtFrameEnd<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setLayoutSize(Stage::getInstance().takeSizeForNewScene());
    return true;
}

void Scene::setLayoutSize(const Size& size) {
    _layoutSize = size;
    setContentSize(size);
}

} // namespace eng
