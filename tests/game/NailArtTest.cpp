// The nail-art close-up under a finger: polish by rubbing, patterns, stickers, ornaments, the panels and
// their carousels, apply to all, wipe, the heart formula, and what the nail looks like once it is back.
#include "LevelThreeTestSupport.h"

#include "game/hand/Hand.h"
#include "game/hand/NailFlash.h"
#include "game/hand/NailShape.h"
#include "game/level/GameScene.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/menus/CoverView.h"
#include "game/shell/ConfirmTap.h"
#include "game/shell/MySprite.h"

#include "engine/audio/AudioEngine.h"
#include "engine/events/KeyCode.h"
#include "engine/progress/FillSprite.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/RenderTexture.h"

#include <gtest/gtest.h>

using gametest::kNailHeight;
using gametest::kNailWidth;

namespace {

class nailart : public gametest::LevelThreeFixture {
protected:
    void SetUp() override {
        LevelThreeFixture::SetUp();
        ASSERT_NE(startLevelThree(), nullptr);
        closeUp = openFinger(1);
        ASSERT_NE(closeUp, nullptr);
        ASSERT_NE(closeUp->getNailFlash(), nullptr);
    }
    NailFlash* nail() const { return closeUp->getNailFlash(); }
    // The polish layer as the close-up cuts it (a +1 image).
    eng::RefPtr<eng::Image> polishPhoto() const { return nail()->getNailRenderImg(); }
    int coveredPixels(const eng::Image* image) const {
        int covered = 0;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                covered += alphaOf(image, x, y) > 0;
            }
        }
        return covered;
    }

    FingerLayer2* closeUp = nullptr;
};

} // namespace

TEST_F(nailart, OpeningLendsTheNailAndBuildsItsSurfacesCutToTheOutline) {
    EXPECT_TRUE(closeUp->isVisible());
    EXPECT_FALSE(three->isVisible());
    EXPECT_EQ(closeUp->getDrawOrder(), 200);
    EXPECT_EQ(nail()->getParent(), closeUp->getFingerPicture());
    EXPECT_FLOAT_EQ(nail()->getScale(), 1.0f);
    ASSERT_NE(closeUp->getPolishSurface(), nullptr);
    ASSERT_NE(closeUp->getPatternSurface(), nullptr);
    EXPECT_EQ(closeUp->getPolishSurface()->getPixelWidth(), kNailWidth);
    for (eng::Node* container : {nail()->getClip_nailContainer(), nail()->getClip_figureContainer(),
                                 nail()->getClip_decroateContainer()}) {
        EXPECT_EQ(container->getChildrenCount(), 1u);
    }
    EXPECT_NE(nail()->getClip_nailContainer()->getChildByName("clipp_finger"), nullptr);
    EXPECT_NE(nail()->getClip_figureContainer()->getChildByName("clipp_figure"), nullptr);
    EXPECT_NE(nail()->getClip_decroateContainer()->getChildByName("clipp_decorate"), nullptr);
    ASSERT_NE(nail()->getBottomSp(), nullptr);
}

TEST_F(nailart, HeartFormulaUsesTheLevelsNumbers) {
    struct Case {
        int total, done, levelPoints;
        float expected;
    };
    // done: fingers the level already counts (5 minus those not done).
    // Ordered by done fingers: the level's flags only go up.
    for (const Case& c : {Case{7, 0, 2, 0.0f}, Case{6, 3, 1, 50.0f}, Case{7, 5, 0, 100.0f},
                          Case{7, 5, -3, 100.0f}, Case{0, 5, 0, 0.0f}}) {
        LevelThreeLayer& level = *three;
        for (int i = 0; i < 5; ++i) {
            if (i < c.done) {
                level.setFingerClicked(i);
            }
        }
        closeUp->setTotalPointsNum(c.total);
        closeUp->setLevelCurPointsNum(c.levelPoints);
        closeUp->updateHeartPrograss();
        EXPECT_FLOAT_EQ(closeUp->getPercentage(), c.expected)
            << c.total << " " << c.done << " " << c.levelPoints;
        EXPECT_FLOAT_EQ(closeUp->getHeartProgress()->getPercentage(), closeUp->getPercentage());
    }
}

