// Level two played headless through the touch layer: the heart bar, the two-stage mask, the cleaner's
// repeated passes, the tip rule of the remover and the clipper, the clipper's sequence and the way out.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelTwoLayer.h"
#include "game/menus/LevelScene.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/PButton.h"

#include "engine/events/KeyCode.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace gametest;

namespace {

constexpr int kMask = 11;
constexpr int kCleaner = 12;
constexpr int kRemover = 13;
constexpr int kClipper = 14;

// The tasks as fractions of the hand, in the level's order.
const eng::Vec2 kMaskPoint{0.5f, 0.32f};
const eng::Vec2 kStains[5] = {
    {0.0684f, 0.7225f}, {0.3165f, 0.8999f}, {0.5102f, 0.935f}, {0.7219f, 0.8651f}, {0.9337f, 0.5416f}};
const eng::Vec2 kHangnails[5] = {
    {0.0936f, 0.6948f}, {0.326f, 0.8425f}, {0.5119f, 0.8939f}, {0.7233f, 0.8215f}, {0.9186f, 0.508f}};
const eng::Vec2 kLongNails[5] = {
    {0.0481f, 0.7688f}, {0.3104f, 0.958f}, {0.5119f, 1.0003f}, {0.7311f, 0.9314f}, {0.9579f, 0.5889f}};

// How a held tool lies against the finger: its in-use picture, where it is held (picture widths to the
// side, 0.3 heights up) and how far its tip lies along its upward axis (picture heights).
struct Held {
    float width, height, holdX, tipK;
};
Held heldOf(int tag) {
    switch (tag) {
    case kMask:
        return {110, 170, -0.7f, 0.0f};
    case kCleaner:
        return {100, 100, -0.3f, 0.0f};
    case kRemover:
        return {60, 170, -0.7f, 0.165f};
    default:
        return {80, 180, -0.7f, 0.157f};
    }
}

// The picked tool is turned 30 degrees to the left once it has settled.
eng::Vec2 tipOffsetOf(int tag) {
    const Held held = heldOf(tag);
    const float a = eng::degreesToRadians(-30.0f);
    return eng::Vec2{std::sin(a), std::cos(a)} * (held.tipK * held.height);
}

class leveltwo : public LevelFixture {
protected:
    bool drawsFrames() const override { return false; }

    void SetUp() override {
        LevelFixture::SetUp();
        std::vector<SheetFrame> sheet = {
            {"shoumo.png", 100, 100},      {"qingxi.png", 100, 100},      {"qudaoqian.png", 100, 100},
            {"zhijiadao.png", 100, 100},   {"shoumo_1_2.png", 110, 170},  {"shoumo_1_1.png", 30, 34},
            {"qingxi_1.png", 100, 100},    {"qudaoqian_1.png", 60, 170},  {"zhijiadao_1.png", 80, 180},
            {"zhijiadao_3_1.png", 34, 18}, {"zhijiadao_3_2.png", 34, 18}, {"shoumo_2.png", 160, 130},
        };
        for (int finger = 1; finger <= 5; ++finger) {
            const std::string n = std::to_string(finger);
            // Long nails are taller than the fixture's plain ones (40 x 50).
            sheet.push_back({"zhijiadao_2_" + n + ".png", 36, 70});
            sheet.push_back({"qudaoqian_2_" + n + ".png", 30, 22});
            sheet.push_back({"qingxi_2_" + n + ".png", 40, 50});
        }
        writeSheet("img/levelLayer2_1.plist", sheet);
        writePicture("img/bg/shoumo_3.png", kHandWidth, kHandHeight);
        writePicture("img/bg/shou_wenli.png", kHandWidth, kHandHeight);
    }

