#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"
#include "engine/resources/UserDefaultFormat.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// A fresh writable folder per test; the store is re-created from whatever file the test leaves there.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(_temp.path().empty());
        _dir = _temp.path();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance().setWritablePath((_dir / "writable").string());
    }
    void TearDown() override {
        setLogSink(nullptr);
        UserDefault::setSaveObserver(nullptr);
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    static UserDefault& store() { return UserDefault::getInstance(); }
    static UserDefault& reloaded() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string filePath() const { return (_dir / "writable" / UserDefault::kFileName).string(); }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> writableFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir / "writable")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder _temp;
    fs::path _dir;
};

using settings = SettingsFixture;

} // namespace

TEST_F(settings, AbsentKeysGiveTheCallersDefaults) {
    EXPECT_EQ(store().getIntegerForKey("_totalHeratNum", 10), 10);
    EXPECT_FALSE(store().getBoolForKey("lockLevle_2", false));
    EXPECT_TRUE(store().getBoolForKey("music", true));
    EXPECT_EQ(store().getStringForKey("preSaveImageFile", ""), "");
    EXPECT_FLOAT_EQ(store().getFloatForKey("bgValume", 0.5f), 0.5f);
    EXPECT_DOUBLE_EQ(store().getDoubleForKey("x", -1.25), -1.25);
    EXPECT_FALSE(store().hasKey("music"));
    EXPECT_TRUE(store().getAllValues().empty());
    EXPECT_FALSE(fs::exists(filePath())) << "reading creates no file";
    EXPECT_EQ(store().getFilePath(), filePath());
}

TEST_F(settings, ValuesRoundTripAcrossReload) {
    const std::string binaryKey = "key\xff\x00z"s;
    const std::string binaryText = "\x80\xc0 bytes \x00 and \xed\xa0\x80"s;
    const std::map<std::string, UserDefault::Value> expected = {
        {"lockLevle_1", true},
        {"noShowAgain", false},
        {"_totalHeratNum", int64_t{25}},
        {"int.min", int64_t{std::numeric_limits<int>::min()}},
        {"bgValume", static_cast<double>(0.35f)},
        {"tenth", 0.1},
        {"whole real", 3.0},
        {"preSaveImageFile", std::string("/data/w/2015_5_1_9_3_7.png")},
        {"quotes \" \\ \n\t", std::string("{\"values\": []}\n")},
        {"中文键", std::string("指甲")},
        {"", std::string("empty key")},
        {"empty", std::string()},
        {binaryKey, binaryText},
        {"inf", -std::numeric_limits<double>::infinity()},
    };
    ASSERT_TRUE(store().setBoolForKey("lockLevle_1", true));
    ASSERT_TRUE(store().setBoolForKey("noShowAgain", false));
    ASSERT_TRUE(store().setIntegerForKey("_totalHeratNum", 25));
    ASSERT_TRUE(store().setIntegerForKey("int.min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store().setFloatForKey("bgValume", 0.35f));
    ASSERT_TRUE(store().setDoubleForKey("tenth", 0.1));
    ASSERT_TRUE(store().setDoubleForKey("whole real", 3.0));
    ASSERT_TRUE(store().setStringForKey("preSaveImageFile", "/data/w/2015_5_1_9_3_7.png"));
    ASSERT_TRUE(store().setStringForKey("quotes \" \\ \n\t", "{\"values\": []}\n"));
    ASSERT_TRUE(store().setStringForKey("中文键", "指甲"));
    ASSERT_TRUE(store().setStringForKey("", "empty key"));
    ASSERT_TRUE(store().setStringForKey("empty", ""));
    ASSERT_TRUE(store().setStringForKey(binaryKey, binaryText));
    ASSERT_TRUE(store().setDoubleForKey("inf", -std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(store().setDoubleForKey("nan", std::nan("")));
    EXPECT_EQ(store().getAllValues().size(), expected.size() + 1);

    UserDefault& again = reloaded();
    std::map<std::string, UserDefault::Value> values = again.getAllValues();
    ASSERT_TRUE(values.contains("nan"));
    EXPECT_TRUE(std::isnan(std::get<double>(values["nan"])));
    values.erase("nan");
    EXPECT_EQ(values, expected);

    // Typed getters on the reloaded store; numbers convert, other kinds give the default.
    EXPECT_EQ(again.getIntegerForKey("_totalHeratNum", 10), 25);
    EXPECT_FLOAT_EQ(again.getFloatForKey("bgValume"), 0.35f);
    EXPECT_EQ(again.getIntegerForKey("whole real", -1), 3);
    EXPECT_DOUBLE_EQ(again.getDoubleForKey("_totalHeratNum"), 25.0);
    EXPECT_EQ(again.getIntegerForKey("lockLevle_1", -1), -1);
    EXPECT_TRUE(again.getBoolForKey("_totalHeratNum", true));
    EXPECT_EQ(again.getStringForKey("_totalHeratNum", "dflt"), "dflt");
    EXPECT_EQ(again.getIntegerForKey("inf", 7), 7);
    EXPECT_EQ(again.getStringForKey(binaryKey), binaryText);
}

TEST_F(settings, EverySetIsOnDiskAtOnceWithoutTemporaryFiles) {
    ASSERT_TRUE(store().setIntegerForKey("_totalHeratNum", 10));
    ASSERT_TRUE(store().setIntegerForKey("_totalHeratNum", 40));
    ASSERT_TRUE(store().setStringForKey("_totalHeratNum", "now text")); // a set replaces the kind too
    ASSERT_TRUE(store().setBoolForKey("music", false));

    // Read straight from disk, without reloading the store.
    const auto onDisk = decodeSettings(readFile(filePath()));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, store().getAllValues());
    EXPECT_EQ(store().getIntegerForKey("_totalHeratNum", 10), 10);
    EXPECT_EQ(writableFiles(), std::vector<std::string>{UserDefault::kFileName});

    ASSERT_TRUE(store().deleteValueForKey("music"));
    EXPECT_TRUE(store().deleteValueForKey("music")) << "deleting an absent key is not an error";
    EXPECT_TRUE(reloaded().getBoolForKey("music", true));
}

TEST_F(settings, CorruptFileGivesDefaultsAndIsSetAside) {
    const std::vector<std::string> damaged = {
        "",
        "{\"values\": {\"music\": fal",
        "[1, 2, 3]",
        "null",
        "{\"values\": 3}",
        "{\"values\": {}, \"encoded\": {}}",
        "\x00\x01\x02garbage\xff"s,
        "{\"values\": {\"a\": \"\xff\"}}",
    };
    setLogSink([](const std::string&) {});
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        UserDefault::destroyInstance();
        fs::remove(filePath() + ".corrupt");
        ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(damaged[i], filePath()));

        UserDefault& loaded = UserDefault::getInstance();
        EXPECT_TRUE(loaded.getAllValues().empty()) << "case " << i;
        EXPECT_EQ(loaded.getIntegerForKey("_totalHeratNum", 10), 10) << "case " << i;
        EXPECT_FALSE(fs::exists(filePath())) << "case " << i;
        EXPECT_EQ(readFile(filePath() + ".corrupt"), damaged[i]) << "case " << i;

        // The store keeps working and writes a sound file again.
        ASSERT_TRUE(loaded.setIntegerForKey("_totalHeratNum", 30)) << "case " << i;
        EXPECT_EQ(reloaded().getIntegerForKey("_totalHeratNum", 10), 30) << "case " << i;
    }
}

TEST_F(settings, UnknownEntriesInASoundFileAreSkipped) {
    const std::string text = R"({
        "values": {"music": false, "list": [1, 2], "nothing": null, "huge": 18446744073709551615, "n": 5},
        "encoded": [{"key": "c291bmQ=", "bool": false}, {"key": "!!", "bool": true}, {"nokey": 1}, 7,
                    {"key": "eA==", "string": "%%"}],
        "future": {"anything": true}
    })";
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(text, filePath()));
    const auto values = store().getAllValues();
    const std::map<std::string, UserDefault::Value> expected = {
        {"music", false}, {"n", int64_t{5}}, {"sound", false}};
    EXPECT_EQ(values, expected);
    EXPECT_FALSE(fs::exists(filePath() + ".corrupt"));
}

