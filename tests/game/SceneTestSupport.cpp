/*
 * Implements the fixture that lets scene tests run without a window. SetUp points the resource
 * files and the writable folder at private folders and sizes the stage, so design units and frame
 * pixels match one to one. Tests write pictures or sheets, hand over a scene with runScene, inject
 * touches and keys, and advance time only through frames. Anything deferred to the next frame,
 * such as a scene change, stays pending until frames is called. TearDown destroys the stage and
 * restarts the singletons, so no state reaches the next test.
 */
#include "SceneTestSupport.h"

#include "platform/gate/CParentalGateDialog.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gametest {

namespace {
constexpr float kFrameHeight = 1280.0f;

// Design units count y upwards and injected touches count it downwards, so only y is flipped:
// design {200, 200} becomes frame {200, 1080}. No scaling is needed while SetUp keeps the frame at
// the design size.
eng::Vec2 toFrame(const eng::Vec2& design) {
    return {design.x, kFrameHeight - design.y};
}

eng::Image* solidImage(int width, int height) {
    // Four bytes a pixel, all 200, alpha included. The cast comes first so the product is computed
    // in size_t rather than int.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    eng::Image* image = eng::Image::create();
    image->initFromPixels(pixels.data(), width, height, false);
    return image;
}
} // namespace

void SceneFixture::SetUp() {
    eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
    useWritableFolder(writable.str());
    eng::Stage& stage = eng::Stage::getInstance();
    stage.setFrameSize({768, kFrameHeight});
    stage.setDesignSize(768, 1280, eng::ScalePolicy::KeepHeight);
}

void SceneFixture::TearDown() {
    eng::Stage::destroyInstance();
    restartSingletons();
}

void SceneFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Waiting before the step, not after it, puts finished worker results in front of this
        // frame. Without it, the frame that sees a result would depend on thread timing.
        eng::Stage::getInstance().getWorker().waitUntilIdle();
        eng::Stage::getInstance().step(1.0f / 60.0f);
        endFrame();
    }
}

void SceneFixture::touchDown(const eng::Vec2& design) {
    input.touchDown(0, toFrame(design));
}

void SceneFixture::touchMove(const eng::Vec2& design) {
    input.touchMove(0, toFrame(design));
}

void SceneFixture::touchUp(const eng::Vec2& design) {
    input.touchUp(0, toFrame(design));
}

void SceneFixture::touchCancel(const eng::Vec2& design) {
    input.touchCancel(0, toFrame(design));
}

void SceneFixture::tap(const eng::Vec2& design) {
    touchDown(design);
    frames();
    touchUp(design);
    frames();
}

void SceneFixture::writeGatePictures() const {
    writePicture("img/jiazhang_1.png", 560, 460);
    writePicture("img/jiazhang_2.png", 132, 112);
    writePicture("img/jiazhang_3.png", 132, 112);
    writePicture("img/jiazhang_4.png", 180, 220);
    writePicture("img/jiazhang_5.png", 100, 120);
}

void SceneFixture::typeOnGatePad(const CParentalGateDialog* question, int number) {
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(question, nullptr);
    ASSERT_FALSE(question->isWaiting());
    // Tens first, then units: 47 taps 4 and 7, while 7 would tap 0 and 7.
    for (const int digit : {number / 10 % 10, number % 10}) {
        const kzuUISpriteEx* key = question->getKey(digit);
        ASSERT_NE(key, nullptr);
        const eng::Size size = key->getContentSize();
        tap(key->toWorld({size.width / 2, size.height / 2}));
    }
    frames(30);
}

void SceneFixture::answerGate(const CParentalGateDialog* question, bool right) {
    ASSERT_NE(question, nullptr);
    const int answer = question->getAnswer();
    // Answers run up to 98: one more still has two digits.
    typeOnGatePad(question, right ? answer : answer + 1);
}

void SceneFixture::key(eng::KeyCode keyCode) {
    input.key(keyCode);
}

void SceneFixture::runScene(eng::Scene* scene) {
    eng::Stage& stage = eng::Stage::getInstance();
    // Only the first scene of a test can start the stage; later ones replace the running scene.
    // The frame afterwards makes the change take effect before the test goes on.
    if (stage.getScene()) {
        stage.replaceScene(scene);
    } else {
        stage.startWithScene(scene);
    }
    frames();
}

void SceneFixture::addFrame(const std::string& name, int width, int height) {
    eng::Texture* texture =
        eng::TextureStore::getInstance().loadTexture(solidImage(width, height), "/test-frames/" + name);
    eng::FrameAtlas::getInstance().addFrame(
        eng::AtlasFrame::createWithTexture(
            texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

void SceneFixture::writePicture(const std::string& relativePath, int width, int height) const {
    const std::filesystem::path file = resources.path() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    solidImage(width, height)->writePng(file.string());
}

void SceneFixture::writeSheet(const std::string& plistPath, const std::vector<SheetFrame>& frames) const {
    // Only the extension changes: "img/homeScene.plist" gets its texture at "img/homeScene.png".
    const std::string texture = plistPath.substr(0, plistPath.find_last_of('.')) + ".png";
    // Height starts at 1 and the width is raised to at least 1 below, so an empty list still gives
    // a valid 1 x 1 picture.
    int width = 0, height = 1;
    std::string entries;
    for (const SheetFrame& f : frames) {
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        entries += "<key>" + f.name + "</key><dict><key>frame</key><string>{{" + std::to_string(width) +
                   ",0}," + size +
                   "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>" +
                   "<key>sourceSize</key><string>" + size + "</string></dict>";
        // The running width is the next frame's x. Frames 300, 200 and 60 wide start at 0, 300 and
        // 500, and the sheet is 560 wide.
        width += f.width;
        height = std::max(height, f.height);
    }
    // This must come before the plist is opened, because it also creates the folder and an
    // ofstream does not.
    writePicture(texture, std::max(width, 1), height);
    // The sheet names its texture without the folder. With no slash in the path, npos + 1 wraps to
    // 0 and the whole name is kept.
    const std::string textureName = texture.substr(texture.find_last_of('/') + 1);
    std::ofstream(resources.path() / plistPath)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        << entries << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        << "<key>textureFileName</key><string>" << textureName << "</string></dict></dict></plist>";
}

} // namespace gametest
