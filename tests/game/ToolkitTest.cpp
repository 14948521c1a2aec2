// Toolkit helpers: text splitting, the string table format, layout and visibility.
#include "guilib/Classes/gui/kzuLayout.h"

#include "engine/node/Node.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

using eng::Vec2;

// The expected values follow atan(dy/dx) and not the full direction, so (0,0)->(-10,-10) gives 45
// just like (0,0)->(10,10). Points on a vertical line give 90 or -90 by the sign of dy, and two
// equal points give 0.
TEST(toolkit, PointAngleIsArcTangentOfSlope) {
    struct Case {
        Vec2 a, b;
        float degrees;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {10, 10}, 45}, {{0, 0}, {-10, -10}, 45}, {{0, 0}, {-10, 10}, -45}, {{5, 5}, {5, 9}, 90},
        {{5, 5}, {5, 1}, -90},  {{1, 2}, {4, 2}, 0},      {{3, 3}, {3, 3}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(kzu_GetPointAngle(c.a, c.b), c.degrees, 1e-4)
            << "(" << c.a.x << "," << c.a.y << ")->(" << c.b.x << "," << c.b.y << ")";
    }
}

TEST(toolkit, VisibleInSceneWalksEveryAncestor) {
    eng::RefPtr<eng::Node> root = eng::Node::create();
    eng::Node* middle = eng::Node::create();
    eng::Node* leaf = eng::Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(isVisibleInScene(leaf));
    // Only the root's own flag changes here, so the answer for leaf has to come from its
    // ancestors.
    root->setVisible(false);
    EXPECT_FALSE(isVisibleInScene(leaf));
    EXPECT_FALSE(isVisibleInScene(middle));
    root->setVisible(true);
    leaf->setVisible(false);
    EXPECT_FALSE(isVisibleInScene(leaf));
    EXPECT_TRUE(isVisibleInScene(middle));
    EXPECT_FALSE(isVisibleInScene(nullptr));
}

TEST(toolkit, CentringAndWindowScale) {
    eng::Stage& stage = eng::Stage::getInstance();
    // 450/768 and 750/1280 are both about 0.586, so frame and design have the same shape.
    stage.setFrameSize({450, 750});
    stage.setDesignSize(768, 1280, eng::ScalePolicy::KeepHeight);
    const eng::Size win = stage.getScreenInDesign();

    eng::RefPtr<eng::Node> parent = eng::Node::create();
    parent->setContentSize({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    eng::RefPtr<eng::Node> node = eng::Node::create();
    node->setPosition(7, 9);

    // Each call changes one axis: x becomes 200 / 2 = 100 while y stays 9, then y becomes 100 / 2
    // = 50. The parent's anchor does not shift the result.
    kzu_ToNodeWidthCenter(node.get(), parent.get());
    EXPECT_EQ(node->getPosition(), Vec2(100, 9));
    kzu_ToNodeHeightCenter(node.get(), parent.get());
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    // With no parent given, the window in design units takes its place.
    kzu_ToNodeCenter(node.get(), nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(win.width / 2, win.height / 2));

    // Half the width and a quarter of the height need different factors, 2 and 4, so each axis is
    // scaled on its own.
    node->setContentSize({win.width / 2, win.height / 4});
    kzu_ToWinSize(node.get());
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4.0f);

    // A zero size has no factor that could fill the window, so the scale must stay as it was.
    node->setContentSize({0, 0});
    node->setScale(1.0f);
    kzu_ToWinSize(node.get());
    EXPECT_EQ(node->getScaleX(), 1.0f) << "no size, no scale";
}
