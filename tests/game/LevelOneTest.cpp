// Level one played headless through the touch layer: tip-point rules, the heart bar and the masks.
#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/levels/LevelOneMasks.h"
#include "game/shell/GameData.h"
#include "game/shell/MySprite.h"
#include "game/shell/PButton.h"

#include "engine/base/Random.h"
#include "engine/node/StencilClip.h"
#include "engine/progress/FillSprite.h"
#include "engine/resources/Image.h"
#include "engine/sprites/PixelCounter.h"
#include "engine/sprites/RenderTexture.h"

#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace gametest;

namespace {

constexpr int kSoap = 11;
constexpr int kShower = 12;
constexpr int kTowel = 13;
constexpr int kLotion = 14;

class levelone : public LevelFixture {
protected:
    // The rules need no pictures drawn; the mask tests switch drawing on.
    bool drawsFrames() const override { return false; }
    std::size_t points(int tag) const { return level->getTipPoints().at(tag).size(); }
};

} // namespace

namespace {

// Where soap and shower act, as fractions of the hand, in the level's order.
const eng::Vec2 kWash[17] = {
    {0.0591f, 0.7517f}, {0.3078f, 0.9219f}, {0.5083f, 0.9793f}, {0.7127f, 0.9006f}, {0.9202f, 0.5623f},
    {0.4085f, 0.5027f}, {0.2182f, 0.4219f}, {0.6144f, 0.4836f}, {0.8172f, 0.3474f}, {0.6768f, 0.69f},
    {0.5208f, 0.3346f}, {0.6831f, 0.2134f}, {0.3024f, 0.2921f}, {0.3305f, 0.7027f}, {0.5021f, 0.7134f},
    {0.1308f, 0.5751f}, {0.4272f, 0.1666f},
};

class leveloneplay : public levelone {
protected:
    eng::Vec2 wash(int i) const { return handPoint(kWash[i].x, kWash[i].y); }
    std::vector<eng::Vec2> allWash() const {
        std::vector<eng::Vec2> all;
        for (int i = 0; i < 17; ++i) {
            all.push_back(wash(i));
        }
        return all;
    }
    // A tip point of the hand (hand coordinates) in the window.
    eng::Vec2 fromHand(const eng::Vec2& p) const { return handPoint(p.x / kHandWidth, p.y / kHandHeight); }
    std::vector<eng::Vec2> towelPoints() const {
        std::vector<eng::Vec2> all;
        for (const eng::Vec2& p : level->getTipPoints().at(kTowel)) {
            all.push_back(fromHand(p));
        }
        return all;
    }
    // Seeds the shared generator so that the level draws `drops` water drops for its first batch.
    static void seedForDrops(int drops) {
        for (uint32_t seed = 1;; ++seed) {
            eng::seedTwister(seed);
            if (eng::randomInt(5, 8) == drops) {
                eng::seedTwister(seed);
                return;
            }
        }
    }
    // Picks the lotion, lets it grow to full size and brings its nozzle over the lotion point; waits until
    // the bottle has squeezed and flown home.
    void dropLotion() {
        touchDown(trayPoint(kLotion));
        frames(30);
        // The nozzle is half the bottle's height (120) above its centre.
        const eng::Vec2 target = handPoint(0.5f, 0.32f) - eng::Vec2{0.0f, 60.0f};
        touchMove(target);
        frames();
        touchUp(target);
        frames(150);
    }
    // Holds a finger on the hand's centre for n frames.
    void rub(int n) {
        const eng::Vec2 centre = handPoint(0.5f, 0.5f);
        touchDown(centre);
        frames(n);
        touchUp(centre);
        frames();
    }
    float percentage() const { return level->getPercentage(); }
    bool nextPulses() const { return level->getNextBtn()->findActionByTag(1) != nullptr; }
};

// The same level drawn for real, so the masks can be read back.
class levelonemasks : public leveloneplay {
protected:
    bool drawsFrames() const override { return true; }

