// AnimationLibrary: animations shared by name (for example one built once and run forever by several
// screens). Holds one reference per animation; a missing name is logged once. Destroyed with the
// Stage.
#pragma once

#include "engine/sprites/Animation.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace eng {

class AnimationLibrary {
public:
    static AnimationLibrary& getInstance();
    static void destroyInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null (logged once per name) when missing.
    Animation* getAnimation(const std::string& name);
    void removeAnimation(const std::string& name);
    std::size_t getAnimationCount() const { return _animations.size(); }

private:
    AnimationLibrary() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
    std::unordered_set<std::string> _reportedMissing;
};

} // namespace eng