    LevelTwoLayer* start() {
        startGame(2);
        two = scene ? dynamic_cast<LevelTwoLayer*>(scene->getCurLayer()) : nullptr;
        return two;
    }
    eng::Vec2 at(const eng::Vec2& fraction) const { return handPoint(fraction.x, fraction.y); }
    std::size_t points(int tag) const { return two->getTipPoints().at(tag).size(); }
    std::size_t markers() const { return two->getHand()->getTipCircleVec().size(); }
    float percentage() const { return two->getPercentage(); }
    bool nextPulses() const { return two->getNextBtn()->findActionByTag(1) != nullptr; }
    eng::Vec2 worldOf(eng::Node* node) const { return node->getParent()->toWorld(node->getPosition()); }

    // Where the finger goes for the settled tool's working point to lie on target.
    static eng::Vec2 fingerFor(int tag, const eng::Vec2& target) {
        const Held held = heldOf(tag);
        return target - eng::Vec2{held.holdX * held.width, 0.3f * held.height} - tipOffsetOf(tag);
    }
    // Presses the tray button and waits until the tool has grown and turned.
    void pick(int tag) {
        touchDown(trayPoint(tag));
        frames(30);
    }
    void moveTo(const eng::Vec2& finger) {
        touchMove(finger);
        frames();
    }
    // Lifts the finger and lets the tool fly home.
    void lift(const eng::Vec2& finger) {
        touchUp(finger);
        frames(90);
    }
    // One settled tool brought straight to target (one move: only its end is tested), then lifted.
    void useOn(int tag, const eng::Vec2& target) {
        pick(tag);
        moveTo(fingerFor(tag, target));
        lift(fingerFor(tag, target));
    }
    // Small moves over the target, n of them, with the cleaner held.
    void rubWithCleaner(const eng::Vec2& target, int n) {
        for (int k = 0; k < n; ++k) {
            moveTo(fingerFor(kCleaner, target) + eng::Vec2{k % 2 ? 2.0f : -2.0f, 0.0f});
        }
    }
    // A finger circling `radius` units round `centre`, a move a frame, n moves or until the mask is in.
    void rubMask(const eng::Vec2& centre, float radius, int n) {
        touchDown(centre + eng::Vec2{radius, 0.0f});
        frames();
        for (int k = 1; k <= n && two->isMaskRubbing(); ++k) {
            const float a = static_cast<float>(k) * 0.4f;
            moveTo(centre + eng::Vec2{std::cos(a), std::sin(a)} * radius);
        }
        touchUp(centre);
        frames();
    }
    void dropMask() { useOn(kMask, at(kMaskPoint)); }

    LevelTwoLayer* two = nullptr;
};

} // namespace

TEST_F(leveltwo, EveryTaskIsASixteenthAndAllOfThemFillTheBar) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(two->getTotalPointsNum(), 16);
    int done = 0;
    const auto expectDone = [&](const char* what) {
        ++done;
        EXPECT_FLOAT_EQ(percentage(), 6.25f * static_cast<float>(done)) << what;
        EXPECT_FLOAT_EQ(two->getHeartProgress()->getPercentage(), percentage()) << what;
        EXPECT_EQ(nextPulses(), done == 16) << what;
    };

    dropMask();
    EXPECT_FLOAT_EQ(percentage(), 0.0f) << "the mask counts once it is rubbed in";
    rubMask(handPoint(0.5f, 0.5f), 60.0f, 400);
    expectDone("mask");

    pick(kCleaner);
    for (const eng::Vec2& stain : kStains) {
        rubWithCleaner(at(stain), 30);
        expectDone("stain");
    }
    lift(fingerFor(kCleaner, at(kStains[4])));

    pick(kRemover);
    for (const eng::Vec2& hangnail : kHangnails) {
        moveTo(fingerFor(kRemover, at(hangnail)));
        expectDone("hangnail");
    }
    lift(fingerFor(kRemover, at(kHangnails[4])));

    for (const eng::Vec2& nail : kLongNails) {
        useOn(kClipper, at(nail));
        expectDone("clip");
    }
    EXPECT_FLOAT_EQ(percentage(), 100.0f);
    EXPECT_TRUE(two->getHand()->getNailOilVec().empty());
    EXPECT_TRUE(two->getHand()->getHandTraumaVec().empty());
    EXPECT_TRUE(two->getHand()->getNailTraumaVec().empty());
    EXPECT_EQ(two->getHand()->getHandCrackSp(), nullptr);
}

