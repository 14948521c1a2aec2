// The hand: finger sets, nail buttons, tip markers and the care-effect counters.
#include "SceneTestSupport.h"

#include "game/hand/Hand.h"
#include "game/hand/NailFlash.h"
#include "game/level/LevelBaseLayer.h"
#include "game/shell/MySprite.h"

#include "engine/base/Random.h"
#include "engine/resources/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/FrameAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using gametest::SceneFixture;

namespace {

// Size of the hand picture that SetUp writes. The hand takes its content size from it, so
// fractions of the hand turn into points through these two numbers.
constexpr float kW = 400.0f;
constexpr float kH = 500.0f;

// A level layer that only records which finger's close-up was asked for.
class SpyLevel : public LevelBaseLayer {
public:
    static SpyLevel* create() { return eng::makeReleasedAtFrameEnd<SpyLevel>(); }
    void initUnFinishImg() override {}
    eng::RefPtr<eng::Image> getFinishImage() override { return nullptr; }
    void addFingerLayer(int tag) override { opened.push_back(tag); }
    std::vector<int> opened;
};

// Writes the pictures and frames the hand looks up by name, before a test creates one. The class
// name is lower case because TEST_F uses it as the suite name.
class hand : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        writePicture("img/hand/shou_1.png", static_cast<int>(kW), static_cast<int>(kH));
        for (const char* name :
             {"youxijiemian_5_1.png", "youxijiemian_5_2.png", "youxijiemian_5_3.png", "youxijiemian_5_4.png",
              "youxijiemian_5_5.png", "zhijiadao_2_3.png", "qingxi_2_1.png", "tool_tips1.png",
              "maojing_1_1.png", "maojing_1_2.png", "hushouye_1.png", "hushouye_2.png", "shoumo_2.png"}) {
            addFrame(name, 40, 50);
        }
        // Both nail shapes need their own frames: the thumb uses muzhi_ with endings 1 and 2, the
        // other fingers meijia_ with endings 1 and 3.
        for (const char* shape : {"yuan", "fang"}) {
            addFrame(std::string("meijia_") + shape + "_1.png", 200, 300);
            addFrame(std::string("meijia_") + shape + "_3.png", 200, 300);
            addFrame(std::string("muzhi_") + shape + "_1.png", 60, 80);
            addFrame(std::string("muzhi_") + shape + "_2.png", 60, 80);
        }
        writePicture("img/bg/shoumo_3.png", static_cast<int>(kW), static_cast<int>(kH));
    }
    // A running scene with a layer holding the hand at (384, 524.8).
    Hand* handOnStage(eng::Layer* layer = nullptr) {
        // Each call builds and runs a new scene, so a second call in one test takes the first hand
        // off the stage. A caller passes its own layer when the hand's parent matters, as the tap
        // test does.
        eng::Scene* stage = eng::Scene::create();
        eng::Layer* parent = layer ? layer : eng::Layer::create();
        stage->addChild(parent);
        Hand* made = Hand::create();
        made->setPosition(384.0f, 524.8f);
        parent->addChild(made, 50);
        runScene(stage);
        return made;
    }
    static bool shows(eng::Sprite* sprite, const std::string& frame) {
        return sprite->showsFrame(eng::FrameAtlas::getInstance().findFrame(frame));
    }
    // Turns fractions of the hand picture into a point on it: (0.5, 0.5) gives (200, 250).
    static eng::Vec2 rel(float fx, float fy) { return {fx * kW, fy * kH}; }
};

// Compares with a tolerance, since the positions come from float products that need not match to
// the last bit.
void expectNear(const eng::Vec2& actual, const eng::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

} // namespace

