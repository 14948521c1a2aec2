/*
 * Cuts a picture into a three by three grid and works out where each cell lands in a target box.
 * The cap rectangle is first made valid, then each axis is split into bands separately, and the
 * two sets of bands are crossed to give the patches. Nothing is kept between calls, so equal input
 * gives equal patches.
 */
#include "engine/ui/NineSliceGeometry.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {
// Edges of the three bands of one axis: picture edges and stretched destination edges.
struct Bands {
    std::array<float, 4> source;
    std::array<float, 4> destination;
};

// With a 30 pixel picture and caps of 10 and 10, a target of 100 gives edges 0, 10, 90, 100. A
// target of 10 halves both caps, giving 0, 5, 5, 10. The std::max keeps the third edge from
// falling before the second through rounding.
Bands bands(float pictureLength, float capStart, float capEnd, float targetLength) {
    const float start = capStart;
    const float end = pictureLength - capEnd;
    Bands b{{0.0f, start, end, pictureLength}, {}};
    float outerStart = capStart;
    float outerEnd = capEnd;
    const float caps = outerStart + outerEnd;
    if (caps > targetLength && caps > 0.0f) {
        const float shrink = targetLength / caps;
        outerStart *= shrink;
        outerEnd *= shrink;
    }
    b.destination = {0.0f, outerStart, std::max(outerStart, targetLength - outerEnd), targetLength};
    return b;
}
} // namespace

Rect effectiveCapInsets(const Size& pictureSize, const Rect& capInsets) {
    // An empty rectangle with a non-zero origin does not count as the default; it goes on to the
    // clamping below.
    if (capInsets.size.width <= 0.0f && capInsets.size.height <= 0.0f && capInsets.origin == Vec2{}) {
        return {pictureSize.width / 3.0f, pictureSize.height / 3.0f, pictureSize.width / 3.0f,
                pictureSize.height / 3.0f};
    }
    // The origin is clamped first, so the space left for the size cannot be negative. In a 30 wide
    // picture, x 10 and width 50 become x 10 and width 20, leaving no right cap.
    const float x = std::clamp(capInsets.origin.x, 0.0f, pictureSize.width);
    const float y = std::clamp(capInsets.origin.y, 0.0f, pictureSize.height);
    const float w = std::clamp(capInsets.size.width, 0.0f, pictureSize.width - x);
    const float h = std::clamp(capInsets.size.height, 0.0f, pictureSize.height - y);
    return {x, y, w, h};
}

std::vector<NineSlicePatch> nineSlicePatches(const Size& pictureSize, const Rect& capInsets,
                                             const Size& preferredSize) {
    std::vector<NineSlicePatch> patches;
    if (pictureSize.width <= 0.0f || pictureSize.height <= 0.0f || preferredSize.width <= 0.0f ||
        preferredSize.height <= 0.0f) {
        return patches;
    }
    const Rect centre = effectiveCapInsets(pictureSize, capInsets);
    const Bands columns =
        bands(pictureSize.width, centre.getMinX(), pictureSize.width - centre.getMaxX(), preferredSize.width);
    // Rows run top-down in the picture and bottom-up on screen.
    const Bands rows = bands(pictureSize.height, centre.getMinY(), pictureSize.height - centre.getMaxY(),
                             preferredSize.height);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float srcW = columns.source[col + 1] - columns.source[col];
            const float srcH = rows.source[row + 1] - rows.source[row];
            const float dstW = columns.destination[col + 1] - columns.destination[col];
            const float dstH = rows.destination[row + 1] - rows.destination[row];
            if (srcW <= 0.0f || srcH <= 0.0f || dstW <= 0.0f || dstH <= 0.0f) {
                continue;
            }
            NineSlicePatch patch;
            patch.source = {columns.source[col], rows.source[row], srcW, srcH};
            // Flips the rows: with a preferred height of 100 and a top cap of 10, row 0 gets y =
            // 100 - 10 = 90.
            patch.destination = {columns.destination[col], preferredSize.height - rows.destination[row + 1],
                                 dstW, dstH};
            patches.push_back(patch);
        }
    }
    return patches;
}

} // namespace eng
