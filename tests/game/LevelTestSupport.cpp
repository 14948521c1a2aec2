#include "LevelTestSupport.h"

#include "game/hand/Hand.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"

namespace gametest {

namespace {
constexpr int kBarWidth = 384;
constexpr int kBarHeight = 150;
} // namespace

void LevelFixture::SetUp() {
    SceneFixture::SetUp();
    // Logic-only fixtures leave context and renderer null.
    if (!drawsFrames()) {
        addLevelPictures();
        return;
    }
    context = eng::HeadlessContext::create(768, 1280);
    ASSERT_NE(context, nullptr) << "no headless GL context";
    renderer = std::make_unique<eng::Renderer>(*context);
    // The stage gets a plain pointer; the fixture keeps ownership.
    eng::Stage::getInstance().setRenderer(renderer.get());
    addLevelPictures();
}

// The base tears down first, while the renderer and context still exist. The renderer goes before
// the context it was built on.
void LevelFixture::TearDown() {
    SceneFixture::TearDown();
    renderer.reset();
    context.reset();
}

void LevelFixture::endFrame() {
    if (context) {
        context->swapBuffers();
    }
}

void LevelFixture::addLevelPictures() {
    writePicture("img/hand/shou_1.png", kHandWidth, kHandHeight);
    writePicture("img/bg/xiangzao_1.png", kHandWidth, kHandHeight);
    writePicture("img/bg/xiangzao_2.png", kHandWidth, kHandHeight);
    writePicture("img/bg/beijing_sp_3.jpg", 768, 1280);
    writePicture("img/shuzi_zise.png", 200, 30);
    addFrame("youxijiemian_2.png", kBarWidth, 200);
    addFrame("youxijiemian_3.png", kBarWidth, kBarHeight);
    addFrame("youxijiemian_4.png", 120, 80);
    addFrame("xin_jdt_1.png", 300, 30);
    addFrame("xin_jdt_2.png", 400, 40);
    addFrame("anniu_zhuye.png", 80, 80);
    addFrame("anniu_xiayiye.png", 80, 80);
    addFrame("shou_dh_1.png", 60, 90);
    for (const char* tray : {"xiangzao.png", "pengtou.png", "maojing.png", "hushouye.png"}) {
        addFrame(tray, 100, 100);
    }
    addFrame("xiangzao_3.png", 100, 70);
    addFrame("pengtou_3.png", 100, 140);
    addFrame("pengtou_3_1.png", 40, 40);
    addFrame("maojing_3.png", 100, 80);
    addFrame("hushouye_3.png", 60, 120);
    addFrame("baidian.png", 60, 60);
    addFrame("mouth.png", 40, 40);
    addFrame("tool_tips1.png", 40, 40);
    addFrame("maojing_1_1.png", 20, 24);
    addFrame("maojing_1_2.png", 20, 24);
    addFrame("hushouye_1.png", 80, 60);
    addFrame("hushouye_2.png", 300, 200);
    for (int finger = 1; finger <= 5; ++finger) {
        addFrame("youxijiemian_5_" + std::to_string(finger) + ".png", 40, 50);
    }
}

// The pass level is set before the scene is created, so the scene can pick it up.
GameScene* LevelFixture::startGame(int passLevel) {
    GameData::getInstance()->setPassLevel(passLevel);
    scene = dynamic_cast<GameScene*>(SceneManager::getInstance()->createScene("GameScene"));
    runScene(scene);
    return scene;
}

LevelOneLayer* LevelFixture::startLevelOne() {
    startGame(1);
    level = scene ? dynamic_cast<LevelOneLayer*>(scene->getCurLayer()) : nullptr;
    return level;
}

// Valid for tags 11 to 14 only, since the tag indexes the table directly. Tag 12 gives x = 0.4 *
// 768 = 307.2 and y = 0.47 * 150 = 70.5.
eng::Vec2 LevelFixture::trayPoint(int tag) const {
    const float fx[] = {0.2f, 0.4f, 0.6f, 0.8f};
    // The bottom bar is centred at the bottom of the window: its origin is the window's.
    return {fx[tag - 11] * 2.0f * kBarWidth, 0.47f * kBarHeight};
}

// The fraction (0.5, 0.5) is the hand's centre at (384, 524.8); (0, 0) is its bottom-left corner
// at (184, 274.8).
eng::Vec2 LevelFixture::handPoint(float fx, float fy) const {
    const eng::Vec2 centre{384.0f, 0.41f * 1280.0f};
    return {centre.x + (fx - 0.5f) * kHandWidth, centre.y + (fy - 0.5f) * kHandHeight};
}

// Each leg starts where the last one ended. With release false the tool stays held at the last
// point, and the caller has to lift it.
void LevelFixture::dragTool(int tag, const std::vector<eng::Vec2>& points, bool release, int steps) {
    eng::Vec2 at = trayPoint(tag);
    touchDown(at);
    frames();
    for (const eng::Vec2& point : points) {
        const eng::Vec2 from = at;
        for (int s = 1; s <= steps; ++s) {
            // Measured from the leg's start, so rounding does not build up: four steps land at
            // 1/4, 1/2, 3/4 and the end.
            at = from + (point - from) * (static_cast<float>(s) / steps);
            touchMove(at);
            frames();
        }
    }
    if (release) {
        touchUp(at);
        frames(90);
    }
}

int LevelFixture::alphaAt(eng::RenderTexture* texture, int x, int y) {
    const eng::RefPtr<eng::Image> image = texture->copyToImage();
    // Image rows count from the top, so y is flipped: in a 500-high image, y = 0 reads row 499.
    const int alpha = image->getPixel(x, image->getHeight() - 1 - y).a;
    return alpha;
}

// Runs a frame first so that the pixels show the current state, which also moves the game on.
// Needs the context.
eng::Rgba LevelFixture::screenAt(int x, int y) {
    frames();
    eng::Image* image = context->readPixels();
    return image->getPixel(x, image->getHeight() - 1 - y);
}

} // namespace gametest
