// Every dialog says with a picture what its text says, for a child who cannot read: played by the real
// game headless, read back from the state dump (the node tree with each sprite's picture and each
// label's text).
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "engine/resources/SettingsStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const json kNoChildren = json::array();

// The node's children, in the dump itself (so pointers into them stay valid).
const json& childrenOf(const json& node) {
    const auto found = node.find("children");
    return found != node.end() && found->is_array() ? *found : kNoChildren;
}

const json* findNamed(const json& node, const std::string& name) {
    if (node.value("name", "") == name) {
        return &node;
    }
    for (const json& child : childrenOf(node)) {
        if (const json* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Every picture and text shown in a subtree, in drawing order of the dump.
void collect(const json& node, std::vector<std::string>& out) {
    if (node.value("visible", true) == false) {
        return;
    }
    for (const char* key : {"frame", "text"}) {
        if (node.contains(key) && node[key].is_string() && !node[key].get<std::string>().empty()) {
            out.push_back(node[key].get<std::string>());
        }
    }
    if (node.contains("percentage")) {
        out.push_back("percentage " + std::to_string(static_cast<int>(node["percentage"].get<double>())));
    }
    for (const json& child : childrenOf(node)) {
        collect(child, out);
    }
}

std::vector<std::string> shownIn(const json* node) {
    std::vector<std::string> out;
    if (node != nullptr) {
        collect(*node, out);
    }
    return out;
}

bool holds(const std::vector<std::string>& shown, const std::string& what) {
    return std::find(shown.begin(), shown.end(), what) != shown.end();
}

class dialogpictures : public ::testing::Test {
protected:
    void TearDown() override {
        GameData::destroyInstance();
        Audio::purgeInstance();
        SceneManager::destroyInstance();
        eng::SettingsStore::destroyInstance();
    }

    // Plays the script from the stored settings given and returns the dump it wrote.
    json play(const std::string& settings, const std::string& script) {
        const std::string writable = folder.file("writable");
        std::filesystem::create_directories(writable);
        std::ofstream(writable + "/settings.json") << settings;
        app::AppOptions options;
        options.headless = true;
        options.frameSize = eng::Size(768, 1280);
        options.resourcesDir = NAILSPA_TEST_RESOURCES;
        options.writableDir = writable;
        options.shotsDir = folder.file("shots");
        options.seed = 3;
        const app::InputScript parsed = app::parseInputScript(script);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(app::runHeadless(options, parsed), 0);
        TearDown();
        std::ifstream in(folder.file("shots/dialog.json"));
        return json::parse(in, nullptr, false);
    }

    testsupport::TempFolder folder;
};

// Taps on the 768 x 1280 frame: the start button, then a house of the level selection.
std::string openHouse(int x, int y, const std::string& more = "") {
    return "1.0 down 384 1050\n1.1 up 384 1050\n2.0 down " + std::to_string(x) + " " + std::to_string(y) +
           "\n2.1 up " + std::to_string(x) + " " + std::to_string(y) + "\n" + more;
}

} // namespace

TEST_F(dialogpictures, UnlockDialogShowsTheHouseAndTheHearts) {
    struct Case {
        const char* what;
        std::string script;
        const char* text;                 // the words, a picture of the language folder
        std::vector<std::string> picture; // what the picture beside them shows
    };
    const std::string fiveHearts = R"({"values":{"_totalHeratNum":5,"lockLevle_1":true}})";
    const Case cases[] = {
        // Level two costs 10: its locked house and 10 on the heart counter.
        {"offer",
         openHouse(196, 815, "2.6 dump dialog.json\n"),
         "jiesuotankuang_7.png",
         {"xuanze_3.png", "fangzixuanze_1_1.png", "xuanze_7_2.png", "youxijiemian_4.png", "10"}},
        // 5 of 10: the house, 5 on the counter, the bar half full, 10 on the counter.
        {"not enough hearts",
         openHouse(196, 815, "2.6 down 512 830\n2.7 up 512 830\n3.2 dump dialog.json\n"),
         "jiesuotankuang_4.png",
         {"xuanze_3.png", "youxijiemian_4.png", "5", "percentage 50", "10"}},
        // Level four while three is locked: the locked house of level three, an arrow, then four's house.
        {"unlock first",
         openHouse(225, 475, "2.6 dump dialog.json\n"),
         "qingjiesuo_2.png",
         {"xuanze_4.png", "fangzixuanze_1.png", "xuanze_7_3.png", "xuanze_jiantou.png", "xuanze_5.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json dump = play(fiveHearts, c.script);
        ASSERT_TRUE(dump.is_object());
        const json* dialog = findNamed(dump["tree"], "unLockLayer");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(holds(shownIn(dialog), c.text));
        const std::vector<std::string> picture = shownIn(findNamed(*dialog, "picture"));
        for (const std::string& part : c.picture) {
            EXPECT_TRUE(holds(picture, part)) << part;
        }
        EXPECT_FALSE(holds(picture, c.text)) << "the picture is not the words again";
    }
}

TEST_F(dialogpictures, TalkBubbleShowsTheHouseOfTheLevelItNames) {
    // Levels one and two open: whichever the client asks for, its house is in the bubble.
    const json dump = play(R"({"values":{"_totalHeratNum":0,"lockLevle_1":true,"lockLevle_2":true}})",
                           "1.0 down 384 1050\n1.1 up 384 1050\n4.6 dump dialog.json\n");
    ASSERT_TRUE(dump.is_object());
    const json* picture = findNamed(dump["tree"], "picture");
    ASSERT_NE(picture, nullptr);
    const std::vector<std::string> house = shownIn(picture);
    const bool levelOne = holds(house, "xuanze_2.png") && holds(house, "xuanze_7_1.png");
    const bool levelTwo = holds(house, "xuanze_3.png") && holds(house, "xuanze_7_2.png");
    ASSERT_TRUE(levelOne || levelTwo);
    // The words name the same level.
    std::vector<std::string> all;
    collect(dump["tree"], all);
    EXPECT_TRUE(holds(all, "wenzi_1.png"));
    EXPECT_TRUE(holds(all, levelOne ? "wenzi_2.png" : "wenzi_3.png"));
}
