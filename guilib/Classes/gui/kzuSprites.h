// Sprite helpers of the toolkit. Frame names and file names are interchangeable here: each function asks
// the sprite-frame cache for the exact name first, then tries a picture file ("#" is not special).
#pragma once

#include <string>

namespace eng {
class Node;
class Sprite;
class AtlasFrame;
} // namespace eng

// The cached frame, else the frame of a sprite made from the file (or of an empty sprite when the file
// cannot be loaded, or for an empty name). Never null.
eng::AtlasFrame* kzu_GetSpriteFrame(const std::string& name);
// A sprite from the cached frame or the file, named after the name. A failed load gives an empty sprite
// with an empty name (callers test the name). Never null.
eng::Sprite* kzu_CreateSprite(const std::string& name);
// The picture and its mirror image side by side (horizontal) or one above the other, wrapped in an empty
// sprite of twice the picture's width (or height).
eng::Sprite* kzu_CreateFlipSprite(const std::string& name, bool horizontal);
// The frame of one empty sprite kept for the process.
eng::AtlasFrame* kzu_EmptySpriteFrame();
// With alsoFrame, drops the frame of that name from the frame cache; then the texture of that name.
void kzu_RemoveTexture(const std::string& name, bool alsoFrame);