TEST_F(nailart, FirstPolishStampInsideTheNailCountsOnce) {
    openPanel(FingerLayer2::kPolish);
    ASSERT_TRUE(closeUp->getCanRenderPolish());
    EXPECT_FALSE(three->getFingerHasClicked(0));
    const float before = closeUp->getPercentage();

    // A touch beside the nail paints nothing that shows and counts nothing.
    tap({150.0f, 823.0f});
    frames(3);
    EXPECT_FALSE(closeUp->hasAnyClick());

    touchDown(closeUpNailPoint(0.5f, 0.5f));
    frames(2);
    EXPECT_TRUE(closeUp->hasAnyClick());
    EXPECT_TRUE(three->getFingerHasClicked(0));
    const float counted = closeUp->getPercentage();
    EXPECT_GT(counted, before);
    // Later stamps do not recompute the bar: changed numbers would show if they did.
    closeUp->setLevelCurPointsNum(0);
    for (int i = 0; i < 5; ++i) {
        touchMove(closeUpNailPoint(0.3f + 0.1f * i, 0.5f));
        frames();
    }
    touchUp(closeUpNailPoint(0.7f, 0.5f));
    EXPECT_FLOAT_EQ(closeUp->getPercentage(), counted);
}

TEST_F(nailart, EachToolSoundsWhenItWorksOnTheNail) {
    const char* const polish = "audio/tool_polish.wav";
    const char* const ornament = "audio/tool_ornament.wav";
    struct Placed {
        int category;
        int card;
        const char* sound;
    };
    const Placed placed[] = {
        {FingerLayer2::kPattern, 3, "audio/tool_pattern.wav"},
        {FingerLayer2::kSticker, 4, "audio/tool_sticker.wav"},
    };
    // Long enough that every sound started here is still playing when the test looks.
    for (const char* sound : {polish, ornament, placed[0].sound, placed[1].sound}) {
        gametest::writeSilentWav(resources.path() / sound, 30.0f);
    }
    eng::AudioEngine& mixer = eng::AudioEngine::getInstance();

    // Polish: a stroke beside the nail is silent, a stroke over it sounds once however long it rubs.
    openPanel(FingerLayer2::kPolish);
    tap({150.0f, 823.0f});
    frames(3);
    EXPECT_FALSE(mixer.isEffectLoaded(polish));
    std::size_t playing = mixer.getActiveEffectCount();
    rubNail(3);
    EXPECT_TRUE(mixer.isEffectLoaded(polish));
    EXPECT_EQ(mixer.getActiveEffectCount(), playing + 1) << "once per stroke";
    playing = mixer.getActiveEffectCount();
    rubNail(3);
    EXPECT_EQ(mixer.getActiveEffectCount(), playing + 1) << "the next stroke sounds again";

    for (const Placed& c : placed) {
        openPanel(c.category);
        EXPECT_FALSE(mixer.isEffectLoaded(c.sound)) << c.sound;
        choose(c.category, c.card);
        EXPECT_TRUE(mixer.isEffectLoaded(c.sound)) << c.sound;
    }

    // An ornament sounds when it is stuck on, not when its card is chosen.
    openPanel(FingerLayer2::kOrnament);
    choose(FingerLayer2::kOrnament, 2);
    EXPECT_FALSE(mixer.isEffectLoaded(ornament));
    tap(closeUpNailPoint(0.5f, 0.5f));
    EXPECT_TRUE(mixer.isEffectLoaded(ornament));
}

