#include "engine/progress/FillSprite.h"
#include "engine/progress/ProgressActions.h"
#include "engine/progress/ProgressGeometry.h"
#include "engine/render/Texture.h"
#include "engine/sprites/Sprite.h"
#include "tests/engine/HeadlessScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {
float fanArea(const std::vector<Vec2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        area += polygon[i].cross(polygon[(i + 1) % polygon.size()]);
    }
    return std::fabs(area) * 0.5f;
}
} // namespace

// Named after the area so ctest lists the cases as engine.progress.*; the timer cases draw headless.
class progress : public HeadlessScene {
protected:
    // A 100 x 20 green bar timer with its left edge at x = 10, centred on y = 64.
    FillSprite* greenBar() {
        Texture* texture = Texture::create();
        texture->initFromImage(picture(100, 20, [](int, int) { return Rgba{0, 255, 0, 255}; }));
        FillSprite* timer = FillSprite::create(Sprite::createWithTexture(texture));
        timer->setShape(FillSprite::FillShape::Bar);
        timer->setAnchorPoint({0, 0.5f});
        timer->setPosition(10, 64);
        scene->addChild(timer);
        return timer;
    }
    static constexpr Rgba kGreen{0, 255, 0, 255};
};

TEST_F(progress, BarRectFollowsMidpointAndChangeRate) {
    struct Case {
        float percentage;
        Vec2 midpoint;
        Vec2 rate;
        Rect expected;
    };
    const Case cases[] = {
        {50, {0, 0.5f}, {1, 0}, {0, 0, 0.5f, 1}},       // heart bar: grows from the left
        {0, {0, 0.5f}, {1, 0}, {0, 0, 0, 1}},           // empty
        {100, {0, 1}, {1, 0}, {0, 0, 1, 1}},            // finish score bar, full
        {25, {1, 0}, {1, 0}, {0.75f, 0, 0.25f, 1}},     // from the right
        {50, {0, 1}, {0, 1}, {0, 0.5f, 1, 0.5f}},       // from the top
        {50, {0, 0}, {0, 1}, {0, 0, 1, 0.5f}},          // from the bottom: the lower half
        {40, {0.5f, 0.5f}, {1, 0}, {0.3f, 0, 0.4f, 1}}, // from the middle outwards
        {50, {0.9f, 0}, {1, 0}, {0.5f, 0, 0.5f, 1}},    // centred on 0.9, shifted back inside
        {50, {0, 0}, {1, 1}, {0, 0, 0.5f, 0.5f}},       // both axes
        {150, {0, 0}, {1, 0}, {0, 0, 1, 1}},            // clamped above 100
        {-5, {0, 0}, {1, 0}, {0, 0, 0, 1}},             // and below 0
    };
    for (const Case& c : cases) {
        const Rect r = progressBarRect(c.percentage, c.midpoint, c.rate);
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-6f) << c.percentage;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-6f) << c.percentage;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-6f) << c.percentage;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-6f) << c.percentage;
    }
}

TEST_F(progress, RadialSweepsClockwiseFromTwelve) {
    const Vec2 centre{0.5f, 0.5f};
    EXPECT_TRUE(progressRadialPolygon(0, centre, false).empty());
    for (const float p : {12.5f, 25.0f, 50.0f, 75.0f, 100.0f}) {
        EXPECT_NEAR(fanArea(progressRadialPolygon(p, centre, false)), p / 100.0f, 1e-5f) << p;
    }
    // A quarter clockwise covers the top-right quadrant; reversed, the top-left one.
    const auto clockwise = progressRadialPolygon(25, centre, false);
    const auto counter = progressRadialPolygon(25, centre, true);
    for (const Vec2& v : clockwise) {
        EXPECT_GE(v.x, 0.5f - 1e-6f);
        EXPECT_GE(v.y, 0.5f - 1e-6f);
    }
    for (const Vec2& v : counter) {
        EXPECT_LE(v.x, 0.5f + 1e-6f);
        EXPECT_GE(v.y, 0.5f - 1e-6f);
    }
    // Off-centre midpoint: still sweeps the whole box at 100 %.
    EXPECT_NEAR(fanArea(progressRadialPolygon(100, {0.2f, 0.7f}, false)), 1.0f, 1e-5f);
}

