// Nine-slice layout: how a picture with cap insets is cut into up to nine patches and stretched to a
// preferred size. Corners keep their size, edges stretch along one axis, the centre along both.
#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace eng {

struct NineSlicePatch {
    Rect destination; // node space, y up, (0, 0) the bottom-left of the preferred size
    Rect source;      // picture pixels, y down, (0, 0) the top-left of the picture
};

// The centre rectangle, in picture pixels (y down), clamped into the picture. An empty (zero-size)
// rectangle means "the middle third" in both directions.
Rect effectiveCapInsets(const Size& pictureSize, const Rect& capInsets);

// Patches of zero area are left out. When the preferred size is smaller than the two caps of an axis,
// the caps shrink in proportion and the middle vanishes.
std::vector<NineSlicePatch> nineSlicePatches(const Size& pictureSize, const Rect& capInsets,
                                             const Size& preferredSize);

} // namespace eng
