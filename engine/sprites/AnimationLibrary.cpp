/*
 * Shares animations by name through one instance, created on first use and deleted by a Stage
 * shutdown hook. Adding stores a reference; looking up lends the stored pointer without passing on
 * a reference.
 */
#include "engine/sprites/AnimationLibrary.h"

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"

namespace eng {

namespace {
AnimationLibrary* g_animationCache = nullptr;
} // namespace

AnimationLibrary& AnimationLibrary::getInstance() {
    if (g_animationCache == nullptr) {
        g_animationCache = new AnimationLibrary();
        Stage::getInstance().addShutdownHook([] { AnimationLibrary::destroyInstance(); });
    }
    return *g_animationCache;
}

void AnimationLibrary::destroyInstance() {
    delete g_animationCache;
    g_animationCache = nullptr;
}

// A null animation is ignored and leaves an existing entry of that name in place.
void AnimationLibrary::addAnimation(Animation* animation, const std::string& name) {
    if (animation != nullptr) {
        _animations[name] = animation;
    }
}

Animation* AnimationLibrary::getAnimation(const std::string& name) {
    const auto it = _animations.find(name);
    if (it != _animations.end()) {
        return it->second.get();
    }
    if (_reportedMissing.insert(name).second) {
        log("animation cache: no animation named \"%s\"", name.c_str());
    }
    return nullptr;
}

// Drops the library's reference; an unknown name does nothing.
void AnimationLibrary::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

} // namespace eng
