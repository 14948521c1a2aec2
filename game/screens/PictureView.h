// Helpers of the finish and photo screens for showing a read-back picture of the hand: a clipping
// frame inside a picture frame, and a sprite made from an image.
#pragma once

#include <string>

namespace eng {
class Image;
class Node;
class Sprite;
namespace ui {
class ScrollView;
}
} // namespace eng

// A clipping view (a scroll view that takes no touches) of 0.96 of the frame's size, centred in the
// frame at z-order -1 and named; a child of the frame.
eng::ui::ScrollView* addClippingView(eng::Node* frame, const std::string& name);

// A new auto-released sprite showing the image through a texture of its own (not cached); nullptr for
// no image. The image is not kept.
eng::Sprite* createSpriteFromImage(eng::Image* image);

// Gives the sprite a new texture from the image (textures made from images are not restored by the
// engine after a lost context). Nothing when either is null.
void refreshSpriteFromImage(eng::Sprite* sprite, eng::Image* image);