TEST_F(leveltwo, MaskStaysListedUntilRubbedInAndBlocksTheTray) {
    ASSERT_NE(start(), nullptr);
    Hand* hand = two->getHand();
    dropMask();
    EXPECT_EQ(two->getSelProp(), nullptr) << "the tube has gone home";
    EXPECT_TRUE(two->isMaskRubbing());
    EXPECT_EQ(points(kMask), 1u);
    EXPECT_EQ(markers(), 1u) << "the marker shows where to rub";
    ASSERT_NE(hand->getShoumoLayer(), nullptr);
    EXPECT_EQ(hand->getShoumoLayer()->getOpacity(), 0);
    EXPECT_TRUE(two->getGuideSp() && two->getGuideSp()->isVisible());

    tap(trayPoint(kCleaner));
    EXPECT_EQ(two->getSelProp(), nullptr) << "no tool while rubbing";

    // Just beyond half the hand width from its centre.
    rubMask(handPoint(0.5f, 0.5f), kHandWidth / 2.0f + 4.0f, 300);
    ASSERT_NE(hand->getShoumoLayer(), nullptr);
    EXPECT_EQ(hand->getShoumoLayer()->getOpacity(), 0);
    EXPECT_TRUE(two->isMaskRubbing());

    rubMask(handPoint(0.5f, 0.5f), 60.0f, 40);
    EXPECT_GT(hand->getShoumoLayer()->getOpacity(), 0);
    EXPECT_EQ(points(kMask), 1u) << "half rubbed in is not done";
    EXPECT_EQ(markers(), 1u);
    EXPECT_NE(hand->getHandCrackSp(), nullptr);

    rubMask(handPoint(0.5f, 0.5f), 60.0f, 400);
    EXPECT_FALSE(two->isMaskRubbing());
    EXPECT_EQ(points(kMask), 0u);
    EXPECT_EQ(markers(), 0u);
    EXPECT_EQ(hand->getShoumoLayer(), nullptr);
    EXPECT_EQ(hand->getHandCrackSp(), nullptr) << "the mask takes the cracks with it";
    EXPECT_FALSE(two->getGuideSp()->isVisible());
    EXPECT_FLOAT_EQ(percentage(), 6.25f);

    pick(kCleaner);
    EXPECT_NE(two->getSelProp(), nullptr) << "the tray works again";
}

TEST_F(leveltwo, AStainGoesOnlyAfterRepeatedPasses) {
    ASSERT_NE(start(), nullptr);
    const std::vector<eng::Sprite*> stains = two->getHand()->getNailOilVec();
    ASSERT_EQ(stains.size(), 5u);
    pick(kCleaner);
    rubWithCleaner(at(kStains[2]), 1);
    const int once = stains[2]->getOpacity();
    EXPECT_GE(once, 255 - 11);
    EXPECT_LE(once, 255 - 9);
    // Twenty-two passes at the most 11 each are the least that can clear it.
    rubWithCleaner(at(kStains[2]), 20);
    EXPECT_EQ(points(kCleaner), 5u);
    EXPECT_EQ(two->getHand()->getNailOilVec().size(), 5u);
    EXPECT_LT(stains[2]->getOpacity(), once);
    EXPECT_EQ(stains[1]->getOpacity(), 255) << "only the stain under the cleaner fades";

    rubWithCleaner(at(kStains[2]), 8);
    EXPECT_EQ(points(kCleaner), 4u);
    EXPECT_EQ(two->getHand()->getNailOilVec().size(), 4u);
    EXPECT_EQ(markers(), 4u) << "its marker went with it";
    EXPECT_FLOAT_EQ(percentage(), 6.25f);
}