TEST_F(progress, ConvexClipKeepsThePartInside) {
    const std::vector<Vec2> triangle{{0, 0}, {2, 0}, {0, 2}};
    const auto clipped = clipConvexPolygon(triangle, Rect{0, 0, 1, 1});
    EXPECT_NEAR(fanArea(clipped), 1.0f, 1e-6f); // the unit square lies wholly inside the triangle
    EXPECT_NEAR(fanArea(clipConvexPolygon(triangle, Rect{1.5f, 1.5f, 1, 1})), 0.0f, 1e-6f);
    EXPECT_NEAR(fanArea(clipConvexPolygon(triangle, Rect{-1, -1, 5, 5})), 2.0f, 1e-6f);
}

TEST_F(progress, BarDrawsExactlyItsPercentage) {
    FillSprite* timer = greenBar();
    EXPECT_EQ(timer->getContentSize(), Size(100, 20));
    timer->setFillOrigin({0, 0.5f}); // the heart bar: fills from the left
    timer->setFillAxes({1, 0});
    for (const float p : {0.0f, 50.0f, 100.0f}) {
        timer->setPercentage(p);
        Image* image = frame();
        const int filled = static_cast<int>(p); // one column per percent
        EXPECT_EQ(count(image, kGreen, 10, 54, 10 + filled, 74), filled * 20) << p;
        EXPECT_EQ(count(image, kGreen, 0, 0, kWidth, kHeight), filled * 20) << p;
    }
    // From the bottom (midpoint (0, 0), rate (0, 1)) at 50 %: the lower half.
    timer->setFillOrigin({0, 0});
    timer->setFillAxes({0, 1});
    timer->setPercentage(50);
    Image* image = frame();
    EXPECT_EQ(count(image, kGreen, 10, 54, 110, 64), 1000);
    EXPECT_EQ(count(image, kGreen, 0, 0, kWidth, kHeight), 1000);
}

TEST_F(progress, RadialCoversItsShareOfThePicture) {
    FillSprite* timer = greenBar();
    timer->setShape(FillSprite::FillShape::Sweep);
    timer->setFillOrigin({0.5f, 0.5f});
    timer->setPercentage(50); // the right half of the bar, from twelve to six o'clock
    Image* image = frame();
    EXPECT_NEAR(count(image, kGreen, 0, 0, kWidth, kHeight), 1000, 25);
    EXPECT_NEAR(count(image, kGreen, 60, 54, 110, 74), 1000, 25);
    timer->setFillReversed(true);
    image = frame();
    EXPECT_NEAR(count(image, kGreen, 10, 54, 60, 74), 1000, 25);
    timer->setPercentage(100);
    EXPECT_EQ(count(frame(), kGreen, 0, 0, kWidth, kHeight), 2000);
}

TEST_F(progress, ProgressActionsReachTheirEndExactly) {
    FillSprite* timer = greenBar();
    timer->setPercentage(20);
    timer->startAction(FillTo::create(0.5f, 80));
    for (int i = 0; i < 15; ++i) {
        Stage::getInstance().step(1.0f / 60.0f);
    }
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 0.01f); // halfway through
    for (int i = 0; i < 15; ++i) {
        Stage::getInstance().step(1.0f / 60.0f);
    }
    EXPECT_EQ(timer->getPercentage(), 80.0f);
    timer->startAction(FillFromTo::create(0.2f, 100, 0)->reverse());
    for (int i = 0; i < 12; ++i) {
        Stage::getInstance().step(1.0f / 60.0f);
    }
    EXPECT_EQ(timer->getPercentage(), 100.0f);
}
