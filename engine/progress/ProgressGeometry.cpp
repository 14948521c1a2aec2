/*
 * Works out which part of a unit box a bar or a radial sweep covers, and clips polygons to a
 * rectangle. The bar solves each axis on its own with barSpan. The radial shape walks around the
 * box edge: it casts a ray for the start and the end of the sweep and puts in the corners passed
 * between them, ordered by angle. The functions share no state and clamp the percentage and
 * midpoint themselves, so callers may pass raw values.
 */
#include "engine/progress/ProgressGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Visible [min, max] on one axis.
void barSpan(float fraction, float midpoint, float rate, float& min, float& max) {
    const float length = std::clamp(1.0f - rate + rate * fraction, 0.0f, 1.0f);
    min = midpoint - length * 0.5f;
    max = midpoint + length * 0.5f;
    if (min < 0.0f) {
        max -= min;
        min = 0.0f;
    }
    if (max > 1.0f) {
        min -= max - 1.0f;
        max = 1.0f;
    }
    min = std::max(min, 0.0f);
}

// Where the ray from centre at a clockwise angle from straight up leaves the unit box.
Vec2 boxEdgePoint(const Vec2& centre, float clockwiseRadians) {
    const Vec2 direction{std::sin(clockwiseRadians), std::cos(clockwiseRadians)};
    // The ray meets one vertical and one horizontal side, and the nearer hit is where it leaves
    // the box. From (0.5, 0.5) at 90 degrees the direction is (1, 0), so t is 0.5 and the point is
    // (1, 0.5).
    float t = 1e9f;
    // A component this close to zero is skipped, as dividing by it would be meaningless; the other
    // axis then decides t.
    if (direction.x > 1e-7f) {
        t = std::min(t, (1.0f - centre.x) / direction.x);
    } else if (direction.x < -1e-7f) {
        t = std::min(t, -centre.x / direction.x);
    }
    if (direction.y > 1e-7f) {
        t = std::min(t, (1.0f - centre.y) / direction.y);
    } else if (direction.y < -1e-7f) {
        t = std::min(t, -centre.y / direction.y);
    }
    t = std::max(t, 0.0f);
    const Vec2 p = centre + direction * t;
    // Rounding can put the point slightly outside, so it is clamped back onto the box.
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// Clockwise angle from straight up of a box corner seen from the centre, in [0, 2 pi).
float clockwiseAngleOf(const Vec2& centre, const Vec2& point) {
    const Vec2 d = point - centre;
    // Passing x before y measures from straight up and makes clockwise positive. From the centre
    // of the box, corner (1, 0) gives 135 degrees, and corner (0, 1) gives -45, which becomes 315.
    float a = std::atan2(d.x, d.y);
    if (a < 0.0f) {
        a += 2.0f * kPi;
    }
    return a;
}
} // namespace

Rect progressBarRect(float percentage, const Vec2& midpoint, const Vec2& barChangeRate) {
    const float fraction = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    barSpan(fraction, std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(barChangeRate.x, 0.0f, 1.0f), minX,
            maxX);
    barSpan(fraction, std::clamp(midpoint.y, 0.0f, 1.0f), std::clamp(barChangeRate.y, 0.0f, 1.0f), minY,
            maxY);
    return {minX, minY, maxX - minX, maxY - minY};
}

std::vector<Vec2> progressRadialPolygon(float percentage, const Vec2& midpoint, bool reverse) {
    const float fraction = std::clamp(percentage, 0.0f, 100.0f) / 100.0f;
    std::vector<Vec2> polygon;
    if (fraction <= 0.0f) {
        return polygon;
    }
    const Vec2 centre{std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
    const float sweep = fraction * 2.0f * kPi;
    // Sweep angles measured in the direction of travel, so reversing mirrors the corner order.
    const auto travelled = [&](float clockwise) {
        // Reversed, corner (0, 1) at 315 degrees clockwise is met after 45 degrees of travel. A
        // corner straight up gives a full turn here, which the next line wraps to 0.
        float a = reverse ? 2.0f * kPi - clockwise : clockwise;
        return a >= 2.0f * kPi ? a - 2.0f * kPi : a;
    };
    const auto pointAt = [&](float travel) {
        return boxEdgePoint(centre, reverse ? -travel : travel);
    };

    struct Corner {
        float travel;
        Vec2 point;
    };
    std::vector<Corner> corners;
    for (const Vec2 c : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        // A corner that coincides with the midpoint has no direction from it, so it has no angle
        // to sort by.
        if (c == centre) {
            continue;
        }
        corners.push_back({travelled(clockwiseAngleOf(centre, c)), c});
    }
    // The list above is in clockwise order, which is wrong for a reversed sweep, and the outline
    // must follow the direction of travel.
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.travel < b.travel; });

    polygon.push_back(centre);
    polygon.push_back(pointAt(0.0f));
    for (const Corner& corner : corners) {
        // Both tests are strict because a corner at exactly 0 or at the sweep angle is already
        // given by the start or end point. At 50 % around the centre, (1, 1) and (1, 0) lie
        // between (0.5, 1) and (0.5, 0).
        if (corner.travel > 0.0f && corner.travel < sweep) {
            polygon.push_back(corner.point);
        }
    }
    polygon.push_back(pointAt(std::min(sweep, 2.0f * kPi)));
    return polygon;
}

std::vector<Vec2> clipConvexPolygon(const std::vector<Vec2>& polygon, const Rect& rect) {
    std::vector<Vec2> current = polygon;
    // Each edge as (inside test, intersection with the boundary).
    for (int edge = 0; edge < 4 && !current.empty(); ++edge) {
        const auto inside = [&](const Vec2& p) {
            switch (edge) {
            case 0:
                // Points exactly on the boundary count as inside, so a polygon that just fills the
                // rectangle comes through unchanged.
                return p.x >= rect.getMinX();
            case 1:
                return p.x <= rect.getMaxX();
            case 2:
                return p.y >= rect.getMinY();
            default:
                return p.y <= rect.getMaxY();
            }
        };
        // Called only when one end is inside and the other outside, so the two differ on the
        // tested axis and the divisor is not zero. For a right side at 1, going from x = 0.5 to x
        // = 1.5 gives t = 0.5.
        const auto cross = [&](const Vec2& a, const Vec2& b) {
            float t = 0.0f;
            switch (edge) {
            case 0:
                t = (rect.getMinX() - a.x) / (b.x - a.x);
                break;
            case 1:
                t = (rect.getMaxX() - a.x) / (b.x - a.x);
                break;
            case 2:
                t = (rect.getMinY() - a.y) / (b.y - a.y);
                break;
            default:
                t = (rect.getMaxY() - a.y) / (b.y - a.y);
                break;
            }
            return a + (b - a) * t;
        };
        std::vector<Vec2> next;
        for (std::size_t i = 0; i < current.size(); ++i) {
            const Vec2& a = current[i];
            const Vec2& b = current[(i + 1) % current.size()];
            const bool aIn = inside(a);
            const bool bIn = inside(b);
            if (aIn) {
                next.push_back(a);
            }
            if (aIn != bIn) {
                next.push_back(cross(a, b));
            }
        }
        current = std::move(next);
    }
    return current;
}

} // namespace eng
