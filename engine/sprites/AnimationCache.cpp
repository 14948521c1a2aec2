/*
 * Keeps animations by name in a single instance, created on first use and deleted by a Director
 * shutdown hook. Null animations are not stored, and a failed lookup gives null.
 */
#include "engine/sprites/AnimationCache.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
AnimationCache* g_animationCache = nullptr;
} // namespace

AnimationCache& AnimationCache::getInstance() {
    if (g_animationCache == nullptr) {
        g_animationCache = new AnimationCache();
        // Registered together with each new instance, so one created after destroyInstance gets
        // its own hook.
        Director::getInstance().addShutdownHook([] { AnimationCache::destroyInstance(); });
    }
    return *g_animationCache;
}

void AnimationCache::destroyInstance() {
    delete g_animationCache;
    g_animationCache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation != nullptr) {
        _animations[name] = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) {
    const auto it = _animations.find(name);
    if (it != _animations.end()) {
        return it->second.get();
    }
    // insert reports true only for a name not seen before, which limits the log to one line per
    // name.
    if (_reportedMissing.insert(name).second) {
        log("animation cache: no animation named \"%s\"", name.c_str());
    }
    return nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

} // namespace eng
