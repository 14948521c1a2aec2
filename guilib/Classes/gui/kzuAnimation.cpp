/*
 * Turns frame names into animations and wraps them in a new play action per call. The forms taking
 * a prefix ask the shared animation library first and build only when it has no entry; the form
 * taking a list builds each time. Because a cached animation is returned as it was built, the
 * timing and frame range given by later calls under the same key have no effect.
 */
#include "guilib/Classes/gui/kzuAnimation.h"

#include "guilib/Classes/gui/kzuSprites.h"

#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationLibrary.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/PlayFrames.h"

namespace {

eng::Animation* makeAnimation(const std::vector<eng::AtlasFrame*>& frames, float delay, bool restore) {
    eng::Animation* animation = eng::Animation::createWithFrames(frames, delay);
    animation->setRestoresFirstFrame(restore);
    return animation;
}

} // namespace

eng::PlayFrames* kzu_CreateAni(const std::string& prefix, int count, float delay, bool restore) {
    return kzu_CreateAni(prefix, 0, count, delay, restore);
}

eng::PlayFrames* kzu_CreateAni(const std::string& prefix, int start, int count, float delay, bool restore) {
    eng::AnimationLibrary& cache = eng::AnimationLibrary::getInstance();
    // The key holds neither count, delay nor restore, so callers wanting a variant need another
    // prefix or start. With prefix "run", start 4 and count 3, the key is "run4" and the frames
    // are run5.png to run7.png.
    const std::string key = prefix + std::to_string(start);
    eng::Animation* animation = cache.getAnimation(key);
    if (animation == nullptr) {
        std::vector<eng::AtlasFrame*> frames;
        for (int n = start + 1; n <= start + count; ++n) {
            frames.push_back(kzu_GetSpriteFrame(prefix + std::to_string(n) + ".png"));
        }
        animation = makeAnimation(frames, delay, restore);
        cache.addAnimation(animation, key);
    }
    return eng::PlayFrames::create(animation);
}

eng::PlayFrames* kzu_CreateAni(const std::vector<std::string>& names, float delay, bool) {
    std::vector<eng::AtlasFrame*> frames;
    for (const std::string& name : names) {
        frames.push_back(kzu_GetSpriteFrame(name));
    }
    return eng::PlayFrames::create(makeAnimation(frames, delay, false));
}

eng::PlayFrames* kzu_CreateAniFromPlist(const std::string& sheet, const std::string& texture,
                                        const std::string& prefix, float delay) {
    // The upper bound is exclusive, so this takes at most the frames 1 to 999.
    return kzu_CreateAniFromPlist(sheet, texture, prefix, 1, 1000, delay);
}

eng::PlayFrames* kzu_CreateAniFromPlist(const std::string& sheet, const std::string& texture,
                                        const std::string& prefix, int from, int to, float delay) {
    eng::AnimationLibrary& cache = eng::AnimationLibrary::getInstance();
    // The key is the bare prefix, without from: a call for another range under the same prefix
    // gets the range cached first.
    eng::Animation* animation = cache.getAnimation(prefix);
    if (animation == nullptr) {
        eng::FrameAtlas& frameCache = eng::FrameAtlas::getInstance();
        // The sheet must be loaded before the loop, which looks its frames up in this cache. When
        // the animation is already cached, sheet and texture go unused.
        frameCache.addSheet(sheet, texture);
        std::vector<eng::AtlasFrame*> frames;
        for (int n = from; n < to; ++n) {
            // A missing frame is the ordinary end of the sequence. With frames 1, 2 and 4 present
            // and from = 1, only 1 and 2 are taken.
            eng::AtlasFrame* frame = frameCache.findFrameQuietly(prefix + std::to_string(n) + ".png");
            if (frame == nullptr) {
                break;
            }
            frames.push_back(frame);
        }
        animation = makeAnimation(frames, delay, false);
        cache.addAnimation(animation, prefix);
    }
    return eng::PlayFrames::create(animation);
}