TEST_F(nailart, PolishLiesOnlyInsideTheOutlineOfTheChosenShape) {
    // Each outline is 8 % smaller than the one before: the round outline kept for a later shape paints
    // outside it, a smaller shape's outline leaves much of the nail bare.
    for (int shape = 1; shape <= kNailShapeCount; ++shape) {
        closeWithBack();
        chooseShape(shape);
        ASSERT_EQ(three->getShapeNum(), shape);
        // A different finger each time, the thumb's hidden nail first.
        const int finger = shape;
        ASSERT_EQ(openFinger(finger), closeUp) << "shape " << shape;
        openPanel(FingerLayer2::kPolish);
        ASSERT_TRUE(closeUp->getCanRenderPolish());

        // Rubbing everywhere, even far past the rim, colours the nail only inside its outline.
        rubNail(10);
        touchDown({100.0f, 600.0f});
        touchMove({700.0f, 1000.0f});
        frames();
        touchUp({700.0f, 1000.0f});
        const eng::RefPtr<eng::Image> photo = polishPhoto();
        int inside = 0, painted = 0, outside = 0;
        for (int y = 0; y < kNailHeight; ++y) {
            for (int x = 0; x < kNailWidth; ++x) {
                const bool in = insideOutline(shape, x, y);
                inside += in;
                painted += in && alphaOf(photo.get(), x, y) > 0;
                outside += !in && alphaOf(photo.get(), x, y) > 0;
            }
        }
        EXPECT_EQ(outside, 0) << "shape " << shape;
        EXPECT_GT(painted, inside * 9 / 10) << "shape " << shape;
    }
}

TEST_F(nailart, AFastStrokeLeavesNoGaps) {
    openPanel(FingerLayer2::kPolish);
    // One move a frame, each across most of the nail: far more than a brush width apart.
    touchDown(closeUpNailPoint(0.1f, 0.5f));
    frames();
    touchMove(closeUpNailPoint(0.9f, 0.5f));
    frames();
    touchUp(closeUpNailPoint(0.9f, 0.5f));
    frames();
    const eng::RefPtr<eng::Image> photo = polishPhoto();
    for (int x = 15; x <= 85; x += 5) {
        EXPECT_GT(alphaOf(photo.get(), x, kNailHeight / 2), 0) << "gap at x " << x;
    }
}

TEST_F(nailart, ChoosingPatternsAndStickers) {
    openPanel(FingerLayer2::kPattern);
    eng::TextureStore& store = eng::TextureStore::getInstance();
    // The plain pattern is drawn but is no work on the nail.
    choose(FingerLayer2::kPattern, 0);
    EXPECT_FALSE(closeUp->hasAnyClick());
    EXPECT_FALSE(three->getFingerHasClicked(0));
    choose(FingerLayer2::kPattern, 3);
    EXPECT_TRUE(closeUp->hasAnyClick());
    EXPECT_TRUE(three->getFingerHasClicked(0));
    // Nothing but the store held the big picture: it is gone as soon as it was drawn.
    EXPECT_EQ(store.findTexture("img/huawen/meijia_bhw_2_3.png"), nullptr);
    const eng::RefPtr<eng::Image> pattern = nail()->getFigureRenderImg();
    EXPECT_GT(alphaOf(pattern.get(), kNailWidth / 2, kNailHeight / 2), 0);
    EXPECT_EQ(alphaOf(pattern.get(), 0, 0), 0) << "cut to the outline";

    // A sticker lies in the polish layer.
    openPanel(FingerLayer2::kSticker);
    const eng::RefPtr<eng::Image> bare = polishPhoto();
    EXPECT_EQ(alphaOf(bare.get(), kNailWidth / 2, kNailHeight / 2), 0);
    choose(FingerLayer2::kSticker, 4);
    const eng::RefPtr<eng::Image> sticker = polishPhoto();
    EXPECT_GT(alphaOf(sticker.get(), kNailWidth / 2, kNailHeight / 2), 0);
    EXPECT_EQ(alphaOf(sticker.get(), 10, kNailHeight / 2), 0) << "a 40-wide sticker at the centre";
    EXPECT_EQ(store.findTexture("img/tiepian/meijia_qhw_2_5.png"), nullptr);
}