TEST_F(leveltwo, RemoverAndClipperAreMeasuredFromTheirTip) {
    ASSERT_NE(start(), nullptr);
    struct Case {
        int tag;
        bool tipOnTarget; // false: the picture's position (its middle) goes over the marker
        float dx;         // then so far to the right
        bool hits;
    };
    // Hit radii: 0.45 and 0.55 of the fixture marker's width of 40 (18 and 22); the tips lie 28 units up
    // the tool.
    const Case cases[] = {
        {kRemover, true, 0.0f, true},   {kRemover, false, 0.0f, false}, {kRemover, true, 16.0f, true},
        {kRemover, true, 20.0f, false}, {kClipper, true, 0.0f, true},   {kClipper, false, 0.0f, false},
        {kClipper, true, 20.0f, true},  {kClipper, true, 24.0f, false},
    };
    int finger[2] = {0, 0}; // the next unused finger of each tool
    for (const Case& c : cases) {
        const eng::Vec2* targets = c.tag == kRemover ? kHangnails : kLongNails;
        int& next = finger[c.tag - kRemover];
        eng::Vec2 target = at(targets[next]) + eng::Vec2{c.dx, 0.0f};
        if (!c.tipOnTarget) {
            target = target - tipOffsetOf(c.tag);
        }
        const std::size_t before = points(c.tag);
        useOn(c.tag, target);
        EXPECT_EQ(points(c.tag), c.hits ? before - 1 : before)
            << c.tag << (c.tipOnTarget ? " tip" : " middle") << " +" << c.dx;
        EXPECT_EQ(two->getSelProp(), nullptr) << "home again";
        next += c.hits ? 1 : 0;
    }
}

TEST_F(leveltwo, ClipperRunsItsSequenceToTheEndByItself) {
    ASSERT_NE(start(), nullptr);
    const eng::Vec2 nail = at(kLongNails[2]);
    eng::Sprite* longNail = two->getHand()->getNailTraumaVec()[2];
    pick(kClipper);
    moveTo(fingerFor(kClipper, nail));
    PButton* clipper = two->getSelProp();
    ASSERT_NE(clipper, nullptr);
    EXPECT_TRUE(two->isBusy());
    EXPECT_EQ(two->getClipIndex(), 2);
    ASSERT_NE(clipper->getUserData(), nullptr);
    EXPECT_EQ(*static_cast<const int*>(clipper->getUserData()), 2) << "the picture points at the clip index";

    // The finger wanders off and lifts during the cut: the tool follows neither.
    for (int k = 1; k <= 22; ++k) {
        moveTo(fingerFor(kClipper, nail) + eng::Vec2{8.0f * k, -5.0f * k});
    }
    EXPECT_FLOAT_EQ(clipper->getRotation(), -150.0f) << "the first turn round the nail";
    const eng::Vec2 tip = clipper->getPosition() + eng::Vec2{std::sin(eng::degreesToRadians(-150.0f)),
                                                             std::cos(eng::degreesToRadians(-150.0f))} *
                                                       (0.157f * 180.0f);
    EXPECT_NEAR(tip.distance(nail), 0.0f, 0.5f) << "its tip held on the marker";
    EXPECT_NE(clipper->getChildByName("nailClip"), nullptr);
    touchUp(fingerFor(kClipper, nail));
    frames();
    EXPECT_FALSE(two->isReturning()) << "lifting does not send it home";
    EXPECT_EQ(two->getSelProp(), clipper);
    EXPECT_EQ(points(kClipper), 4u);
    EXPECT_FLOAT_EQ(percentage(), 0.0f) << "counted when the cut is done";

    // The turns come 0.2 s (12 frames) apart, the end 0.1 s after the last.
    frames(10);
    EXPECT_FLOAT_EQ(clipper->getRotation(), -180.0f);
    frames(10);
    EXPECT_FLOAT_EQ(clipper->getRotation(), -210.0f);
    frames(10);
    EXPECT_EQ(clipper->getChildByName("nailClip"), nullptr) << "the cut tip has gone";
    EXPECT_TRUE(two->isReturning()) << "home by itself";
    EXPECT_FALSE(two->isBusy());
    EXPECT_FLOAT_EQ(percentage(), 6.25f);
    EXPECT_EQ(two->getHand()->getNailTraumaVec().size(), 4u);
    EXPECT_TRUE(longNail->showsFrame(eng::FrameAtlas::getInstance().findFrame("youxijiemian_5_3.png")))
        << "a plain nail";
    frames(90);
    EXPECT_EQ(two->getSelProp(), nullptr);
    EXPECT_FLOAT_EQ(clipper->getRotation(), 0.0f);
}