TEST_F(hand, PlainFingerSetSitsOnTheFingertipsAndAppends) {
    Hand* h = handOnStage();
    ASSERT_EQ(h->getContentSize(), eng::Size(kW, kH));
    h->initFinger();
    ASSERT_EQ(h->getNailSpriteVec().size(), 5u);
    // A copy, so the second initFinger call below cannot change what the loops compare.
    const std::vector<eng::Vec2> positions = h->getNailPosVec();
    ASSERT_EQ(positions.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        eng::Sprite* nail = h->getNailSpriteVec()[i];
        expectNear(positions[i], nail->getPosition());
        // On the hand picture, numbered from its left edge; the thumb (5) is the rightmost.
        EXPECT_TRUE(eng::Rect(0, 0, kW, kH).containsPoint(nail->getPosition()));
        if (i > 0) {
            // Strictly greater, so two nails at the same x would fail as well as two in the wrong
            // order.
            EXPECT_GT(nail->getPosition().x, h->getNailSpriteVec()[i - 1]->getPosition().x);
        }
        EXPECT_EQ(nail->getDrawOrder(), 1);
        EXPECT_EQ(nail->getTag(), eng::kInvalidTag);
        EXPECT_TRUE(shows(nail, "youxijiemian_5_" + std::to_string(i + 1) + ".png"));
    }
    // The middle finger reaches highest, the thumb sits lowest of all.
    for (std::size_t i : {0u, 1u, 3u, 4u}) {
        EXPECT_GT(positions[2].y, positions[i].y) << i;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_LT(positions[4].y, positions[i].y) << i;
    }
    h->initFinger();
    EXPECT_EQ(h->getNailInfoInfoVec().size(), 10u);
    EXPECT_EQ(h->getNailSpriteVec().size(), 10u) << "a second call adds a second set";
}

// The care set fills three lists of five: overgrown nails, hangnails and stains. Removing an entry
// shortens its own list and moves the later ones down, so the indices used below depend on the
// removals before them.
TEST_F(hand, CareFingerSetTagsOnlyOvergrownNailsAndClippingRestoresThePlainNail) {
    Hand* h = handOnStage();
    h->initBedFinger();
    ASSERT_EQ(h->getNailTraumaVec().size(), 5u);
    ASSERT_EQ(h->getHandTraumaVec().size(), 5u);
    ASSERT_EQ(h->getNailOilVec().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The tag is the finger number counted from 1, while the list index counts from 0.
        EXPECT_EQ(h->getNailTraumaVec()[static_cast<std::size_t>(i)]->getTag(), i + 1);
        EXPECT_EQ(h->getHandTraumaVec()[static_cast<std::size_t>(i)]->getTag(), eng::kInvalidTag);
        EXPECT_EQ(h->getNailOilVec()[static_cast<std::size_t>(i)]->getTag(), eng::kInvalidTag);
    }
    // Same z-order: the stains came last, so they lie on top.
    EXPECT_GT(h->getNailOilVec()[0]->getArrivalOrder(), h->getNailTraumaVec()[0]->getArrivalOrder());

    // Fetched before the removal, because index 2 names another nail once the entry is erased. The
    // sprite itself stays a child of the hand, which keeps the pointer valid.
    eng::Sprite* third = h->getNailTraumaVec()[2];
    h->delNailTrauma(2);
    EXPECT_TRUE(shows(third, "youxijiemian_5_3.png"));
    // On the 400 by 500 picture this is (205.08, 474.45).
    expectNear(third->getPosition(), rel(0.5127f, 0.9489f));
    EXPECT_EQ(third->getParent(), h) << "it stays on the hand as a plain nail";
    EXPECT_EQ(h->getNailTraumaVec().size(), 4u);

    // Indices outside a list erase nothing.
    h->delNailTrauma(4);
    // The bounds follow the current size: the nail list has 4 entries left, so the 4 just tried is
    // one past its end although five nails began there. Here -1 tests the lower side, and 5 on the
    // full stain list the upper.
    h->delHandTrauma(-1);
    h->delNailOid(5);
    EXPECT_EQ(h->getNailTraumaVec().size(), 4u);
    EXPECT_EQ(h->getHandTraumaVec().size(), 5u);
    EXPECT_EQ(h->getNailOilVec().size(), 5u);
    h->delNailOid(0);
    EXPECT_EQ(h->getNailOilVec().size(), 4u);
}