TEST_F(nailart, OrnamentsArePlacedByATapAndDraggedByTheirOwnTouch) {
    openPanel(FingerLayer2::kOrnament);
    choose(FingerLayer2::kOrnament, 4);
    ASSERT_TRUE(closeUp->getCanAddDecorate());
    const std::vector<eng::Sprite*>& ornaments = nail()->getDecorateVec();

    // Outside the nail: added, cut away, not counted.
    tap(closeUpNailPoint(-0.3f, 0.5f));
    ASSERT_EQ(ornaments.size(), 1u);
    EXPECT_FALSE(closeUp->hasAnyClick());
    const eng::RefPtr<eng::Image> decoration = nail()->getDecorateRenderImg();
    EXPECT_EQ(coveredPixels(decoration.get()), 0);

    tap(closeUpNailPoint(0.5f, 0.5f));
    ASSERT_EQ(ornaments.size(), 2u);
    eng::Sprite* gem = ornaments[1];
    EXPECT_EQ(gem->getName(), "#meijia_zs_2_5.png");
    EXPECT_TRUE(closeUp->hasAnyClick());
    EXPECT_TRUE(three->getFingerHasClicked(0));

    // A touch on the gem drags it and adds none.
    const eng::Vec2 start = gem->getPosition();
    touchDown(closeUpNailPoint(0.5f, 0.5f));
    frames();
    touchMove(closeUpNailPoint(0.5f, 0.5f) + eng::Vec2{15.0f, 10.0f});
    frames();
    touchUp(closeUpNailPoint(0.5f, 0.5f) + eng::Vec2{15.0f, 10.0f});
    frames();
    EXPECT_EQ(ornaments.size(), 2u);
    EXPECT_EQ(gem->getPosition(), start + eng::Vec2(15.0f, 10.0f));
    EXPECT_EQ(closeUp->getSelectedOrnament(), gem);
}

TEST_F(nailart, PanelButtonsIgnoreTapsWhileAPanelSlidesOrIsUp) {
    tap(toolPoint(FingerLayer2::kPolish));
    ASSERT_TRUE(closeUp->isBusy());
    eng::Node* polish = closeUp->getCurPanel();
    ASSERT_NE(polish, nullptr);
    // A tap while it slides in changes nothing.
    tap(toolPoint(FingerLayer2::kPattern));
    EXPECT_EQ(closeUp->getCurPanel(), polish);
    EXPECT_EQ(closeUp->getPanel(FingerLayer2::kPattern), nullptr);
    frames(20);
    EXPECT_FALSE(closeUp->isBusy());
    const eng::Vec2 resting = polish->getPosition();
    EXPECT_NEAR(resting.y, 1.38f * 150.0f, 0.01f);
    // A second tap on the button of the panel that is up changes nothing either.
    touchDown(closeUpNailPoint(0.5f, 0.5f));
    frames();
    touchUp(closeUpNailPoint(0.5f, 0.5f));
    const eng::Vec2 stamp = closeUp->getStampPoint();
    tap(toolPoint(FingerLayer2::kPolish));
    EXPECT_EQ(closeUp->getCurPanel(), polish);
    EXPECT_FALSE(closeUp->isBusy());
    EXPECT_EQ(polish->getPosition(), resting);
    EXPECT_EQ(closeUp->getStampPoint(), stamp);
}

