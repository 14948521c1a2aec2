// Nine-slice sprites of the toolkit.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
namespace ui {
class NineSliceSprite;
}
} // namespace eng

// From the cached frame of that name, else the picture file (an empty nine-slice when neither loads).
// When both components of size are above 0 they become its preferred size.
eng::ui::NineSliceSprite* kzu_CreateScale9Sprite(const std::string& name, const eng::Size& size);