TEST_F(hand, ShapeFingerSetHasAHiddenSixthNailAndFollowsTheShape) {
    Hand* h = handOnStage();
    h->initShapeFinger();
    // Buttons and flashes are parallel lists: entry k of both belongs to finger k + 1.
    ASSERT_EQ(h->getNailButtonVec().size(), 6u);
    ASSERT_EQ(h->getNailFlashVec().size(), 6u);
    EXPECT_FALSE(h->getNailButtonVec()[5]->isVisible());
    EXPECT_FALSE(h->getNailFlashVec()[5]->isVisible());
    // getNailFlash takes the finger number, not the index, so 1 is entry 0. Numbers outside 1 to 6
    // give null, which the checks with 0 and 7 below pin down.
    EXPECT_EQ(h->getNailFlash(1), h->getNailFlashVec()[0]);
    EXPECT_EQ(h->getNailFlash(1)->getTag(), 1);
    EXPECT_EQ(h->getNailFlash(5)->getTag(), 5);
    EXPECT_TRUE(shows(h->getNailFlash(5), "muzhi_yuan_1.png")) << "finger 5 is the thumb";
    EXPECT_EQ(h->getNailFlash(0), nullptr);
    EXPECT_EQ(h->getNailFlash(7), nullptr);
    EXPECT_EQ(h->getNailFlash(1)->getName(), "nailFlash");
    EXPECT_FLOAT_EQ(h->getNailButtonVec()[0]->getRotation(), -20.68f);

    // Shape 2 selects the fang frames. One call has to change both lists, and the thumb at index 4
    // keeps its own frame family while it follows the shape.
    h->updateShapeFinger(2);
    EXPECT_TRUE(shows(h->getNailButtonVec()[5], "meijia_fang_3.png")) << "the hidden nail changes too";
    EXPECT_TRUE(shows(h->getNailFlashVec()[5], "meijia_fang_1.png"));
    EXPECT_TRUE(shows(h->getNailButtonVec()[4], "muzhi_fang_2.png"));
    EXPECT_TRUE(shows(h->getNailFlashVec()[4], "muzhi_fang_1.png"));
    // Starts from fang, so the yuan frames below prove that the unknown number really switched the
    // shape back and was not just ignored.
    h->updateShapeFinger(7);
    EXPECT_TRUE(shows(h->getNailButtonVec()[0], "meijia_yuan_3.png")) << "an unknown shape is round";
    EXPECT_TRUE(shows(h->getNailFlashVec()[4], "muzhi_yuan_1.png"));
}

TEST_F(hand, NailTapsReachOnlyTheLevelThatHoldsTheHand) {
    SpyLevel* spy = SpyLevel::create();
    Hand* h = handOnStage(spy);
    // This link is what a nail tap follows to reach the level; being the hand's parent is not
    // enough, as the second half of the test shows.
    spy->setHand(h);
    h->initShapeFinger();
    // Takes a finger number from 1 and gives the nail's place on the screen. Nail positions are
    // relative to the hand, so the hand does the conversion.
    auto world = [&](int k) {
        MySprite* nail = h->getNailButtonVec()[static_cast<std::size_t>(k - 1)];
        return h->toWorld(nail->getPosition());
    };
    tap(world(1));
    EXPECT_TRUE(spy->opened.empty()) << "inert until the listener is added";
    h->addNailListener();
    tap(world(1));
    tap(world(3));
    // Shown first, so that its being hidden cannot be the reason why the tap goes unanswered.
    h->getNailButtonVec()[5]->setVisible(true);
    tap(world(6));
    EXPECT_EQ(spy->opened, (std::vector<int>{1, 3})) << "the sixth nail has no callback";
    h->delNailListener();
    tap(world(2));
    EXPECT_EQ(spy->opened.size(), 2u);

    // A hand no level took does nothing at all, even on a level layer.
    SpyLevel* other = SpyLevel::create();
    // The same set-up as before except that setHand is left out, so the missing link alone
    // explains the silence.
    Hand* loose = handOnStage(other);
    loose->initShapeFinger();
    loose->addNailListener();
    tap(loose->toWorld(loose->getNailButtonVec()[0]->getPosition()));
    EXPECT_TRUE(other->opened.empty()) << "no cast of the parent: the level must take the hand";
}

TEST_F(hand, TipMarkersPulseAndIgnoreIndicesPastTheEnd) {
    Hand* h = handOnStage();
    h->addTipCircles({{10, 10}, {20, 20}, {30, 30}}, "tool_tips1.png", false);
    ASSERT_EQ(h->getTipCircleVec().size(), 3u);
    for (eng::Sprite* marker : h->getTipCircleVec()) {
        EXPECT_FALSE(marker->isVisible());
        EXPECT_EQ(marker->getDrawOrder(), 2);
        // The pulse already runs while the marker is hidden, so showing it later needs no extra
        // start.
        EXPECT_EQ(marker->getRunningActionCount(), 1u);
    }
    frames(9);
    EXPECT_GT(h->getTipCircleVec()[0]->getScale(), 1.0f) << "growing";
    // With three markers the valid indices are 0 to 2, so 3 is the first one past the end.
    h->delTipCircle(3);
    EXPECT_EQ(h->getTipCircleVec().size(), 3u);
    // Kept to show that erasing the middle marker moves the third one down to index 1, rather than
    // leaving a gap.
    eng::Sprite* last = h->getTipCircleVec()[2];
    h->delTipCircle(1);
    ASSERT_EQ(h->getTipCircleVec().size(), 2u);
    EXPECT_EQ(h->getTipCircleVec()[1], last);
    h->delTipCircles();
    EXPECT_TRUE(h->getTipCircleVec().empty());
    EXPECT_EQ(h->getChildByTag(eng::kInvalidTag), nullptr);
}