TEST_F(leveltwo, NextBeforeTheEndGivesFewerHeartsAndFreezesTheBar) {
    ASSERT_NE(start(), nullptr);
    const eng::RefPtr<LevelTwoLayer> keep(two);
    GameData::getInstance()->setTotalHeartNum(4);
    pick(kRemover);
    for (const eng::Vec2& hangnail : kHangnails) {
        moveTo(fingerFor(kRemover, at(hangnail)));
    }
    lift(fingerFor(kRemover, at(kHangnails[4])));
    pick(kCleaner);
    rubWithCleaner(at(kStains[0]), 30);
    lift(fingerFor(kCleaner, at(kStains[0])));
    ASSERT_FLOAT_EQ(percentage(), 37.5f);

    // Next in the middle of a cut: the finish screen gives the hearts of the bar as it stands.
    pick(kClipper);
    moveTo(fingerFor(kClipper, at(kLongNails[0])));
    ASSERT_TRUE(two->isBusy());
    touchUp(fingerFor(kClipper, at(kLongNails[0])));
    tap(worldOf(two->getNextBtn()));
    ASSERT_NE(two->getChildByName("finishLayer"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 4 + 1) << "37.5 % is one heart";
    frames(120);
    EXPECT_EQ(two->getSelProp(), nullptr) << "the cut still ends and the clipper goes home";
    EXPECT_FLOAT_EQ(percentage(), 37.5f) << "the bar stays as the hearts were counted";

    key(eng::KeyCode::Back);
    frames(3);
    EXPECT_TRUE(two->isGameOver());
    EXPECT_NE(dynamic_cast<LevelScene*>(eng::Stage::getInstance().getScene()), nullptr);
    EXPECT_EQ(GameData::getInstance()->getTotalHeartNum(), 5);
}

TEST_F(leveltwo, HomeAndBackLeaveMidActionAndTheSheetGoesWithTheLevel) {
    enum class Leave { home, back };
    enum class While { rubbing, clipping };
    struct Case {
        Leave leave;
        While busyWith;
    };
    const Case cases[] = {
        {Leave::home, While::rubbing},
        {Leave::back, While::clipping},
        {Leave::back, While::rubbing},
        {Leave::home, While::clipping},
    };
    eng::FrameAtlas& frameCache = eng::FrameAtlas::getInstance();
    for (const Case& c : cases) {
        ASSERT_NE(start(), nullptr);
        frames();
        EXPECT_TRUE(frameCache.hasSheet("img/levelLayer2_1.plist"));
        if (c.busyWith == While::rubbing) {
            dropMask();
            rubMask(handPoint(0.5f, 0.5f), 60.0f, 20);
            ASSERT_TRUE(two->isMaskRubbing());
        } else {
            pick(kClipper);
            moveTo(fingerFor(kClipper, at(kLongNails[1])));
            touchUp(fingerFor(kClipper, at(kLongNails[1])));
            frames();
            ASSERT_TRUE(two->isBusy());
        }
        if (c.leave == Leave::home) {
            tap(worldOf(two->getHomeBtn()));
        } else {
            key(eng::KeyCode::Back);
        }
        frames(60); // what was running on the level stops with it
        EXPECT_NE(dynamic_cast<LevelScene*>(eng::Stage::getInstance().getScene()), nullptr);
        EXPECT_FALSE(frameCache.hasSheet("img/levelLayer2_1.plist"));
        EXPECT_EQ(frameCache.findFrameQuietly("zhijiadao_1.png"), nullptr);
        EXPECT_EQ(eng::TextureStore::getInstance().findTexture("img/levelLayer2_1.png"), nullptr);
        two = nullptr;
        scene = nullptr;
    }
}
