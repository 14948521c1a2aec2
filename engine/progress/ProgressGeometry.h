// Shapes of a progress timer's visible part, in coordinates normalised to the picture's box:
// (0, 0) bottom-left, (1, 1) top-right.
#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace eng {

// Bar: on each axis the visible length is 1 - rate + rate * p / 100 (so rate 1 follows the percentage
// and rate 0 keeps the full length), centred on the midpoint and then shifted back inside [0, 1].
// Midpoint (0, y) with rate (1, 0) fills from the left; (1, y) from the right; (x, 0) with rate (0, 1)
// from the bottom.
Rect progressBarRect(float percentage, const Vec2& midpoint, const Vec2& barChangeRate);

// Radial: the swept sector as a polygon around the midpoint, starting at twelve o'clock and turning
// clockwise (counter-clockwise when reversed). Empty at 0 %; the whole box at 100 %. First vertex is
// the midpoint; the rest run along the box's edge.
std::vector<Vec2> progressRadialPolygon(float percentage, const Vec2& midpoint, bool reverse);

// The part of a convex polygon inside an axis-aligned rectangle (Sutherland-Hodgman).
std::vector<Vec2> clipConvexPolygon(const std::vector<Vec2>& polygon, const Rect& rect);

} // namespace eng