    // One opaque colour per picture, so a frame tells them apart: skin red, dirt green, foam blue.
    void paintHandPictures() {
        paint("img/hand/shou_1.png", 255, 0, 0);
        paint("img/bg/xiangzao_2.png", 0, 255, 0);
        paint("img/bg/xiangzao_1.png", 0, 0, 255);
    }
    void paint(const char* path, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(kHandWidth) * kHandHeight * 4, 255);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
        }
        eng::RefPtr<eng::Image> image(new eng::Image());
        image->release();
        ASSERT_TRUE(image->initFromPixels(pixels.data(), kHandWidth, kHandHeight, false));
        ASSERT_TRUE(image->writePng((resources.path() / path).string()));
    }

    // The scene as it stands, drawn into a picture without running a frame.
    std::vector<uint8_t> sceneBytes() {
        eng::RefPtr<eng::RenderTexture> shot = eng::RenderTexture::create(768, 1280);
        shot->beginCleared(0, 0, 0, 1);
        shot->drawNode(scene);
        shot->end();
        const eng::RefPtr<eng::Image> image = shot->copyToImage();
        std::vector<uint8_t> bytes(image->getData(), image->getData() + image->getDataLen());
        return bytes;
    }
    std::vector<eng::StencilClip*> clips() const {
        LevelOneMasks* masks = level->getMasks();
        std::vector<eng::StencilClip*> all;
        for (eng::StencilClip* clip : {masks->dirtClip(), masks->foamClip(), masks->rinseClip()}) {
            if (clip != nullptr) {
                all.push_back(clip);
            }
        }
        return all;
    }
    // The scene drawn with the masks' empty marks, and again with every clip through its stencil as
    // if each mask held something: they must look the same.
    void expectSkippedStencilsChangeNothing() {
        const std::vector<uint8_t> skipping = sceneBytes();
        std::vector<bool> marks;
        for (eng::StencilClip* clip : clips()) {
            marks.push_back(clip->isStencilEmpty());
            clip->setStencilEmpty(false);
        }
        const std::vector<uint8_t> stenciled = sceneBytes();
        for (std::size_t i = 0; i < marks.size(); ++i) {
            clips()[i]->setStencilEmpty(marks[i]);
        }
        EXPECT_TRUE(skipping == stenciled) << "skipping a stencil changed the picture";
    }
    // Stencil pixels of one frame.
    double stencilWork() {
        eng::PixelCounter counter;
        renderer->setPixelCounter(&counter);
        frames();
        renderer->setPixelCounter(nullptr);
        return counter.total().stencil;
    }
};

} // namespace

TEST_F(leveloneplay, RinsingNeedsSoapFirst) {
    ASSERT_NE(startLevelOne(), nullptr);
    dragTool(kShower, {wash(5)}, false);
    // The never-soaped place keeps its marker and its point.
    EXPECT_EQ(points(kShower), 17u);
    EXPECT_EQ(level->getHand()->getTipCircleVec().size(), 17u);
    touchUp(wash(5));
    frames(90);
    EXPECT_EQ(level->getSelProp(), nullptr) << "the shower flew home";

    dragTool(kSoap, {wash(5)});
    EXPECT_EQ(points(kSoap), 16u);
    dragTool(kShower, {wash(5)});
    EXPECT_EQ(points(kShower), 16u) << "once soaped, the same pass rinses it";
}

