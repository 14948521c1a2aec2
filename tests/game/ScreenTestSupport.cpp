/*
 * Prepares everything the level selection, dialog and finish screens load, then offers helpers to
 * inspect them. SetUp builds on the base fixture, writes sheets and pictures into its resource
 * folder, puts the talk texts straight into the frame cache and starts collecting log lines. Tests
 * then run a screen, tap where centreOf points, ask shows which frame a sprite displays and count
 * messages with countLog. TearDown undoes this in reverse, with the base fixture last.
 */
#include "ScreenTestSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/node/Node.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>

namespace gametest {

void ScreenFixture::SetUp() {
    // The base comes first: it sets the resource root and the stage that the steps below build on.
    SceneFixture::SetUp();
    writeSheet("img/gameScene.plist", {{"youxijiemian_2.png", 384, 200},
                                       {"youxijiemian_3.png", 384, 160},
                                       {"youxijiemian_4.png", 120, 60},
                                       {"xin_jdt_1.png", 300, 30},
                                       {"xin_jdt_2.png", 400, 40},
                                       {"meijia_fanhui.png", 80, 80},
                                       {"anniu_zhuye.png", 80, 80},
                                       {"anniu_xiayiye.png", 80, 80}});
    // Related frames differ by a single pixel in width, such as 60 and 61 for fangzixuanze_1 and
    // fangzixuanze_1_1, so a sprite's size alone can tell which of them it shows. Keep the sizes
    // distinct when adding frames.
    writeSheet("img/levelScene.plist", {{"xuanze_2.png", 200, 150},
                                        {"xuanze_3.png", 200, 150},
                                        {"xuanze_4.png", 200, 150},
                                        {"xuanze_5.png", 200, 150},
                                        {"fangzixuanze_1.png", 60, 40},
                                        {"fangzixuanze_1_1.png", 61, 40},
                                        {"fangzixuanze_2.png", 62, 40},
                                        {"fangzixuanze_2_1.png", 63, 40},
                                        {"xuanze_7_1.png", 20, 20},
                                        {"xuanze_7_2.png", 20, 20},
                                        {"xuanze_7_3.png", 20, 20},
                                        {"xuanze_7_4.png", 20, 20},
                                        {"xuanze_6_1.png", 250, 300},
                                        {"xuanze_6_3.png", 80, 60},
                                        {"xuanze_6_4.png", 80, 60}});
    writeSheet("img/unlockLayer.plist", {{"jiesuotankuang_1.png", 500, 400},
                                         {"jiesuotankuang_2.png", 120, 60},
                                         {"jiesuotankuang_3.png", 121, 60},
                                         {"jiesuotankuang_4.png", 300, 80},
                                         {"jiesuotankuang_5.png", 200, 80},
                                         {"jiesuotankuang_7.png", 300, 50},
                                         {"jiesuotankuang_6_2.png", 40, 40},
                                         {"jiesuotankuang_6_3.png", 41, 40},
                                         {"jiesuotankuang_6_4.png", 42, 40},
                                         {"qingjiesuo_0.png", 300, 100},
                                         {"qingjiesuo_1.png", 301, 100},
                                         {"qingjiesuo_2.png", 302, 100}});
    writePicture("img/bg/xuanze_1.jpg", 768, 1280);
    writePicture("img/shuzi_zise.png", 100, 14);
    for (int role = 1; role <= 3; ++role) {
        writePicture("img/roles/xuanze_6_2_" + std::to_string(role) + ".png", 150, 300);
    }
    // The talk texts live in the sheet the home screen loads.
    for (int i = 1; i <= 5; ++i) {
        // Cached directly, with no file behind it, so these frames are there even though no home
        // screen has run.
        addFrame("wenzi_" + std::to_string(i) + ".png", 100, 30);
    }
    // A tenth of a second of silence gives the button sound a real file to load.
    writeSilentWav(resources.path() / "audio/sub_button.wav", 0.1f);
    previousSink = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
}

void ScreenFixture::TearDown() {
    // The sink holds a pointer to this fixture, so it is replaced before anything else is torn
    // down. The audio engine goes next, while the resource folder still exists.
    eng::setLogSink(previousSink);
    eng::AudioEngine::destroyInstance();
    SceneFixture::TearDown();
}

eng::Vec2 ScreenFixture::centreOf(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    // The middle is taken in the node's own space and then converted, so parents' positions and
    // scales are included. A 200 x 80 node gives the local point {100, 40}. The node must not be
    // null.
    return node->toWorld({size.width / 2, size.height / 2});
}

bool ScreenFixture::shows(const eng::Sprite* sprite, const std::string& frameName) {
    eng::AtlasFrame* frame = eng::FrameAtlas::getInstance().findFrameQuietly(frameName);
    // A null sprite or a name missing from the cache gives false, so a failed check can also mean
    // that the frame was never loaded.
    return sprite != nullptr && frame != nullptr && sprite->showsFrame(frame);
}

int ScreenFixture::countLog(const std::string& line) const {
    // Counts whole lines that are exactly equal; a line that merely contains the text does not
    // count.
    return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
}

} // namespace gametest
