// Whole screens at every shape of window or page: the real game, headless, at landscape, wide, square-ish
// and tall phone frames. Read back by pixels, no column or row of the frame is a black band; read from the
// state dump, no button, bar or counter on the frame reaches into the bands beside the screen's layout
// (the design frame, on frames wider than it).
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "engine/resources/Image.h"
#include "engine/resources/SettingsStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const json kNoChildren = json::array();

const json& childrenOf(const json& node) {
    const auto found = node.find("children");
    return found != node.end() && found->is_array() ? *found : kNoChildren;
}

// The things a child taps or reads: buttons of every kind, the heart counter's digits and the heart bar.
const std::set<std::string> kControls = {"MySprite",    "PButton",       "Button",       "kzuUISpriteEx",
                                         "CRateButton", "CAdMenuButton", "CharMapLabel", "FillSprite"};

// Visible controls that reach into the bands beside the layout: the frame shows [viewLeft, viewRight]
// of the scene, the layout is [0, width]. A control parked wholly off the frame is not on screen.
void controlsInBands(const json& node, float width, float viewLeft, float viewRight,
                     std::vector<std::string>& out) {
    if (!node.value("visible", true)) {
        return;
    }
    if (kControls.count(node.value("type", "")) != 0 && node.contains("world")) {
        const json& box = node["world"];
        const float x = box[0], w = box[2];
        // A unit of slack for rounding; a frame of the layout's own shape has no bands at all.
        const bool leftBand = viewLeft < -1.0f && x < -1.0f && x + w > viewLeft;
        const bool rightBand = viewRight > width + 1.0f && x + w > width + 1.0f && x < viewRight;
        if (w > 0.0f && (leftBand || rightBand)) {
            out.push_back(node.value("type", "") + " " + node.value("frame", node.value("name", "")) +
                          " at " + box.dump());
        }
    }
    for (const json& child : childrenOf(node)) {
        controlsInBands(child, width, viewLeft, viewRight, out);
    }
}

// Columns (or rows) of the shot that are mostly black: what a band beside the picture looks like.
int blackLines(const eng::Image& shot, bool columns) {
    const int across = columns ? shot.getWidth() : shot.getHeight();
    const int along = columns ? shot.getHeight() : shot.getWidth();
    int lines = 0;
    for (int i = 0; i < across; ++i) {
        int black = 0;
        for (int j = 0; j < along; ++j) {
            const int x = columns ? i : j;
            const int y = columns ? j : i;
            const uint8_t* p = shot.getData() + (static_cast<std::size_t>(y) * shot.getWidth() + x) * 4;
            black += p[0] < 16 && p[1] < 16 && p[2] < 16 ? 1 : 0;
        }
        lines += black * 2 > along ? 1 : 0;
    }
    return lines;
}

class screenshapes : public ::testing::Test {
protected:
    void TearDown() override {
        GameData::destroyInstance();
        Audio::purgeInstance();
        SceneManager::destroyInstance();
        eng::SettingsStore::destroyInstance();
    }

    void play(const std::string& run, int width, int height, std::optional<int> startLevel,
              const std::string& script) {
        app::AppOptions options;
        options.headless = true;
        options.frameSize = eng::Size(static_cast<float>(width), static_cast<float>(height));
        options.resourcesDir = NAILSPA_TEST_RESOURCES;
        options.writableDir = folder.file(run + "/writable");
        options.shotsDir = folder.file(run);
        options.seed = 7;
        options.startLevel = startLevel;
        const app::InputScript parsed = app::parseInputScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_EQ(app::runHeadless(options, parsed), 0);
        TearDown();
    }

    testsupport::TempFolder folder;
};

} // namespace

TEST_F(screenshapes, NoBlackBandAndNoControlBesideTheFrame) {
    struct Frame {
        int width, height;
    };
    const Frame frames[] = {{1280, 800}, {1920, 1080}, {800, 1280}, {390, 844}};
    struct Screen {
        const char* name;
        std::optional<int> startLevel;
        bool tapStart; // the home screen's start button lies at (0.5, 0.18) of every frame shown here
    };
    const Screen screens[] = {
        {"home", std::nullopt, false}, {"levels", std::nullopt, true}, {"levelone", 1, false}};
    for (const Frame& f : frames) {
        for (const Screen& s : screens) {
            const std::string run =
                std::string(s.name) + "_" + std::to_string(f.width) + "x" + std::to_string(f.height);
            SCOPED_TRACE(run);
            std::string script;
            if (s.tapStart) {
                const std::string at =
                    std::to_string(f.width / 2) + " " + std::to_string(f.height * 82 / 100);
                script += "0.8 down " + at + "\n0.9 up " + at + "\n";
            }
            script += "1.5 shot screen.png\n1.5 dump screen.json\n";
            play(run, f.width, f.height, s.startLevel, script);

            eng::Image shot;
            ASSERT_TRUE(shot.initFromFile(folder.file(run + "/screen.png")));
            ASSERT_EQ(shot.getWidth(), f.width);
            EXPECT_EQ(blackLines(shot, true), 0) << "black columns at the sides";
            EXPECT_EQ(blackLines(shot, false), 0) << "black rows above or below";

            std::ifstream in(folder.file(run + "/screen.json"));
            const json dump = json::parse(in, nullptr, false);
            ASSERT_TRUE(dump.is_object());
            const json& root = dump["tree"];
            if (s.tapStart) {
                EXPECT_EQ(root.value("type", ""), "LevelScene") << "the start tap opened the level selection";
            }
            const float width = root["world"][2];
            const float height = root["world"][3];
            EXPECT_LE(width, 768.0f + 0.5f) << "laid out no wider than the design frame";
            // The frame shows the layout's full height; what it shows beyond the layout's width is bands.
            const float shown =
                std::max(width, height * static_cast<float>(f.width) / static_cast<float>(f.height));
            std::vector<std::string> outside;
            controlsInBands(root, width, (width - shown) / 2.0f, (width + shown) / 2.0f, outside);
            EXPECT_TRUE(outside.empty()) << (outside.empty() ? "" : outside.front());
        }
    }
}
