// Plane geometry in design units: points and vectors, sizes, rectangles, affine transforms.
// y points up; angles are degrees, positive turns clockwise on screen.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float degrees) {
    return degrees * kPi / 180.0f;
}
inline float radiansToDegrees(float radians) {
    return radians * 180.0f / kPi;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_)
        : x(x_)
        , y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Zero is not checked: dividing by it gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals for computed positions.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths; compare against a squared
    // limit.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1. Swapping
    // the operands flips the sign.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const {
        const float len = length();
        // A zero vector has no direction and stays zero instead of dividing by 0.
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
    // Angle of the vector in radians, counter-clockwise from +x (as atan2).
    float angle() const { return std::atan2(y, x); }
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        // The tolerance applies to each axis separately, so with 1 the points (0, 0) and (1, 1)
        // match although they are about 1.41 apart.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
};
// Lets the scalar stand on the left, as in 2.0f * v.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h)
        : width(w)
        , height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Vec2 toVec2() const { return {width, height}; }
};

// The origin is the lower-left corner, as y points up. Sizes are not checked, and the edge getters
// and tests expect them not to be negative.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h)
        : origin(x, y)
        , size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s)
        : origin(o)
        , size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    // All four edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles miss each other only when one lies wholly past the other on some axis.
        // The comparisons are strict, so touching edges count: x ranges 0..10 and 10..15
        // intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        // An empty rectangle still counts as a point: joining a default Rect with (20, 5, 5, 5)
        // gives (0, 0, 25, 10), reaching back to the origin.
        const float minX = std::min(getMinX(), r.getMinX());
        const float minY = std::min(getMinY(), r.getMinY());
        const float maxX = std::max(getMaxX(), r.getMaxX());
        const float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct Transform2D {
    // (a, b) is where the unit x vector lands and (c, d) where the unit y vector lands; the
    // defaults make the identity.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr Transform2D identity() { return {}; }
    static constexpr Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Transform2D scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive degrees turn clockwise (y up), so the matrix is the mathematical rotation by -degrees.
    static Transform2D rotationClockwise(float degrees) {
        const float r = degreesToRadians(degrees);
        const float cs = std::cos(r), sn = std::sin(r);
        // At 90 degrees (1, 0) goes to (0, -1): right turns to down, which is clockwise with y up.
        return {cs, -sn, sn, cs, 0, 0};
    }

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This transform applied after `inner`: (this * inner)(p) = this(inner(p)).
    constexpr Transform2D operator*(const Transform2D& t) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2), while
        // scaling(2, 2) * translation(10, 0) takes it to (22, 2).
        return {a * t.a + c * t.b, b * t.a + d * t.b,        a * t.c + c * t.d,
                b * t.c + d * t.d, a * t.tx + c * t.ty + tx, b * t.tx + d * t.ty + ty};
    }
    Transform2D inverted() const {
        const float det = a * d - b * c;
        // A zero determinant means the plane is flattened, for instance by a scale of 0 on one
        // axis. No inverse exists then, and the identity is returned, so callers cannot tell this
        // case from the result alone.
        if (det == 0.0f) {
            return {};
        }
        const float inv = 1.0f / det;
        // The offset is undone through the inverted matrix: scaling by 2 with tx 10 takes x = 1 to
        // 12, and the inverse, 0.5 with tx -5, takes 12 back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Exact test: rotationClockwise(360) can fail it through rounding in the sine.
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // Axis-aligned box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since after a turn or a mirroring any of them may be the
        // extreme one. A 10 by 10 square turned 45 degrees gets a box about 14.14 wide.
        const Vec2 p0 = apply({r.getMinX(), r.getMinY()});
        const Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
        const Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
        const Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
        const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
        const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
        const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
        const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
        // Built from minimum and maximum, so the size is not negative even when mirrored:
        // scaling(-1, 1) turns (0, 0, 10, 10) into (-10, 0, 10, 10).
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

} // namespace eng