TEST_F(leveloneplay, FiveDropsMakeFortyPointsOfTwoAndAHalfPercent) {
    seedForDrops(5);
    ASSERT_NE(startLevelOne(), nullptr);
    EXPECT_EQ(level->getTotalPointsNum(), 40);
    EXPECT_EQ(level->getHand()->getTotalSweatNum(), 5);

    dragTool(kSoap, {wash(0)});
    EXPECT_FLOAT_EQ(percentage(), 2.5f);
    EXPECT_FLOAT_EQ(level->getHeartProgress()->getPercentage(), 2.5f);
    dragTool(kSoap, allWash());
    EXPECT_FLOAT_EQ(percentage(), 17 * 2.5f);
    dragTool(kShower, allWash());
    EXPECT_FLOAT_EQ(percentage(), 34 * 2.5f);
    ASSERT_EQ(level->getHand()->getSweatVec().size(), 5u) << "putting the shower back made the drops fall";

    // The towel picks up every drop; the lotion ticks its point when the bottle arrives.
    dragTool(kTowel, towelPoints());
    EXPECT_FLOAT_EQ(percentage(), 39 * 2.5f);
    EXPECT_FALSE(nextPulses());
    dropLotion();
    EXPECT_EQ(points(kLotion), 0u) << "ticked when the bottle arrives";
    // The bar follows once the lotion is rubbed in.
    rub(100);
    EXPECT_FLOAT_EQ(percentage(), 100.0f);
    EXPECT_TRUE(nextPulses());
}

TEST_F(leveloneplay, TowelAlsoRinsesSoapedPlaces) {
    ASSERT_NE(startLevelOne(), nullptr);
    dragTool(kSoap, {wash(0)});
    // Far from every water drop place, and from the other wash points.
    dragTool(kTowel, {wash(0), wash(15)});
    EXPECT_EQ(points(kShower), 16u) << "the soaped place is rinsed by the towel";
    EXPECT_EQ(points(kSoap), 16u);
    const auto& shower = level->getTipPoints().at(kShower);
    EXPECT_FALSE(LevelBaseLayer::hasPoint(shower, {kWash[0].x * kHandWidth, kWash[0].y * kHandHeight}));
    EXPECT_TRUE(LevelBaseLayer::hasPoint(shower, {kWash[15].x * kHandWidth, kWash[15].y * kHandHeight}))
        << "a place never soaped stays";
}

TEST_F(leveloneplay, TowelShowsNoMarkersBeforeAnyDrop) {
    ASSERT_NE(startLevelOne(), nullptr);
    dragTool(kTowel, {handPoint(0.5f, 0.5f)}, false);
    EXPECT_TRUE(level->getHand()->getTipCircleVec().empty());
    touchUp(handPoint(0.5f, 0.5f));
    frames(90);
    dragTool(kSoap, {}, false);
    EXPECT_EQ(level->getHand()->getTipCircleVec().size(), 17u);
}

TEST_F(leveloneplay, SecondBatchOfDropsNeverLowersTheBar) {
    ASSERT_NE(startLevelOne(), nullptr);
    dragTool(kSoap, allWash());
    dragTool(kShower, allWash());
    const std::size_t firstBatch = level->getHand()->getSweatVec().size();
    ASSERT_GE(firstBatch, 5u);
    ASSERT_LE(firstBatch, 8u);
    // Back again while drops lie on the hand: none are added.
    dragTool(kShower, {});
    EXPECT_EQ(level->getHand()->getSweatVec().size(), firstBatch);

    dragTool(kTowel, towelPoints());
    EXPECT_TRUE(level->getHand()->getSweatVec().empty());
    const float wiped = percentage();
    const int total = level->getTotalPointsNum();
    // Watched every frame, not only at the ends: new drops must not pull the bar down on the way.
    float lowest = wiped;
    eng::Scheduler& scheduler = eng::Stage::getInstance().getScheduler();
    scheduler.schedule([&](float) { lowest = std::min(lowest, percentage()); }, level, "watchBar", 0.0f,
                       false);
    dragTool(kShower, {});
    EXPECT_TRUE(level->isReSweat());
    const std::size_t second = level->getHand()->getSweatVec().size();
    EXPECT_GE(second, 5u);
    EXPECT_LE(second, 7u);
    EXPECT_EQ(level->getTotalPointsNum(), total + static_cast<int>(second));
    dragTool(kTowel, towelPoints());
    scheduler.unschedule("watchBar", level);
    EXPECT_GE(lowest, wiped);
    EXPECT_GE(percentage(), wiped);
}