TEST_F(nailart, ALateCallbackOfAPanelSlidingAwayAppliesNothing) {
    const auto highlighted = [this](int category) {
        const eng::Node* light = closeUp->getPanel(category)->getChildByName("lightBg");
        return light != nullptr && light->isVisible();
    };
    openPanel(FingerLayer2::kPolish);
    CoverView* polishCarousel = closeUp->getCarousel(FingerLayer2::kPolish);
    const eng::Node* polishPanel = closeUp->getPanel(FingerLayer2::kPolish);
    tap(toolPoint(FingerLayer2::kSticker));
    ASSERT_EQ(closeUp->getCurPanel(), closeUp->getPanel(FingerLayer2::kSticker));
    ASSERT_FALSE(closeUp->getCanRenderPolish());
    ASSERT_TRUE(highlighted(FingerLayer2::kSticker));

    // A finger lands on the polish row while its panel leaves (it has barely started to go): the
    // touch-began callback turns nothing off and hides no highlight, neither its own nor the sticker's.
    const eng::Vec2 onPolishRow = polishPanel->getPosition();
    ASSERT_TRUE(polishCarousel->isVisibleInScene());
    touchDown(onPolishRow);
    frames();
    EXPECT_FALSE(closeUp->getCanRenderPolish());
    EXPECT_TRUE(highlighted(FingerLayer2::kSticker));
    EXPECT_TRUE(highlighted(FingerLayer2::kPolish)) << "the leaving panel keeps its highlight";
    touchUp(onPolishRow);
    frames(30);

    // The polish row comes to rest while its panel leaves: polish stays off, the sticker panel's
    // highlight stays, nothing is drawn or counted.
    polishCarousel->cardViewEnd_callBack(nullptr);
    EXPECT_FALSE(closeUp->getCanRenderPolish());
    EXPECT_TRUE(highlighted(FingerLayer2::kSticker));
    EXPECT_FALSE(closeUp->hasAnyClick());
    const eng::RefPtr<eng::Image> photo = polishPhoto();
    EXPECT_EQ(coveredPixels(photo.get()), 0);
}

