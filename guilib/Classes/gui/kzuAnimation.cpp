#include "guilib/Classes/gui/kzuAnimation.h"

#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/sprites/Animate.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

eng::Animation* makeAnimation(const std::vector<eng::SpriteFrame*>& frames, float delay, bool restore) {
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, delay);
    animation->setRestoreOriginalFrame(restore);
    return animation;
}

} // namespace

eng::Animate* kzu_CreateAni(const std::string& prefix, int count, float delay, bool restore) {
    return kzu_CreateAni(prefix, 0, count, delay, restore);
}

eng::Animate* kzu_CreateAni(const std::string& prefix, int start, int count, float delay, bool restore) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    const std::string key = prefix + std::to_string(start);
    eng::Animation* animation = cache.getAnimation(key);
    if (animation == nullptr) {
        std::vector<eng::SpriteFrame*> frames;
        for (int n = start + 1; n <= start + count; ++n) {
            frames.push_back(kzu_GetSpriteFrame(prefix + std::to_string(n) + ".png"));
        }
        animation = makeAnimation(frames, delay, restore);
        cache.addAnimation(animation, key);
    }
    return eng::Animate::create(animation);
}

eng::Animate* kzu_CreateAni(const std::vector<std::string>& names, float delay, bool) {
    std::vector<eng::SpriteFrame*> frames;
    for (const std::string& name : names) {
        frames.push_back(kzu_GetSpriteFrame(name));
    }
    return eng::Animate::create(makeAnimation(frames, delay, false));
}

eng::Animate* kzu_CreateAniFromPlist(const std::string& sheet, const std::string& texture,
                                     const std::string& prefix, float delay) {
    return kzu_CreateAniFromPlist(sheet, texture, prefix, 1, 1000, delay);
}

eng::Animate* kzu_CreateAniFromPlist(const std::string& sheet, const std::string& texture,
                                     const std::string& prefix, int from, int to, float delay) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    eng::Animation* animation = cache.getAnimation(prefix);
    if (animation == nullptr) {
        eng::SpriteFrameCache& frameCache = eng::SpriteFrameCache::getInstance();
        frameCache.addSpriteFramesWithFile(sheet, texture);
        std::vector<eng::SpriteFrame*> frames;
        for (int n = from; n < to; ++n) {
            eng::SpriteFrame* frame = frameCache.findSpriteFrame(prefix + std::to_string(n) + ".png");
            if (frame == nullptr) {
                break;
            }
            frames.push_back(frame);
        }
        animation = makeAnimation(frames, delay, false);
        cache.addAnimation(animation, prefix);
    }
    return eng::Animate::create(animation);
}