TEST_F(leveloneplay, LotionRubbedInRemovesTheWrinkles) {
    ASSERT_NE(startLevelOne(), nullptr);
    Hand* hand = level->getHand();
    ASSERT_NE(hand->getWrinkleSp(), nullptr);
    dropLotion();
    EXPECT_TRUE(points(kLotion) == 0u) << "ticked when the bottle reached it";
    ASSERT_EQ(hand->getToothPasteVec().size(), 1u);
    ASSERT_NE(level->getGuideSp(), nullptr);
    EXPECT_TRUE(level->getGuideSp()->isVisible());

    // No tool can be picked while the blob lies on the hand.
    tap(trayPoint(kSoap));
    EXPECT_EQ(level->getSelProp(), nullptr);

    // Rubbing far from the hand's centre does nothing.
    const eng::Vec2 far{20.0f, 1200.0f};
    touchDown(far);
    frames(100);
    touchUp(far);
    frames();
    EXPECT_EQ(hand->getToothPasteVec().size(), 1u);

    rub(80);
    EXPECT_FALSE(level->getGuideSp()->isVisible());
    EXPECT_EQ(hand->getToothPasteVec().size(), 1u);
    EXPECT_NE(hand->getWrinkleSp(), nullptr);
    rub(20);
    EXPECT_TRUE(hand->getToothPasteVec().empty());
    EXPECT_EQ(hand->getWrinkleSp(), nullptr);
}

