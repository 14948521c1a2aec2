// Frame animations of the toolkit, built from numbered frames and cached in the engine's animation
// cache. Each returns a new auto-released animate action.
#pragma once

#include <string>
#include <vector>

namespace eng {
class PlayFrames;
}

// kzu_CreateAni(prefix, 0, count, delay, restore).
eng::PlayFrames* kzu_CreateAni(const std::string& prefix, int count, float delay, bool restore);
// The animation cached under prefix + start; when absent it is built from the frames prefix + n + ".png"
// for n = start + 1 .. start + count (through kzu_GetSpriteFrame), delay seconds each, and cached.
// restore puts the sprite's previous frame back at the end.
eng::PlayFrames* kzu_CreateAni(const std::string& prefix, int start, int count, float delay, bool restore);
// The listed frames, delay seconds each, no restore, not cached. The flag has no effect.
eng::PlayFrames* kzu_CreateAni(const std::vector<std::string>& names, float delay, bool flag);
// kzu_CreateAniFromPlist(sheet, texture, prefix, 1, 1000, delay).
eng::PlayFrames* kzu_CreateAniFromPlist(const std::string& sheet, const std::string& texture,
                                        const std::string& prefix, float delay);
// The animation cached under prefix; when absent the sheet is loaded and the frames prefix + n + ".png"
// for n = from, from + 1, ... below to are taken up to the first missing one, then cached.
eng::PlayFrames* kzu_CreateAniFromPlist(const std::string& sheet, const std::string& texture,
                                        const std::string& prefix, int from, int to, float delay);
