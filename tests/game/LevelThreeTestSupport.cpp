/*
 * Builds the pictures level three needs in memory and on disk, then drives the level by touches at
 * computed window points. Set-up fills the shared atlas before a test starts the level, and
 * starting it stores the layer that the later helpers work through. The close-up helpers depend on
 * order: a finger is opened first, then a panel, a card or a rub, and closing comes last. One
 * ellipse function serves both the masks and the outline query, so expected and drawn edges agree
 * pixel for pixel. The image helpers compare results without leaving the nail changed.
 */
#include "LevelThreeTestSupport.h"

#include "game/hand/NailFlash.h"
#include "game/hand/NailShape.h"
#include "game/level/GameScene.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/menus/CoverView.h"

#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/RenderTexture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace gametest {

namespace {

// A frame of a picture painted pixel by pixel (straight alpha); (x, y) from the bottom-left corner.
void addPaintedFrame(const std::string& name, int width, int height,
                     const std::function<eng::Rgba(int x, int y)>& paint) {
    // Four bytes a pixel; the width is widened before multiplying, so the product is computed in
    // size_t.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // Memory rows run from the top while paint counts y from the bottom: in a picture 130
            // high, row 0 asks for y = 129.
            const eng::Rgba c = paint(x, height - 1 - row);
            uint8_t* p = &pixels[(static_cast<std::size_t>(row) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    eng::Image* image = eng::Image::create();
    image->initFromPixels(pixels.data(), width, height, false);
    // Each name gets a texture key of its own, so painted pictures do not share a texture.
    eng::Texture* texture = eng::TextureStore::getInstance().loadTexture(image, "/test-frames/" + name);
    eng::FrameAtlas::getInstance().addFrame(
        eng::AtlasFrame::createWithTexture(
            texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

// Such a frame has its full size but no visible pixel, so it adds nothing to a nail's look.
void addClearFrame(const std::string& name, int width, int height) {
    addPaintedFrame(name, width, height, [](int, int) { return eng::Rgba(0, 0, 0, 0); });
}

bool insideEllipse(int shape, int x, int y, int width, int height) {
    const float shrink = 1.0f - 0.08f * static_cast<float>(shape - 1);
    const float dx = (static_cast<float>(x) + 0.5f - width / 2.0f) / (width / 2.0f * shrink);
    const float dy = (static_cast<float>(y) + 0.5f - height / 2.0f) / (height / 2.0f * shrink);
    return dx * dx + dy * dy <= 1.0f;
}

// Alpha is either 255 or 0, with no soft edge, so a cut pixel is kept whole or removed whole.
void addMask(const std::string& name, int shape, int width, int height) {
    addPaintedFrame(name, width, height, [shape, width, height](int x, int y) {
        return insideEllipse(shape, x, y, width, height) ? eng::Rgba(255, 255, 255, 255)
                                                         : eng::Rgba(0, 0, 0, 0);
    });
}

} // namespace

void LevelThreeFixture::SetUp() {
    // The base fixture is set up first; the pictures then go into the shared atlas and texture
    // store before the test body runs.
    LevelFixture::SetUp();
    addLevelThreePictures();
}

void LevelThreeFixture::addLevelThreePictures() {
    for (const char* frame : {"meijia_y.png", "meijia_fy.png", "meijia_f.png", "meijia_ty.png",
                              "meijia_j.png", "zhuangshi_anniu_zwx.png", "paizhao_1.png", "meijia_zjy.png",
                              "meijia_bhw.png", "meijia_qhw.png", "meijia_zs.png"}) {
        addFrame(frame, 100, 100);
    }
    for (const char* frame : {"meijia_fanhui.png", "meijia_quanbu.png", "meijia_huanyuan.png"}) {
        addFrame(frame, 80, 80);
    }
    addFrame("shou_dh_2.png", 60, 90);
    addFrame("jiguang_1.png", 300, 200);
    addFrame("jiguang_2.png", 200, 120);
    addFrame("jiguang_3.png", 300, 200);
    addFrame("zhuangshi_biao.png", 100, 120);
    addFrame("zhuangshi_biao_1.png", 70, 70);
    addFrame("zhuangshi_biao_2.png", 10, 30);
    addFrame("meijia_xuankuang_3.png", 740, 200);
    addFrame("meijia_xuankuang_1.png", 740, 60);
    addFrame("meijia_xuankuang_2_6.png", 130, 150);
    addFrame("meijia_xuankuang_2_4.png", 90, 90);
    addFrame("meijia_xuankuang_2_2.png", 90, 90);
    addFrame("meijia_xuankuang_2_8.png", 150, 170);
    for (int i = 0; i <= 9; ++i) {
        for (const char* pattern : {"meijia_bhw_1_%d.png", "meijia_qhw_1_%d.png", "meijia_zs_1_%d.png"}) {
            // The longest name, such as meijia_bhw_1_9.png, has 18 characters and its terminator,
            // well within 32.
            char name[32];
            std::snprintf(name, sizeof name, pattern, i);
            addFrame(name, 130, 150);
        }
        addFrame("meijia_zs_2_" + std::to_string(i) + ".png", 20, 20);
    }
    // The suffixes differ between the sets: a finger nail's mask is number 2, the thumb's is
    // number 3. The thumb's number 2 is solid, while the remaining pictures are clear.
    for (int shape = 1; shape <= kNailShapeCount; ++shape) {
        const std::string word = nailShapeWord(shape);
        addClearFrame("meijia_" + word + "_1.png", kNailWidth, kNailHeight);
        addMask("meijia_" + word + "_2.png", shape, kNailWidth, kNailHeight);
        addClearFrame("meijia_" + word + "_3.png", kNailWidth, kNailHeight);
        addClearFrame("muzhi_" + word + "_1.png", kThumbWidth, kThumbHeight);
        addFrame("muzhi_" + word + "_2.png", kThumbWidth, kThumbHeight);
        addMask("muzhi_" + word + "_3.png", shape, kThumbWidth, kThumbHeight);
    }
    writePicture("img/bg/meijia_shouzhi_1.png", 400, 1100);
    // Patterns are as large as the nail, so one covers it fully before the mask cuts it.
    for (int i = 0; i <= 7; ++i) {
        writePicture("img/huawen/meijia_bhw_2_" + std::to_string(i) + ".png", kNailWidth, kNailHeight);
    }
    for (int i = 1; i <= 9; ++i) {
        writePicture("img/tiepian/meijia_qhw_2_" + std::to_string(i) + ".png", 40, 40);
    }
}

void LevelThreeFixture::writeShapeSheets() const {
    // Writes one sheet of six frames per shape, from levelLayer3_3 for shape 1 to levelLayer3_7
    // for shape 5. The frame names equal those added in memory; a test that checks the sheets
    // calls this before it starts the level.
    for (int shape = 1; shape <= kNailShapeCount; ++shape) {
        const std::string word = nailShapeWord(shape);
        writeSheet("img/levelLayer3_" + std::to_string(shape + 2) + ".plist",
                   {{"meijia_" + word + "_1.png", kNailWidth, kNailHeight},
                    {"meijia_" + word + "_2.png", kNailWidth, kNailHeight},
                    {"meijia_" + word + "_3.png", kNailWidth, kNailHeight},
                    {"muzhi_" + word + "_1.png", kThumbWidth, kThumbHeight},
                    {"muzhi_" + word + "_2.png", kThumbWidth, kThumbHeight},
                    {"muzhi_" + word + "_3.png", kThumbWidth, kThumbHeight}});
    }
}

LevelThreeLayer* LevelThreeFixture::startLevelThree() {
    startGame(3);
    // Stays null when there is no scene or its layer is of another class, so a test asserts the
    // result before it uses the layer.
    three = scene ? dynamic_cast<LevelThreeLayer*>(scene->getCurLayer()) : nullptr;
    return three;
}

eng::Vec2 LevelThreeFixture::shapePoint(int shape) const {
    // The buttons stand 0.14 of the 768 wide window apart: shape 1 at x = 168.96, shape 5 at
    // 599.04.
    return {(0.22f + 0.14f * static_cast<float>(shape - 1)) * 768.0f, 70.5f};
}

void LevelThreeFixture::tapShape(int shape) {
    tap(shapePoint(shape));
}

void LevelThreeFixture::chooseShape(int shape) {
    tapShape(shape);
    // The second tap is sent only if the first did not change the shape, that is, when it merely
    // asked. A bare hand, or a shape already chosen, gets a single tap.
    if (three && three->getShapeNum() != shape) {
        tapShape(shape);
    }
}

eng::Vec2 LevelThreeFixture::handNailPoint(int finger) const {
    // Nail places as fractions of the hand, in finger order with the thumb last. The finger must
    // be 1 to 5, as it indexes the table less one.
    static const eng::Vec2 kPlaces[] = {
        {0.0641f, 0.7409f}, {0.312f, 0.9144f}, {0.51f, 0.9612f}, {0.7223f, 0.8878f}, {0.9361f, 0.5502f}};
    const eng::Vec2& p = kPlaces[finger - 1];
    return handPoint(p.x, p.y);
}

eng::Vec2 LevelThreeFixture::toolPoint(int category) const {
    // The category, 0 to 3, is the index into the table: category 1 gives x = 307.2, and y is 70.5
    // for all of them.
    const float fx[] = {0.2f, 0.4f, 0.6f, 0.8f};
    return {fx[category] * 768.0f, 0.47f * 150.0f};
}

// The bar's lower edge is at 1155 and its buttons sit 64 above it, so y is 1219, within the 1280
// high window.
eng::Vec2 LevelThreeFixture::upPoint(float fx) const {
    // The top bar is 200 high and 75 of it lies above the window.
    return {fx * 768.0f, 1280.0f + 75.0f - 200.0f + 0.32f * 200.0f};
}

// Fractions run from the nail's lower left corner: (0.5, 0.5) is (384, 823) and (0.05, 0.05) is
// (339, 764.5).
eng::Vec2 LevelThreeFixture::closeUpNailPoint(float fx, float fy) const {
    return {384.0f + (fx - 0.5f) * kNailWidth, 823.0f + (fy - 0.5f) * kNailHeight};
}

FingerLayer2* LevelThreeFixture::openFinger(int finger) {
    tap(handNailPoint(finger));
    frames();
    // Null means that no close-up opened, for instance because the lamp is out; for finger 5 the
    // close-up edits nail 6.
    return three ? three->getCloseUp() : nullptr;
}

void LevelThreeFixture::closeWithBack() {
    // The level's home button answers at the same point, so call this only while a close-up is
    // open.
    tap(upPoint(0.18f));
    frames();
}

void LevelThreeFixture::openPanel(int category) {
    tap(toolPoint(category));
    frames(20);
}

void LevelThreeFixture::choose(int category, int index) {
    // The close-up must be open, as it is used here without a check.
    CoverView* carousel = three->getCloseUp()->getCarousel(category);
    ASSERT_NE(carousel, nullptr);
    // Places the card in the middle and then calls the end-of-slide handler by hand, so the choice
    // takes effect without a swipe.
    carousel->startMiddleIndex(index);
    carousel->cardViewEnd_callBack(nullptr);
    frames();
}

// Needs at least two rows, because the row spacing divides by rows - 1. The touch starts at the
// lower left and stays down until the last row is done.
void LevelThreeFixture::rubNail(int rows) {
    touchDown(closeUpNailPoint(0.05f, 0.05f));
    frames();
    for (int row = 0; row < rows; ++row) {
        const float fy = 0.05f + 0.9f * static_cast<float>(row) / static_cast<float>(rows - 1);
        // Even rows run left to right and odd rows right to left, so the finger passes from row to
        // row without crossing back over the nail.
        const float from = row % 2 == 0 ? 0.05f : 0.95f;
        const float to = 1.0f - from;
        // Five moves a row, at 0.05, 0.275, 0.5, 0.725 and 0.95 of the width, which are 22.5 units
        // apart.
        for (int step = 0; step <= 4; ++step) {
            touchMove(closeUpNailPoint(from + (to - from) * static_cast<float>(step) / 4.0f, fy));
            frames();
        }
    }
    touchUp(closeUpNailPoint(0.5f, 0.95f));
    frames();
}

eng::RefPtr<eng::Image> LevelThreeFixture::lookOf(NailFlash* nail) {
    const int width = static_cast<int>(nail->getContentSize().width);
    const int height = static_cast<int>(nail->getContentSize().height);
    eng::RefPtr<eng::RenderTexture> target = eng::RenderTexture::create(width, height);
    // The placement is saved first, since the nail itself is drawn, not a copy, and has to return
    // to its place on the hand.
    const eng::Vec2 position = nail->getPosition();
    const eng::Vec2 anchor = nail->getAnchorPoint();
    const float rotation = nail->getRotation();
    const float scale = nail->getScale();
    const bool visible = nail->isVisible();
    // With its anchor in the middle, the nail placed at the target's centre fills the picture
    // exactly.
    nail->setPosition(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    nail->setAnchorPoint({0.5f, 0.5f});
    nail->setRotation(0.0f);
    nail->setScale(1.0f);
    // Nail 6 is normally hidden, and a hidden node would leave the picture empty.
    nail->setVisible(true);
    // Starts from full transparency, so whatever alpha the picture ends up with comes from the
    // nail.
    target->beginCleared(0, 0, 0, 0);
    target->drawNode(nail);
    target->end();
    nail->setPosition(position);
    nail->setAnchorPoint(anchor);
    nail->setRotation(rotation);
    nail->setScale(scale);
    nail->setVisible(visible);
    return target->copyToImage();
}

int LevelThreeFixture::largestDifference(const eng::Image* a, const eng::Image* b) {
    if (a == nullptr || b == nullptr || a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) {
        // The greatest difference a byte can have, so a missing picture or a wrong size fails any
        // check for closeness.
        return 255;
    }
    int largest = 0;
    // Compares byte by byte, alpha included, so both images must have the same pixel format.
    // Values of 200 and 197 give 3.
    for (std::size_t i = 0; i < a->getDataLen(); ++i) {
        largest = std::max(largest, std::abs(int(a->getData()[i]) - int(b->getData()[i])));
    }
    return largest;
}

int LevelThreeFixture::alphaOf(const eng::Image* image, int x, int y) {
    // getPixel counts rows from the top, so y = 0 is turned into the last row.
    return image->getPixel(x, image->getHeight() - 1 - y).a;
}

bool LevelThreeFixture::insideOutline(int shape, int x, int y) {
    // Uses the finger nail's size, not the thumb's, so it does not answer for pixels of the 24 x
    // 28 thumb.
    return insideEllipse(shape, x, y, kNailWidth, kNailHeight);
}

} // namespace gametest