// Each effect is driven by calling its fade step until it reports the end, and the number of calls
// gives away step and threshold. The loops carry an upper bound so that an effect that never ends
// fails the test instead of hanging it.
TEST_F(hand, CareEffectCounters) {
    Hand* h = handOnStage();
    // Lotion: 2 per call, held at 80: the 88th call ends it.
    h->addToothpaste({200, 160});
    ASSERT_EQ(h->getToothPasteVec().size(), 1u);
    eng::Sprite* blob = h->getToothPasteVec()[0].get();
    EXPECT_EQ(blob->getParent(), h->getParent()) << "the blob lies on the hand's parent";
    // The point is given on the hand but the blob lies on the parent, so the hand's lower left
    // corner is added: (384, 524.8) less half the picture is (184, 274.8), which puts the blob at
    // (384, 434.8).
    expectNear(blob->getPosition(), eng::Vec2{200, 160} + h->getPosition() - eng::Vec2{kW / 2, kH / 2});
    int lotionCalls = 0;
    while (!h->delToothPatse(0)) {
        ++lotionCalls;
        ASSERT_LT(lotionCalls, 200);
    }
    // The loop counts the calls that returned false, so the ending call is added here. After 87
    // calls the opacity is 255 - 174 = 81, and the next step would pass 80.
    EXPECT_EQ(lotionCalls + 1, 88);
    EXPECT_TRUE(h->getToothPasteVec().empty());
    EXPECT_TRUE(h->delToothPatse(0)) << "no blob: gone already";

    // Dirt overlay: 5 per call, held at 40: the 43rd call removes it.
    eng::Sprite* dirt = eng::Sprite::create();
    dirt->setContentSize({kW, kH});
    h->addZhangShou(dirt);
    // Starts at 1 to include the ending call. 42 steps of 5 leave 45, and the 43rd reaches 40.
    int dirtCalls = 1;
    while (!h->delZhangShou()) {
        ++dirtCalls;
        ASSERT_LT(dirtCalls, 100);
    }
    EXPECT_EQ(dirtCalls, 43);
    EXPECT_EQ(h->getZhangShouSp(), nullptr);
    // With no overlay the answer is false, unlike the lotion, which reports true when there is no
    // blob.
    EXPECT_FALSE(h->delZhangShou());

    // Hand mask: the first call only lays it on; then 1 or 2 per call, the blob giving way as much.
    EXPECT_FALSE(h->fadeInShoumo());
    ASSERT_NE(h->getShoumoLayer(), nullptr);
    EXPECT_EQ(h->getShoumoLayer()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(h->getShoumoBlob()->getScale(), 0.2f);
    frames(6);
    EXPECT_GT(h->getShoumoBlob()->getScale(), 0.2f) << "the blob grows";
    int previous = 0;
    bool done = false;
    // The end comes above 244, which takes 123 calls at 2 a step and 245 at 1 a step, so 300
    // leaves room for either.
    for (int call = 0; call < 300 && !done; ++call) {
        done = h->fadeInShoumo();
        const int now = h->getShoumoLayer()->getOpacity();
        EXPECT_TRUE(now - previous == 1 || now - previous == 2 || now == 255);
        // The two opacities add up to 255 at each step: a mask at 100 leaves the blob at 155.
        EXPECT_EQ(h->getShoumoBlob()->getOpacity(), 255 - now);
        EXPECT_EQ(done, now > 244);
        previous = now;
    }
    EXPECT_TRUE(done);

    // Nail stain: 9 to 11 per call, clear below 16.
    h->initBedFinger();
    eng::Sprite* stain = h->getNailOilVec()[0];
    int calls = 0;
    int opacity = 255;
    // From 255 to below 16 takes 22 calls at 11 a step and 27 at 9. The ending call leaves the
    // loop, so its step goes unmeasured and only the final opacity is checked.
    while (!h->fadeOutNailOil(0)) {
        const int step = opacity - stain->getOpacity();
        EXPECT_GE(step, 9);
        EXPECT_LE(step, 11);
        opacity = stain->getOpacity();
        ASSERT_LT(++calls, 40);
    }
    EXPECT_LT(stain->getOpacity(), 16);
}

TEST_F(hand, SweatOnAHandWithoutParentIsKeptButNotShown) {
    Hand* h = Hand::create();
    // Nothing on the stage owns this hand, so the reference has to keep it alive through the
    // frames run below.
    eng::RefPtr<Hand> keep(h);
    h->addSweat({50, 50});
    ASSERT_EQ(h->getSweatVec().size(), 1u);
    EXPECT_EQ(h->getSweatVec()[0]->getParent(), nullptr);
    EXPECT_EQ(h->getSweatVec()[0]->getOpacity(), 0);
    frames(2);
    // Still a live drop after the frame's frame pool drained.
    EXPECT_EQ(h->getSweatVec()[0]->getOpacity(), 0);
    // One marker for one drop: the two lists are paired by index, so removing drop 0 must take
    // marker 0.
    h->addTipCircles({{1, 1}}, "tool_tips1.png", true);
    h->delSweat(0);
    EXPECT_TRUE(h->getSweatVec().empty());
    EXPECT_TRUE(h->getTipCircleVec().empty()) << "its marker goes with it";
    h->addSweat({60, 60});
    h->delSweat(3); // past the end: nothing happens
    EXPECT_EQ(h->getSweatVec().size(), 1u);
}

TEST_F(hand, EveryRemovalThatEndsAnEffectTakesTheMarkerOfTheSameIndex) {
    Hand* h = handOnStage();
    h->initBedFinger();
    // One row per removal, so that all three run through the same marker checks. The effects live
    // in separate lists, and a row shortens just its own.
    struct Case {
        const char* effect;
        std::function<void()> remove; // ends effect 1 of its list
        std::function<std::size_t()> left;
    };
    const Case cases[] = {
        {"stain", [h] { h->delNailOid(1); },
         [h] {
             return h->getNailOilVec().size();
         }},
        {"hangnail", [h] { h->delHandTrauma(1); },
         [h] {
             return h->getHandTraumaVec().size();
         }},
        {"overgrown nail", [h] { h->delNailTrauma(1); },
         [h] {
             return h->getNailTraumaVec().size();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // The row before leaves two markers behind, so each row starts again with three.
        h->delTipCircles();
        h->addTipCircles({{10, 10}, {20, 20}, {30, 30}}, "tool_tips1.png", true);
        eng::Sprite* first = h->getTipCircleVec()[0];
        eng::Sprite* second = h->getTipCircleVec()[1];
        eng::Sprite* third = h->getTipCircleVec()[2];
        const std::size_t before = c.left();
        c.remove();
        EXPECT_EQ(c.left(), before - 1);
        // Comparing the whole list shows that the marker at index 1 went and that the other two
        // kept their order.
        EXPECT_EQ(h->getTipCircleVec(), (std::vector<eng::Sprite*>{first, third}));
        EXPECT_EQ(second->getParent(), nullptr);
    }

    // A hangnail slides down 4 % of the hand and is gone after 0.3 s.
    eng::Sprite* hangnail = h->getHandTraumaVec()[0];
    // Holds the sprite after the hand lets go of it, so that its parent can still be asked for at
    // the end.
    const eng::RefPtr<eng::Sprite> watch(hangnail);
    const float startY = hangnail->getPositionY();
    h->delHandTrauma(0);
    // At 60 frames a second this is about 0.17 s, inside the slide; the next 10 frames bring it to
    // 0.33 s, past the end. The full slide is 0.04 * 500 = 20 units, so midway the drop lies
    // between 0 and 20.
    frames(10);
    EXPECT_LT(hangnail->getPositionY(), startY);
    EXPECT_GT(hangnail->getPositionY(), startY - 0.04f * kH);
    frames(10);
    EXPECT_EQ(hangnail->getParent(), nullptr);

    // The lotion blob and the hand mask take their marker when they end too.
    h->delTipCircles();
    h->addTipCircles({{10, 10}, {20, 20}}, "tool_tips1.png", true);
    h->addToothpaste({200, 160});
    // The loop body is empty because the condition does the work; the lotion needs 88 calls, well
    // inside the 200.
    for (int call = 0; call < 200 && !h->delToothPatse(0); ++call) {
    }
    EXPECT_EQ(h->getTipCircleVec().size(), 1u);
    h->fadeInShoumo();
    // The lotion's marker is gone, so the second marker has moved to index 0 and is the one the
    // mask takes.
    h->delShoumo(0);
    EXPECT_TRUE(h->getTipCircleVec().empty());
    EXPECT_EQ(h->getShoumoLayer(), nullptr);
    EXPECT_EQ(h->getShoumoBlob(), nullptr);
}