TEST_F(levelonemasks, FoamWhereSoapPassedRinseWashesFoamAndDirt) {
    ASSERT_NE(startLevelOne(), nullptr);
    LevelOneMasks* masks = level->getMasks();
    ASSERT_NE(masks, nullptr);
    ASSERT_NE(masks->foamMask(), nullptr);
    ASSERT_NE(masks->dirtMask(), nullptr);
    EXPECT_TRUE(masks->isFoamMode());
    // Mask pixels of hand fractions.
    auto at = [](float fx, float fy) {
        return eng::Vec2{fx * kHandWidth, fy * kHandHeight};
    };
    auto alpha = [&](eng::RenderTexture* mask, float fx, float fy) {
        const eng::Vec2 p = at(fx, fy);
        return alphaAt(mask, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(alpha(masks->foamMask(), 0.5f, 0.5f), 0) << "no foam before soap";

    // Soap along y = 0.5 from x = 0.3 to 0.7.
    dragTool(kSoap, {handPoint(0.3f, 0.5f), handPoint(0.7f, 0.5f)}, true, 20);
    EXPECT_TRUE(masks->isFoamMode());
    for (const float fx : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
        EXPECT_GT(alpha(masks->foamMask(), fx, 0.5f), 25) << "foam at " << fx;
    }
    EXPECT_EQ(alpha(masks->foamMask(), 0.5f, 0.1f), 0) << "no foam where the soap never went";
    EXPECT_EQ(alpha(masks->foamMask(), 0.1f, 0.5f), 0);
    EXPECT_EQ(alpha(masks->dirtMask(), 0.5f, 0.5f), 0) << "soap does not wash dirt";
    EXPECT_EQ(alpha(masks->rinseCopy(), 0.5f, 0.5f), 0) << "soap first: the start mode, nothing copied";

    // Shower over the left part of the stroke.
    dragTool(kShower, {handPoint(0.3f, 0.5f), handPoint(0.45f, 0.5f)}, true, 20);
    EXPECT_FALSE(masks->isFoamMode());
    EXPECT_GT(alpha(masks->rinseCopy(), 0.6f, 0.5f), 25) << "the foam seen at the switch was copied";
    EXPECT_EQ(alpha(masks->rinseCopy(), 0.5f, 0.1f), 0);
    EXPECT_GT(alpha(masks->rinseMask(), 0.4f, 0.5f), 25);
    EXPECT_EQ(alpha(masks->rinseMask(), 0.6f, 0.5f), 0);
    EXPECT_GT(alpha(masks->dirtMask(), 0.4f, 0.5f), 25) << "rinsing washes the dirt";
    EXPECT_EQ(alpha(masks->dirtMask(), 0.6f, 0.5f), 0);

    // Soap again, elsewhere: only the foam that was not rinsed comes back.
    dragTool(kSoap, {handPoint(0.5f, 0.2f)}, true, 1);
    EXPECT_TRUE(masks->isFoamMode());
    EXPECT_GT(alpha(masks->foamMask(), 0.6f, 0.5f), 25);
    EXPECT_EQ(alpha(masks->foamMask(), 0.35f, 0.5f), 0);
    EXPECT_GT(alpha(masks->foamMask(), 0.5f, 0.2f), 25) << "the new soap stamps add to it";
    EXPECT_GT(alpha(masks->dirtMask(), 0.4f, 0.5f), 25) << "washed dirt never returns";
    EXPECT_FALSE(masks->rinseClip()->isVisible());
    EXPECT_TRUE(masks->foamClip()->isVisible());
}

TEST_F(levelonemasks, TheScreenShowsFoamDirtAndCleanSkinWhereTheToolsWent) {
    paintHandPictures();
    ASSERT_NE(startLevelOne(), nullptr);
    enum class Seen { skin, dirt, foam, other };
    const auto seen = [this](const eng::Vec2& p) {
        const eng::Rgba c = screenAt(static_cast<int>(p.x), static_cast<int>(p.y));
        if (c.r > 200 && c.g < 60 && c.b < 60) {
            return Seen::skin;
        }
        if (c.g > 200 && c.r < 60 && c.b < 60) {
            return Seen::dirt;
        }
        return c.b > 200 && c.r < 60 && c.g < 60 ? Seen::foam : Seen::other;
    };
    // Away from the wrinkles and the nails.
    const eng::Vec2 rinsed = handPoint(0.25f, 0.7f) + eng::Vec2{10.0f, -10.0f};
    const eng::Vec2 soaped = handPoint(0.45f, 0.7f);
    const eng::Vec2 untouched = handPoint(0.8f, 0.7f);
    EXPECT_EQ(seen(soaped), Seen::dirt) << "the dirt covers the hand at the start";

    dragTool(kSoap, {handPoint(0.2f, 0.7f), handPoint(0.5f, 0.7f)}, true, 20);
    EXPECT_EQ(seen(rinsed), Seen::foam);
    EXPECT_EQ(seen(soaped), Seen::foam);
    EXPECT_EQ(seen(untouched), Seen::dirt);

    dragTool(kShower, {handPoint(0.25f, 0.7f)}, true, 20);
    EXPECT_EQ(seen(rinsed), Seen::skin) << "foam and dirt washed away together";
    EXPECT_EQ(seen(soaped), Seen::foam);
    EXPECT_EQ(seen(untouched), Seen::dirt);

    dragTool(kSoap, {untouched}, true, 20);
    EXPECT_EQ(seen(rinsed), Seen::skin) << "neither the rinsed foam nor the dirt comes back";
    EXPECT_EQ(seen(soaped), Seen::foam);
    EXPECT_EQ(seen(untouched), Seen::foam);
}

TEST_F(levelonemasks, MasksNeverPaintedSkipTheirStencilsAndNothingSeenChanges) {
    paintHandPictures();
    ASSERT_NE(startLevelOne(), nullptr);
    LevelOneMasks* masks = level->getMasks();
    ASSERT_NE(masks, nullptr);
    ASSERT_EQ(clips().size(), 3u);

    // At rest nothing was painted: no stencil is drawn, and the foam clip draws nothing.
    EXPECT_FALSE(masks->isDirtPainted());
    EXPECT_FALSE(masks->isFoamPainted());
    EXPECT_FALSE(masks->isRinsePainted());
    EXPECT_EQ(stencilWork(), 0.0);
    expectSkippedStencilsChangeNothing();

    // What each mask holds, as (dirt, foam, rinse) painted.
    struct Marks {
        bool dirt, foam, rinse;
    };
    struct Step {
        const char* what;
        int tool;
        std::vector<eng::Vec2> path;
        // Once the tool is picked and held over the tray (the mode switched, nothing stamped on the
        // hand yet), then after its strokes.
        Marks picked, stroked;
    };
    const Step steps[] = {
        // The rinse copy takes the (empty) foam: soap afterwards starts from no foam.
        {"shower before any soap",
         kShower,
         {handPoint(0.6f, 0.3f), handPoint(0.7f, 0.3f)},
         {false, false, false},
         {true, false, true}},
        {"soap",
         kSoap,
         {handPoint(0.2f, 0.7f), handPoint(0.5f, 0.7f)},
         {true, false, true},
         {true, true, true}},
        // Rinsing starts over from a clear rinse mask.
        {"shower over part of the foam",
         kShower,
         {handPoint(0.25f, 0.7f)},
         {true, true, false},
         {true, true, true}},
        // The foam mask comes back from the rinse copy, which held foam this time.
        {"soap again", kSoap, {handPoint(0.8f, 0.7f)}, {true, true, true}, {true, true, true}},
    };
    const auto expectMarks = [masks](const Marks& marks) {
        EXPECT_EQ(masks->isDirtPainted(), marks.dirt);
        EXPECT_EQ(masks->isFoamPainted(), marks.foam);
        EXPECT_EQ(masks->isRinsePainted(), marks.rinse);
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        dragTool(step.tool, {}, false);
        expectMarks(step.picked);
        expectSkippedStencilsChangeNothing();
        touchUp(trayPoint(step.tool));
        frames(90);
        dragTool(step.tool, step.path, true, 20);
        expectMarks(step.stroked);
        expectSkippedStencilsChangeNothing();
    }
    EXPECT_GT(stencilWork(), 0.0) << "painted masks clip through their stencils";
}

TEST_F(levelonemasks, LowResourceRebuildKeepsWhetherTheFoamWasPainted) {
    struct Case {
        const char* what;
        bool soapFirst;
    };
    for (const Case& c : {Case{"soaped before going away", true}, Case{"nothing painted", false}}) {
        SCOPED_TRACE(c.what);
        GameData::getInstance()->setIsWp8(true);
        paintHandPictures();
        ASSERT_NE(startLevelOne(), nullptr);
        LevelOneMasks* masks = level->getMasks();
        if (c.soapFirst) {
            dragTool(kSoap, {handPoint(0.3f, 0.3f), handPoint(0.7f, 0.3f)}, true, 20);
        }
        eng::RenderTexture* before = masks->foamMask();
        scene->applicationDidEnterBackground();
        scene->applicationWillEnterForeground();
        ASSERT_NE(masks->foamMask(), before) << "rebuilt";
        EXPECT_EQ(masks->isFoamPainted(), c.soapFirst);
        EXPECT_EQ(masks->foamClip()->isStencilEmpty(), !c.soapFirst);
        frames();
        expectSkippedStencilsChangeNothing();
        TearDown();
        SetUp();
    }
}

TEST_F(levelonemasks, LowResourceModeKeepsTheMasksAcrossTheBackground) {
    GameData::getInstance()->setIsWp8(true);
    ASSERT_NE(startLevelOne(), nullptr);
    LevelOneMasks* masks = level->getMasks();
    ASSERT_NE(masks, nullptr);
    EXPECT_EQ(masks->dirtMask(), nullptr) << "the dirt is a fading overlay here";
    ASSERT_NE(level->getHand()->getZhangShouSp(), nullptr);

    // A stroke low on the hand, so that a picture turned upside down on the way back would show.
    dragTool(kSoap, {handPoint(0.3f, 0.3f), handPoint(0.7f, 0.3f)}, true, 20);
    eng::RenderTexture* before = masks->foamMask();
    ASSERT_GT(alphaAt(before, 200, 150), 25);
    ASSERT_EQ(alphaAt(before, 200, 350), 0);
    scene->applicationDidEnterBackground();
    scene->applicationWillEnterForeground();
    EXPECT_NE(masks->foamMask(), before) << "rebuilt from the kept images";
    EXPECT_GT(alphaAt(masks->foamMask(), 200, 150), 25);
    EXPECT_EQ(alphaAt(masks->foamMask(), 200, 350), 0);
    EXPECT_EQ(alphaAt(masks->foamMask(), 200, 50), 0);
    EXPECT_TRUE(masks->foamClip()->isVisible());
    EXPECT_FALSE(masks->rinseClip()->isVisible());

    // Rinsing fades the overlay a little each frame instead of washing a mask.
    const int opacity = level->getHand()->getZhangShouSp()->getOpacity();
    dragTool(kShower, {handPoint(0.4f, 0.5f)}, true, 5);
    EXPECT_LT(level->getHand()->getZhangShouSp()->getOpacity(), opacity);
}

TEST_F(levelone, MissingHandPictureMakesNoSurfaces) {
    std::filesystem::remove(resources.path() / "img/hand/shou_1.png");
    ASSERT_NE(startLevelOne(), nullptr);
    ASSERT_NE(level->getMasks(), nullptr);
    EXPECT_EQ(level->getHand()->getContentSize(), eng::Size());
    EXPECT_EQ(level->getMasks()->foamMask(), nullptr);
    EXPECT_EQ(level->getMasks()->dirtMask(), nullptr);
    EXPECT_EQ(level->getMasks()->rinseMask(), nullptr);
    // Still playable: tools are picked and put back.
    dragTool(kSoap, {{384, 500}}, true, 3);
    dragTool(kShower, {{384, 500}}, true, 3);
    EXPECT_EQ(level->getSelProp(), nullptr);
}

TEST_F(leveloneplay, ReleasedToolFliesHomeInProportionToItsDistance) {
    ASSERT_NE(startLevelOne(), nullptr);
    // 640 units straight up from the soap's tray place: 0.7 x 640 / 1280 = 0.35 s, 21 frames.
    const eng::Vec2 tray = trayPoint(kSoap);
    PButton* soap = level->getPropBtnVec()[0];
    touchDown(tray);
    frames();
    // The picture starts at the touch and follows it: it ends where the finger does.
    const eng::Vec2 away = soap->getPerPosition() + eng::Vec2{0.0f, 640.0f};
    touchMove(away);
    frames();
    EXPECT_TRUE(level->isScheduled("render_hand_move"));
    touchUp(away);
    frames();
    EXPECT_FALSE(level->isScheduled("render_hand_move")) << "the stroke update stops at once";
    EXPECT_TRUE(level->isReturning());
    frames(18);
    EXPECT_TRUE(level->isReturning());
    frames(4);
    EXPECT_FALSE(level->isReturning());
    EXPECT_EQ(level->getSelProp(), nullptr);
    EXPECT_FALSE(soap->isVisible());
    EXPECT_EQ(soap->getPosition(), soap->getPerPosition());
}

TEST_F(leveloneplay, NoToolCanBePickedWhileTheLastOneFliesHome) {
    ASSERT_NE(startLevelOne(), nullptr);
    PButton* soap = level->getPropBtnVec()[0];
    const eng::Vec2 away = soap->getPerPosition() + eng::Vec2{0.0f, 640.0f};
    touchDown(trayPoint(kSoap));
    frames();
    touchMove(away);
    frames();
    touchUp(away);
    frames();
    ASSERT_TRUE(level->isReturning());
    PButton* selected = level->getSelProp();

    // The shower's tray button while the soap is on its way back.
    touchDown(trayPoint(kShower));
    frames();
    EXPECT_TRUE(level->isReturning());
    EXPECT_EQ(level->getSelProp(), selected) << "the shower was picked mid-flight";
    touchUp(trayPoint(kShower));
    frames(30);
    EXPECT_FALSE(level->isReturning());
    EXPECT_EQ(soap->getPosition(), soap->getPerPosition());

    // Home again: now it can be picked.
    touchDown(trayPoint(kShower));
    frames();
    EXPECT_NE(level->getSelProp(), nullptr);
    touchUp(trayPoint(kShower));
    frames(90);
}