TEST_F(settings, ABatchReachesTheDiskInOneWriteAtItsOutermostEnd) {
    ASSERT_TRUE(store().setIntegerForKey("_totalHeratNum", 10));
    std::vector<std::string> written;
    UserDefault::setSaveObserver([&](const std::string& path) { written.push_back(readFile(path)); });
    {
        UserDefault::Batch outer;
        EXPECT_TRUE(store().setIntegerForKey("_totalHeratNum", 0));
        {
            UserDefault::Batch inner;
            EXPECT_TRUE(store().setBoolForKey("lockLevle_2", true));
        }
        EXPECT_TRUE(store().deleteValueForKey("music"));
        EXPECT_TRUE(written.empty()) << "an inner batch's end writes nothing";
        EXPECT_EQ(decodeSettings(readFile(filePath()))->size(), 1u) << "the disk still has the old state";
        EXPECT_TRUE(outer.commit());
        EXPECT_TRUE(outer.commit()) << "a second commit does nothing";
    }
    {
        UserDefault::Batch unchanged; // nothing set: nothing written
    }
    UserDefault::setSaveObserver(nullptr);
    ASSERT_EQ(written.size(), 1u);
    const std::map<std::string, UserDefault::Value> expected = {{"_totalHeratNum", int64_t{0}},
                                                                {"lockLevle_2", true}};
    EXPECT_EQ(*decodeSettings(written[0]), expected);
    EXPECT_EQ(reloaded().getAllValues(), expected);
}

TEST_F(settings, AProcessKilledInsideABatchKeepsTheOldState) {
    ASSERT_TRUE(store().setIntegerForKey("_totalHeratNum", 10));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault::Batch batch;
        store().setIntegerForKey("_totalHeratNum", 0);
        store().setBoolForKey("lockLevle_2", true);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(reloaded().getIntegerForKey("_totalHeratNum", -1), 10);
    EXPECT_FALSE(store().hasKey("lockLevle_2"));
}

TEST_F(settings, OpeningRemovesOnlyTheTemporaryFilesOfKilledSaves) {
    ASSERT_TRUE(store().setIntegerForKey("_totalHeratNum", 25));
    UserDefault::destroyInstance();
    const std::string prefix = "."s + UserDefault::kFileName + ".tmp-";
    const std::vector<std::string> stale = {prefix + "a1B2c3", prefix + "zzzzzz"};
    const std::vector<std::string> kept = {prefix + "toolong", ".other.json.tmp-abcdef",
                                           std::string(UserDefault::kFileName) + ".corrupt"};
    for (const std::string& name : stale) {
        std::ofstream(_dir / "writable" / name) << "{\"values\": {\"_totalHeratNum\": 9";
    }
    for (const std::string& name : kept) {
        std::ofstream(_dir / "writable" / name) << "x";
    }
    setLogSink([](const std::string&) {});
    EXPECT_EQ(store().getIntegerForKey("_totalHeratNum", 10), 25);
    std::vector<std::string> expected = kept;
    expected.push_back(UserDefault::kFileName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(writableFiles(), expected);
}
