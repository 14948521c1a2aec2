/*
 * Checks reference counting with the frame pool, 2D transforms, rectangle bounds and the seeded
 * random generator. The lifetime tests count live objects, so a leak or an early free shows up as
 * a wrong number. Clearing a pool by hand stands for the end of a frame.
 */
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/RefCounted.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// Counts its live instances in a static shared by the tests, so each test must bring it back to
// zero.
struct Counted : RefCounted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    // A negative value makes init fail, which is how the tests provoke a failed creation.
    bool init(int v) {
        value = v;
        return v >= 0;
    }
    int value = 0;
};
} // namespace

TEST(base, PooledObjectLivesUntilPoolDrains) {
    FramePool pool;
    Counted* c = makeReleasedAtFrameEnd<Counted>(3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    RefPtr<Counted> held(c);
    EXPECT_EQ(c->getReferenceCount(), 2u);
    // Drops the pool's reference; the handle still holds the other, so the object survives until
    // reset().
    pool.clear();
    EXPECT_EQ(Counted::alive, 1);
    held.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(base, AdoptedReferenceAndFrameKeepAliveFreeExactlyOnce) {
    {
        // A +1 result handed to a handle: the handle's release is the last one.
        RefPtr<Counted> owned = RefPtr<Counted>::adopt(new Counted());
        EXPECT_EQ(owned->getReferenceCount(), 1u);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);

    FramePool pool;
    Counted* c = new Counted();
    retainUntilFrameEnd(c);
    c->release(); // the owner lets go mid-frame, as a node removed by its own button does
    EXPECT_EQ(Counted::alive, 1);
    pool.clear();
    EXPECT_EQ(Counted::alive, 0);
    // Null must be accepted and ignored.
    retainUntilFrameEnd(nullptr);
}

TEST(base, FailedInitYieldsNullAndFreesObject) {
    FramePool pool;
    EXPECT_EQ(makeReleasedAtFrameEnd<Counted>(-1), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(base, ClockwiseRotationAndInverse) {
    // 90 degrees clockwise takes +y (up) to +x (right).
    const auto r = Transform2D::rotationClockwise(90);
    EXPECT_TRUE(r.apply({0, 1}).fuzzyEquals({1, 0}, 1e-5f));
    // Rotation with uneven scaling is a demanding case: the inverse must undo the scale on each
    // axis, not merely turn back.
    const auto t = Transform2D::translation(5, 7) * r * Transform2D::scaling(2, 3);
    const Vec2 p{1.5f, -2.0f};
    EXPECT_TRUE(t.inverted().apply(t.apply(p)).fuzzyEquals(p, 1e-4f));
}

TEST(base, RectContainsAllFourEdges) {
    const Rect r(0, 0, 10, 20);
    for (Vec2 p : {Vec2{0, 0}, Vec2{10, 20}, Vec2{10, 0}, Vec2{0, 20}}) {
        EXPECT_TRUE(r.containsPoint(p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
}

TEST(base, SeededTwisterReplays) {
    seedTwister(42);
    // Reseeding replays the values only if the same calls follow in the same order.
    const double a = randomUnit();
    const int b = randomInt(5, 8);
    seedTwister(42);
    EXPECT_EQ(a, randomUnit());
    EXPECT_EQ(b, randomInt(5, 8));
    for (int i = 0; i < 200; ++i) {
        // Both bounds are inclusive.
        const int v = randomInt(1, 3);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
}