TEST_F(nailart, WipeNeedsASecondTapAndLeavesTheBarAlone) {
    openPanel(FingerLayer2::kPolish);
    rubNail(4);
    openPanel(FingerLayer2::kOrnament);
    tap(closeUpNailPoint(0.3f, 0.3f));
    ASSERT_EQ(nail()->getDecorateVec().size(), 1u);
    const float bar = closeUp->getPercentage();

    tap(upPoint(0.82f));
    const eng::RefPtr<eng::Image> kept = polishPhoto();
    EXPECT_GT(coveredPixels(kept.get()), 0) << "one tap only arms the wipe";
    tap(upPoint(0.82f));
    const eng::RefPtr<eng::Image> wiped = polishPhoto();
    EXPECT_EQ(coveredPixels(wiped.get()), 0);
    EXPECT_TRUE(nail()->getDecorateVec().empty());
    EXPECT_EQ(nail()->getDecroateContainer()->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(closeUp->getPercentage(), bar);
    EXPECT_TRUE(closeUp->hasAnyClick());
    EXPECT_TRUE(three->getFingerHasClicked(0));

    // Armed taps run out: a single tap later arms again and wipes nothing.
    openPanel(FingerLayer2::kPolish);
    rubNail(3);
    tap(upPoint(0.82f));
    frames(150);
    tap(upPoint(0.82f));
    const eng::RefPtr<eng::Image> again = polishPhoto();
    EXPECT_GT(coveredPixels(again.get()), 0);
}

TEST_F(nailart, ApplyToAllCopiesTheLookToEveryOtherNailIncludingTheHiddenOne) {
    openPanel(FingerLayer2::kPolish);
    rubNail(6);
    openPanel(FingerLayer2::kOrnament);
    tap(closeUpNailPoint(0.4f, 0.6f));
    const eng::RefPtr<eng::Image> mine = nail()->getNailRenderImg();

    closeUp->applyRender();
    const std::vector<NailFlash*>& nails = three->getHand()->getNailFlashVec();
    ASSERT_EQ(nails.size(), 6u);
    for (std::size_t i = 1; i < nails.size(); ++i) {
        ASSERT_NE(nails[i]->getShowSp(), nullptr) << "nail " << i + 1;
        EXPECT_NE(nails[i]->getFigureShowSp(), nullptr);
        EXPECT_NE(nails[i]->getDecorateSp(), nullptr);
        EXPECT_EQ(nails[i]->getDecorateVec().size(), 1u);
        EXPECT_EQ(largestDifference(nails[i]->getShowImg(), mine.get()), 0) << "nail " << i + 1;
    }
    EXPECT_EQ(three->getHasNotClickedFingerNum(), 0);
    EXPECT_EQ(nail()->getClip_nailContainer()->getChildByName("clipp_finger") != nullptr, true)
        << "the nail under edit keeps its live surfaces";

    // With work on other nails now, the button asks a second tap before painting over them.
    closeUp->getApplyButton()->activate();
    EXPECT_NE(closeUp->getApplyButton()->findActionByTag(kConfirmTapTag), nullptr);
}

TEST_F(nailart, BackKeyClosesOnlyTheCloseUp) {
    openPanel(FingerLayer2::kPolish);
    rubNail(3);
    key(eng::KeyCode::Back);
    frames(3);
    EXPECT_FALSE(closeUp->isVisible());
    EXPECT_TRUE(three->isVisible());
    EXPECT_EQ(eng::Stage::getInstance().getScene(), static_cast<eng::Scene*>(scene))
        << "the level was not left";
    EXPECT_EQ(closeUp->getNailFlash(), nullptr);
    EXPECT_EQ(three->getHand()->getNailFlash(1)->getParent(), three->getHand());
}

TEST_F(nailart, ANailBackOnTheHandLooksAsItDidInTheCloseUp) {
    openPanel(FingerLayer2::kPolish);
    choose(FingerLayer2::kPolish, 7);
    rubNail(5);
    openPanel(FingerLayer2::kPattern);
    choose(FingerLayer2::kPattern, 2);
    openPanel(FingerLayer2::kOrnament);
    tap(closeUpNailPoint(0.5f, 0.7f));
    NailFlash* edited = nail();
    const eng::RefPtr<eng::Image> shown = lookOf(edited);

    closeWithBack();
    ASSERT_EQ(edited->getParent(), three->getHand());
    EXPECT_NEAR(edited->getScale(), 0.1418f, 1e-4f);
    const eng::RefPtr<eng::Image> onHand = lookOf(edited);
    EXPECT_LE(largestDifference(shown.get(), onHand.get()), 2);
    EXPECT_GT(coveredPixels(onHand.get()), 0);

    // Opened again, the nail carries its look into new surfaces.
    ASSERT_EQ(openFinger(1), closeUp);
    const eng::RefPtr<eng::Image> reopened = lookOf(edited);
    EXPECT_LE(largestDifference(reopened.get(), onHand.get()), 2);
}

TEST_F(nailart, ANailWithoutPictureOrOutlineGetsNoSurfaces) {
    closeWithBack();
    closeUp->setVisible(true);
    struct Case {
        const char* nailFrame;
        int shape;
    };
    // No nail picture; a shape number whose outline frame is missing ("yuan" stands in, so remove it).
    eng::FrameAtlas::getInstance().removeFrame("meijia_yuan_2.png");
    for (const Case& c : {Case{"no_such_nail.png", 2}, Case{"meijia_yuan_1.png", 1}}) {
        eng::RefPtr<NailFlash> loose(NailFlash::createByFrameName(c.nailFrame));
        closeUp->addNail(loose.get(), 2, c.shape);
        EXPECT_EQ(closeUp->getPolishSurface(), nullptr) << c.nailFrame;
        EXPECT_EQ(closeUp->getPatternSurface(), nullptr) << c.nailFrame;
        openPanel(FingerLayer2::kPolish);
        closeUp->render_polish();
        closeUp->render_figure(3);
        closeUp->render_paster(2);
        closeUp->resetNail();
        EXPECT_FALSE(closeUp->hasAnyClick());
        closeUp->setNailFlash(nullptr);
        loose->detach();
    }
}
