// Level one played headless through the touch layer: tip-point rules, the heart bar and the masks.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/levels/LevelOneMasks.h"
#include "game/shell/PButton.h"

#include "engine/base/Random.h"
#include "engine/progress/ProgressTimer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

constexpr int kSoap = 11;
constexpr int kShower = 12;
constexpr int kTowel = 13;
constexpr int kLotion = 14;

class levelone : public LevelFixture {
protected:
    std::size_t points(int tag) const { return level->getTipPoints().at(tag).size(); }
};

} // namespace

TEST_F(levelone, Smoke) {
    ASSERT_NE(startLevelOne(), nullptr);
    EXPECT_EQ(points(kSoap), 17u);
    dragTool(kSoap, {handPoint(0.4085f, 0.5027f)});
    EXPECT_EQ(points(kSoap), 16u);
}
TEST_F(levelone, Debug) {
    ASSERT_NE(startLevelOne(), nullptr);
    dragTool(kSoap, {handPoint(0.4085f, 0.5027f)}, false);
    PButton* p = level->getSelProp();
    ASSERT_NE(p, nullptr);
    printf("last %f %f pic %f %f size %f markers %zu\n", level->getLastTouch().x, level->getLastTouch().y, p->getPosition().x, p->getPosition().y, p->getContentSize().width, level->getHand()->getTipCircleVec().size());
    auto* m = level->getHand()->getTipCircleVec()[5];
    printf("marker %f %f hand %f %f\n", m->getPosition().x, m->getPosition().y, level->getHand()->getPosition().x, level->getHand()->getPosition().y);
}
