// The paintable nail: photographs of its layers, flattening, ornament copies and the nail bed.
#include "LevelTestSupport.h"

#include "game/hand/NailFlash.h"

#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/node/StencilClip.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using gametest::LevelFixture;

namespace {

// Takes a nail through its photograph and flatten cycle: a get...RenderImg call draws one
// container into an image, a setter hands that image back to the nail, and the matching
// ...RenderToSp turns it into a single flat sprite that replaces the layer. The image must be
// stored before the flatten call, which reads it from the nail. Ornaments, the nail bed and
// refresh are tested around that cycle on the same fixture. The fixture registers the frames by
// size, and those sizes become the sizes of the nails and so of their photographs.
class nailflash : public LevelFixture {
protected:
    // The sizes matter to the tests: 200 x 300 is exactly five times 40 x 60, so a relative place
    // on the big nail comes out in whole numbers on the small one. "no_such_frame.png" must stay
    // unregistered, because the zero-size test relies on it.
    void SetUp() override {
        LevelFixture::SetUp();
        addFrame("meijia_yuan_1.png", 40, 60);
        addFrame("big_nail.png", 200, 300);
        addFrame("meijia_yuan_3.png", 40, 60);
        addFrame("meijia_zs_2_1.png", 10, 10);
    }
    // A clip named as the close-up names it, showing a 20 x 60 coloured strip on the nail's left half.
    static eng::StencilClip* leftHalfClip(const std::string& name) {
        // The stencil spans the whole 40 x 60 nail and cuts nothing off the strip. The clear right
        // half of a photograph therefore comes from the strip being only 20 wide.
        eng::ColorLayer* stencil = eng::ColorLayer::create({255, 255, 255, 255}, 40, 60);
        eng::StencilClip* clip = eng::StencilClip::create(stencil);
        clip->setName(name);
        clip->addChild(eng::ColorLayer::create({255, 0, 0, 255}, 20, 60));
        return clip;
    }
    // The sizes are compared first, so memcmp runs only on images of equal width and height. It
    // uses the length of the first buffer for both, so the two images must also share a pixel
    // format.
    static bool samePixels(const eng::Image* a, const eng::Image* b) {
        return a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight() &&
               std::memcmp(a->getData(), b->getData(), a->getDataLen()) == 0;
    }
    // Looks at the alpha byte of each four-byte pixel, at offsets 3, 7, 11 and so on, and ignores
    // the colour bytes. An image without data counts as transparent, so a caller that cares must
    // check the size itself.
    static bool transparent(const eng::Image* image) {
        const uint8_t* p = image->getData();
        for (std::size_t i = 3; i < image->getDataLen(); i += 4) {
            if (p[i] != 0) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

TEST_F(nailflash, PhotographsAreStableAndFlatteningReplacesTheLayer) {
    NailFlash* nail = NailFlash::createByFrameName("meijia_yuan_1.png");
    ASSERT_NE(nail, nullptr);
    // The nail joins no scene in this test, so this reference is what holds it until the end.
    eng::RefPtr<NailFlash> keep(nail);
    nail->getClip_nailContainer()->addChild(leftHalfClip("clipp_finger"));

    const eng::RefPtr<eng::Image> first = nail->getNailRenderImg();
    const eng::RefPtr<eng::Image> second = nail->getNailRenderImg();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 40);
    EXPECT_EQ(first->getHeight(), 60);
    EXPECT_TRUE(samePixels(first.get(), second.get()));
    // Row 0 is the top: the strip is on the left, clear on the right.
    EXPECT_EQ(first->getPixel(5, 30).r, 255);
    EXPECT_EQ(first->getPixel(35, 30).a, 0);

    // Spare images go when the layer is flattened.
    nail->setStencilImg(eng::Image::create());
    // Has to come before nailRenderToSp, which builds the flat sprite from the stored image.
    nail->setShowImg(first);
    nail->nailRenderToSp();
    ASSERT_NE(nail->getShowSp(), nullptr);
    EXPECT_EQ(nail->getStencilImg(), nullptr);
    EXPECT_EQ(nail->getClip_nailContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(nail->getClip_nailContainer()->getChildByName("showSp"), nail->getShowSp());
    // Half of 40 x 60: the flat sprite sits at the nail's centre and covers the area its layers
    // covered.
    EXPECT_EQ(nail->getShowSp()->getPosition(), eng::Vec2(20, 30));

    const eng::RefPtr<eng::Image> flat = nail->getNailRenderImg();
    EXPECT_TRUE(transparent(flat.get())) << "no clip any more: nothing to photograph";
    // A second flattening replaces the flat sprite.
    nail->setShowImg(flat);
    // The stored image is fully transparent but still has 40 x 60 pixels, so it can become a
    // sprite. The count stays at 1 only if the earlier showSp is taken out.
    nail->nailRenderToSp();
    EXPECT_EQ(nail->getClip_nailContainer()->getChildrenCount(), 1u);
}

TEST_F(nailflash, ImageSettersKeepTheNewImageAndLetTheOldOneGo) {
    eng::RefPtr<NailFlash> nail(NailFlash::createByFrameName("meijia_yuan_1.png"));
    // adopt takes over the reference that new created, so the count starts at 1. The setter adds
    // its own, giving 2, and replacing the image brings it back to 1.
    const auto a = eng::RefPtr<eng::Image>::adopt(new eng::Image());
    nail->setFigureShowImg(a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    nail->setFigureShowImg(eng::RefPtr<eng::Image>::adopt(new eng::Image()));
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the previous image was let go";
    nail->figureRenderToSp(); // an empty image cannot become a texture: nothing happens
    EXPECT_EQ(nail->getFigureShowSp(), nullptr);
}

TEST_F(nailflash, RefreshDropsPaintButKeepsTheBedAndClearsEveryFlatSprite) {
    eng::RefPtr<NailFlash> nail(NailFlash::createByFrameName("meijia_yuan_1.png"));
    nail->getClip_figureContainer()->addChild(leftHalfClip("clipp_figure"));
    // Both layers are photographed, stored and flattened before refresh, so that the null checks
    // after it prove something was cleared.
    nail->setFigureShowImg(nail->getFigureRenderImg());
    nail->figureRenderToSp();
    ASSERT_NE(nail->getFigureShowSp(), nullptr);
    nail->getClip_nailContainer()->addChild(leftHalfClip("clipp_finger"));
    nail->setShowImg(nail->getNailRenderImg());
    nail->nailRenderToSp();
    eng::Sprite* bed = nail->addBottomSp("meijia_yuan_3.png");
    EXPECT_EQ(nail->addBottomSp("meijia_yuan_3.png"), bed) << "one bed only";
    EXPECT_EQ(bed->getName(), "nailBottom");
    // Below the default order of 0, so the bed is drawn beneath the nail's layers.
    EXPECT_EQ(bed->getDrawOrder(), -10);

    nail->refresh();
    EXPECT_EQ(nail->getShowImg(), nullptr);
    EXPECT_EQ(nail->getFigureShowImg(), nullptr);
    EXPECT_EQ(nail->getDecorateImg(), nullptr);
    EXPECT_EQ(nail->getShowSp(), nullptr);
    // Its sprite was removed with the container's children, so no stale pointer is kept.
    EXPECT_EQ(nail->getFigureShowSp(), nullptr);
    EXPECT_EQ(nail->getClip_figureContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(nail->getClip_nailContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(nail->getBottomSp(), bed);
    nail->delBottomSp();
    EXPECT_EQ(nail->getBottomSp(), nullptr);
    EXPECT_EQ(bed->getParent(), nullptr);
}

TEST_F(nailflash, DecorationFallsBackToTheFloorAndOrnamentsCopyByRelativePlace) {
    eng::RefPtr<NailFlash> big(NailFlash::createByFrameName("big_nail.png"));
    eng::RefPtr<NailFlash> small(NailFlash::createByFrameName("meijia_yuan_1.png"));
    eng::Sprite* ornament = big->addOrnament("#meijia_zs_2_1.png", {100, 150});
    ASSERT_NE(ornament, nullptr);
    // A turn other than 0 is needed here, or the later check could not tell a rotation that was
    // left out from one that was copied.
    ornament->setRotation(30);

    // Without "clipp_decorate" the floor itself is photographed.
    const eng::RefPtr<eng::Image> photo = big->getDecorateRenderImg();
    ASSERT_NE(photo, nullptr);
    // Image rows count from the top and node positions from the bottom, so y = 150 on a nail 300
    // high is row 299 - 150 = 149.
    EXPECT_GT(photo->getPixel(100, 299 - 150).a, 0);
    EXPECT_EQ(photo->getPixel(10, 10).a, 0);

    small->addOrnament("#meijia_zs_2_1.png", {5, 5}); // replaced by the copy
    small->clearSelfAndCopyOtherDecorate(big.get());
    ASSERT_EQ(small->getDecorateVec().size(), 1u);
    eng::Sprite* copy = small->getDecorateVec()[0];
    EXPECT_EQ(copy->getName(), "#meijia_zs_2_1.png");
    // (100, 150) on 200 x 300 is half way along both sides, and half of 40 x 60 is (20, 30).
    EXPECT_EQ(copy->getPosition(), eng::Vec2(20, 30));
    EXPECT_FLOAT_EQ(copy->getRotation(), 0.0f) << "rotation is not copied";
    EXPECT_EQ(small->getDecroateContainer()->getChildrenCount(), 1u);
}

TEST_F(nailflash, OrnamentListenersAreClonedOntoEachOrnamentAndRemoved) {
    eng::Scene* stage = eng::Scene::create();
    NailFlash* nail = NailFlash::createByFrameName("big_nail.png");
    nail->setPosition(384, 640);
    stage->addChild(nail);
    // The close-up puts the floor into the decoration layer.
    nail->getClip_decroateContainer()->addChild(nail->getDecorateFloor());
    for (const float x : {50.0f, 150.0f}) {
        nail->addOrnament("#meijia_zs_2_1.png", {x, 150});
    }
    runScene(stage);
    int began = 0;
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->onTouchBegan = [&began](eng::Touch*, eng::Event*) {
        ++began;
        // Declining the touch leaves it free for the other clone, so one tap counts 1 + 1 = 2. The
        // callback checks no position and counts whatever touch reaches it.
        return false;
    };
    nail->addDecorateListener(listener);
    tap({384, 640});
    EXPECT_EQ(began, 2) << "one clone per ornament";
    nail->delDecorateListener();
    tap({384, 640});
    EXPECT_EQ(began, 2);
}

TEST_F(nailflash, ZeroSizeNailMakesNoSurfaces) {
    eng::RefPtr<NailFlash> nail(NailFlash::createByFrameName("no_such_frame.png"));
    ASSERT_NE(nail, nullptr);
    EXPECT_EQ(nail->getContentSize(), eng::Size());
    EXPECT_EQ(nail->getNailRenderImg(), nullptr);
    EXPECT_EQ(nail->getDecorateRenderImg(), nullptr);
    // No image could be made or stored, so flattening has to cope with a null one and leave the
    // sprite null.
    nail->nailRenderToSp();
    EXPECT_EQ(nail->getShowSp(), nullptr);
}
