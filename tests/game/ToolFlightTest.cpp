// A tool let go flies home as one action: it shrinks from whatever size it has to nothing as it lands,
// never growing back on the way (two scale actions on one node used to fight over it).
#include "LevelTestSupport.h"

#include "game/level/GameScene.h"
#include "game/level/LevelBaseLayer.h"
#include "game/shell/PButton.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

class toolflight : public LevelFixture {
protected:
    bool drawsFrames() const override { return false; }
};

} // namespace

TEST_F(toolflight, AToolLetGoWhileStillGrowingShrinksStraightHome) {
    struct Case {
        int level;
        int tag;
    };
    const Case cases[] = {{1, 11}, {1, 14}, {2, 12}, {2, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", tool " << c.tag);
        ASSERT_NE(startGame(c.level), nullptr);
        LevelBaseLayer* layer = scene->getCurLayer();
        touchDown(trayPoint(c.tag));
        frames(3);
        PButton* tool = layer->getSelProp();
        ASSERT_NE(tool, nullptr);
        touchMove(trayPoint(c.tag) + eng::Vec2{0.0f, 600.0f});
        frames();
        float last = tool->getScale();
        ASSERT_GT(last, 0.0f);
        ASSERT_LT(last, 1.0f) << "let go while it still grows";
        touchUp(trayPoint(c.tag) + eng::Vec2{0.0f, 600.0f});
        for (int frame = 0; frame < 120 && layer->isReturning(); ++frame) {
            frames();
            EXPECT_LE(tool->getScale(), last + 1e-5f) << "frame " << frame;
            last = tool->getScale();
        }
        EXPECT_FALSE(layer->isReturning());
        EXPECT_FLOAT_EQ(tool->getScale(), 0.0f) << "it lands at nothing, ready to grow when picked again";
        EXPECT_FALSE(tool->isVisible());
        scene = nullptr;
    }
}
