/*
 * Runs SettingsStore against real files in a temporary folder: values are set through the
 * singleton, the singleton is dropped, and a new one must read the same state back from disk. Many
 * tests plant a file by hand before the first call to store(), because opening the store is what
 * loads, cleans up or sets aside what lies in the folder. The disk is checked separately with
 * decodeSettings, and a save observer counts writes, so a right answer from memory cannot hide a
 * missing or extra save. The store, the writable folder, the log sink and the observer are
 * process-wide, so the fixture resets them around each test.
 */
#include "engine/base/Log.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsFormat.h"
#include "engine/resources/SettingsStore.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // Both singletons are dropped before the folder is set, so no state of an earlier test carries
    // over. The store is not opened here: the first store() call does that, which lets a test put
    // a file in place beforehand.
    void SetUp() override {
        ASSERT_FALSE(_temp.path().empty());
        _dir = _temp.path();
        SettingsStore::destroyInstance();
        ResourceFiles::destroyInstance();
        ResourceFiles::getInstance().setWritableFolder((_dir / "writable").string());
    }
    // Observers capture locals of the test body by reference. A failed ASSERT leaves the body
    // before its own reset line, so the observer is cleared here, before anything else can call
    // into variables that are gone.
    void TearDown() override {
        setLogSink(nullptr);
        SettingsStore::setSaveObserver(nullptr);
        SettingsStore::destroyInstance();
        ResourceFiles::destroyInstance();
    }

    static SettingsStore& store() { return SettingsStore::getInstance(); }
    // Forces a fresh read of the file, so what the result holds came from disk and not from
    // earlier sets. A reference taken from store() before this call is dangling afterwards.
    static SettingsStore& reloaded() {
        SettingsStore::destroyInstance();
        return SettingsStore::getInstance();
    }
    std::string filePath() const { return (_dir / "writable" / SettingsStore::kFileName).string(); }
    static std::string readFile(const std::string& path) { return testsupport::readFile(path); }
    // Lists bare names, dot files included, so leftover temporary files show up. Directory order
    // is unspecified, hence the sort. The iterator throws if the folder does not exist, so call
    // this only after something has been written.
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

// getBool is asked once with each default, so a getter that returned a fixed answer would fail one
// of the two checks.
TEST_F(settings, AbsentKeysGiveTheCallersDefaults) {
    EXPECT_EQ(store().getInt("_totalHeratNum", 10), 10);
    EXPECT_FALSE(store().getBool("lockLevle_2", false));
    EXPECT_TRUE(store().getBool("music", true));
    EXPECT_EQ(store().getString("preSaveImageFile", ""), "");
    EXPECT_FLOAT_EQ(store().getFloat("bgValume", 0.5f), 0.5f);
    EXPECT_DOUBLE_EQ(store().getDouble("x", -1.25), -1.25);
    EXPECT_FALSE(store().hasKey("music"));
    EXPECT_TRUE(store().getAllValues().empty());
    EXPECT_FALSE(fs::exists(filePath())) << "reading creates no file";
    EXPECT_EQ(store().getFilePath(), filePath());
}

TEST_F(settings, ValuesRoundTripAcrossReload) {
    // The s suffix keeps the zero byte inside the string: the key is 6 bytes long, while a plain
    // literal would end after the fourth. Neither string is valid UTF-8, so they test that
    // arbitrary bytes survive a text format.
    const std::string binaryKey = "key\xff\x00z"s;
    const std::string binaryText = "\x80\xc0 bytes \x00 and \xed\xa0\x80"s;
    // Values are listed in the kinds the store keeps: ints as int64_t, floats widened to double.
    // The cast on 0.35f matters, since the widened float is not equal to the double 0.35. NaN is
    // left out because it never equals itself and would make the map comparison fail.
    const std::map<std::string, SettingsStore::Value> expected = {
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
    ASSERT_TRUE(store().setBool("lockLevle_1", true));
    ASSERT_TRUE(store().setBool("noShowAgain", false));
    ASSERT_TRUE(store().setInt("_totalHeratNum", 25));
    ASSERT_TRUE(store().setInt("int.min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store().setFloat("bgValume", 0.35f));
    ASSERT_TRUE(store().setDouble("tenth", 0.1));
    ASSERT_TRUE(store().setDouble("whole real", 3.0));
    ASSERT_TRUE(store().setString("preSaveImageFile", "/data/w/2015_5_1_9_3_7.png"));
    ASSERT_TRUE(store().setString("quotes \" \\ \n\t", "{\"values\": []}\n"));
    ASSERT_TRUE(store().setString("中文键", "指甲"));
    ASSERT_TRUE(store().setString("", "empty key"));
    ASSERT_TRUE(store().setString("empty", ""));
    ASSERT_TRUE(store().setString(binaryKey, binaryText));
    ASSERT_TRUE(store().setDouble("inf", -std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(store().setDouble("nan", std::nan("")));
    // 14 expected entries plus the NaN one give 15; the empty key and the empty value count like
    // the others.
    EXPECT_EQ(store().getAllValues().size(), expected.size() + 1);

    SettingsStore& again = reloaded();
    std::map<std::string, SettingsStore::Value> values = again.getAllValues();
    ASSERT_TRUE(values.contains("nan"));
    EXPECT_TRUE(std::isnan(std::get<double>(values["nan"])));
    // With NaN checked and removed, the rest can be compared as whole maps. Variant equality also
    // compares the kind, so "whole real" coming back as the integer 3 instead of 3.0 would fail.
    values.erase("nan");
    EXPECT_EQ(values, expected);

    // Typed getters on the reloaded store; numbers convert, other kinds give the default.
    EXPECT_EQ(again.getInt("_totalHeratNum", 10), 25);
    EXPECT_FLOAT_EQ(again.getFloat("bgValume"), 0.35f);
    EXPECT_EQ(again.getInt("whole real", -1), 3);
    EXPECT_DOUBLE_EQ(again.getDouble("_totalHeratNum"), 25.0);
    // A bool is not treated as a number, nor a number as a bool or text, so the next three checks
    // get their defaults.
    EXPECT_EQ(again.getInt("lockLevle_1", -1), -1);
    EXPECT_TRUE(again.getBool("_totalHeratNum", true));
    EXPECT_EQ(again.getString("_totalHeratNum", "dflt"), "dflt");
    // Infinity has no int value, so the default is returned even though the stored kind is
    // numeric.
    EXPECT_EQ(again.getInt("inf", 7), 7);
    EXPECT_EQ(again.getString(binaryKey), binaryText);
}

TEST_F(settings, EverySetIsOnDiskAtOnceWithoutTemporaryFiles) {
    ASSERT_TRUE(store().setInt("_totalHeratNum", 10));
    ASSERT_TRUE(store().setInt("_totalHeratNum", 40));
    ASSERT_TRUE(store().setString("_totalHeratNum", "now text")); // a set replaces the kind too
    ASSERT_TRUE(store().setBool("music", false));

    // Read straight from disk, without reloading the store.
    const auto onDisk = decodeSettings(readFile(filePath()));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, store().getAllValues());
    // The 10 is the default, not the first value set: the key went from 10 to 40 to text, and text
    // does not convert to an int.
    EXPECT_EQ(store().getInt("_totalHeratNum", 10), 10);
    EXPECT_EQ(writableFiles(), std::vector<std::string>{SettingsStore::kFileName});

    ASSERT_TRUE(store().removeKey("music"));
    EXPECT_TRUE(store().removeKey("music")) << "deleting an absent key is not an error";
    EXPECT_TRUE(reloaded().getBool("music", true));
}

TEST_F(settings, ASetOfTheValueOnDiskWritesNothingAndAnyOtherSetWrites) {
    ASSERT_TRUE(store().setBool("lockLevle_1", true));
    ASSERT_TRUE(store().setInt("_totalHeratNum", 10));
    // Reopening makes the first cases compare against values read from the file rather than values
    // this instance wrote itself.
    reloaded();
    int writes = 0;
    SettingsStore::setSaveObserver([&](const std::string&) { ++writes; });
    struct Case {
        const char* what;
        std::function<bool()> set;
        int writes;
    };
    // The cases run in order and build on each other. The integer 10 becomes the double 10.0,
    // which counts as a change because the kind differs, and the last case repeats the false
    // written just before it, so it needs no write.
    const Case cases[] = {
        {"the value read from the file", [] { return store().setBool("lockLevle_1", true); }, 0},
        {"the same number", [] { return store().setInt("_totalHeratNum", 10); }, 0},
        {"the same number of another kind", [] { return store().setDouble("_totalHeratNum", 10.0); }, 1},
        {"a new key", [] { return store().setBool("lockLevle_2", true); }, 1},
        {"a changed value", [] { return store().setBool("lockLevle_1", false); }, 1},
        {"the value just written", [] { return store().setBool("lockLevle_1", false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writes = 0;
        EXPECT_TRUE(c.set());
        EXPECT_EQ(writes, c.writes);
    }

    // A write that failed leaves the disk behind memory: the same value is written again.
    setLogSink([](const std::string&) {});
    const fs::path folder = _dir / "writable";
    // A regular file now stands where the folder was, so no settings file can be created beneath
    // it and the save must fail.
    fs::remove_all(folder);
    ASSERT_TRUE(ResourceFiles::getInstance().writeText("in the way", folder.string()));
    EXPECT_FALSE(store().setBool("lockLevle_1", true));
    // Only the blocking file is removed; the folder is not recreated here, so the next save has to
    // bring it back.
    fs::remove(folder);
    writes = 0;
    EXPECT_TRUE(store().setBool("lockLevle_1", true));
    EXPECT_EQ(writes, 1);
    SettingsStore::setSaveObserver(nullptr);
    EXPECT_TRUE(reloaded().getBool("lockLevle_1", false));
    // The old file was deleted with its folder, so this value can only be back because a save
    // writes the whole store and not just the key that was set.
    EXPECT_EQ(reloaded().getDouble("_totalHeratNum"), 10.0);
}

TEST_F(settings, CorruptFileGivesDefaultsAndIsSetAside) {
    // Covers empty and cut-off text, JSON that is not an object, members of the wrong type, and
    // raw bytes. The s suffix on the entry with zero bytes is needed, as without it that string
    // would be empty and repeat the first case.
    const std::vector<std::string> damaged = {
        "",
        "{\"values\": {\"music\": fal",
        "[1, 2, 3]",
        "null",
        "{\"values\": 3}",
        "{\"values\": {}, \"encoded\": {}}",
        "\x00\x01\x02garbage\xff"s,
        "{\"values\": {\"a\": \"\xff\"}}",
        // Objects of another shape: the store always writes "values".
        "{\"_totalHeratNum\":45}",
        "{}",
        "{\"encoded\": []}",
    };
    setLogSink([](const std::string&) {});
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SettingsStore::destroyInstance();
        // The copy from the previous round must go first, or this round's file would be set aside
        // under a numbered name and the check on ".corrupt" would read the old bytes.
        fs::remove(filePath() + ".corrupt");
        ASSERT_TRUE(ResourceFiles::getInstance().writeText(damaged[i], filePath()));

        SettingsStore& loaded = SettingsStore::getInstance();
        EXPECT_TRUE(loaded.getAllValues().empty()) << "case " << i;
        EXPECT_EQ(loaded.getInt("_totalHeratNum", 10), 10) << "case " << i;
        EXPECT_FALSE(fs::exists(filePath())) << "case " << i;
        EXPECT_EQ(readFile(filePath() + ".corrupt"), damaged[i]) << "case " << i;

        // The store keeps working and writes a sound file again.
        ASSERT_TRUE(loaded.setInt("_totalHeratNum", 30)) << "case " << i;
        EXPECT_EQ(reloaded().getInt("_totalHeratNum", 10), 30) << "case " << i;
    }
}

TEST_F(settings, AFileOfTheEarlierNameIsTakenOverOnceAndNeverOverAStoreOfTheNewName) {
    const fs::path earlier = _dir / "writable" / SettingsStore::kEarlierFileName;
    ASSERT_TRUE(store().setInt("_totalHeratNum", 17));
    SettingsStore::destroyInstance();
    // Renaming a file the store wrote itself gives a sound file under the earlier name, with
    // nothing under the new one.
    fs::rename(filePath(), earlier);

    EXPECT_EQ(reloaded().getInt("_totalHeratNum", 10), 17) << "progress of an earlier build is kept";
    EXPECT_TRUE(fs::exists(filePath()));
    EXPECT_FALSE(fs::exists(earlier));

    // A stray file of the old name never replaces the store that is in use.
    ASSERT_TRUE(ResourceFiles::getInstance().writeText(readFile(filePath()), earlier.string()));
    ASSERT_TRUE(store().setInt("_totalHeratNum", 25));
    EXPECT_EQ(reloaded().getInt("_totalHeratNum", 10), 25);
}

TEST_F(settings, UnknownEntriesInASoundFileAreSkipped) {
    // Entries are dropped one by one: a list and a null are not kinds the store holds, and "huge"
    // is 2^64 - 1, above the largest int64_t. In "encoded", items without a usable key or value
    // are dropped too. The unknown top-level member does not make the file count as damaged.
    const std::string text = R"({
        "values": {"music": false, "list": [1, 2], "nothing": null, "huge": 18446744073709551615, "n": 5},
        "encoded": [{"key": "c291bmQ=", "bool": false}, {"key": "!!", "bool": true}, {"nokey": 1}, 7,
                    {"key": "eA==", "string": "%%"}],
        "future": {"anything": true}
    })";
    ASSERT_TRUE(ResourceFiles::getInstance().writeText(text, filePath()));
    const auto values = store().getAllValues();
    const std::map<std::string, SettingsStore::Value> expected = {
        {"music", false}, {"n", int64_t{5}}, {"sound", false}};
    EXPECT_EQ(values, expected);
    EXPECT_FALSE(fs::exists(filePath() + ".corrupt"));
}

TEST_F(settings, ABatchReachesTheDiskInOneWriteAtItsOutermostEnd) {
    ASSERT_TRUE(store().setInt("_totalHeratNum", 10));
    std::vector<std::string> written;
    // Reads the file at the moment of each notification, so every element is the full disk content
    // after one write. That shows both how often the store wrote and what.
    SettingsStore::setSaveObserver([&](const std::string& path) { written.push_back(readFile(path)); });
    {
        SettingsStore::Batch outer;
        EXPECT_TRUE(store().setInt("_totalHeratNum", 0));
        {
            SettingsStore::Batch inner;
            EXPECT_TRUE(store().setBool("lockLevle_2", true));
        }
        EXPECT_TRUE(store().removeKey("music"));
        EXPECT_TRUE(written.empty()) << "an inner batch's end writes nothing";
        EXPECT_EQ(decodeSettings(readFile(filePath()))->size(), 1u) << "the disk still has the old state";
        EXPECT_TRUE(outer.commit());
        EXPECT_TRUE(outer.commit()) << "a second commit does nothing";
    }
    {
        SettingsStore::Batch unchanged; // nothing set: nothing written
    }
    SettingsStore::setSaveObserver(nullptr);
    // One write covers everything: the inner batch, the second commit, the end of the outer
    // batch's scope and the unchanged batch add none.
    ASSERT_EQ(written.size(), 1u);
    const std::map<std::string, SettingsStore::Value> expected = {{"_totalHeratNum", int64_t{0}},
                                                                  {"lockLevle_2", true}};
    EXPECT_EQ(*decodeSettings(written[0]), expected);
    EXPECT_EQ(reloaded().getAllValues(), expected);
}

TEST_F(settings, AProcessKilledInsideABatchKeepsTheOldState) {
    ASSERT_TRUE(store().setInt("_totalHeratNum", 10));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor runs and the batch never reaches its end. The
        // child works on its own copy of the store's memory; only the disk is shared with the
        // parent.
        SettingsStore::Batch batch;
        store().setInt("_totalHeratNum", 0);
        store().setBool("lockLevle_2", true);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the child died from the signal; a child that ended in another way would prove
    // nothing about an open batch.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The default -1 differs from the old value, so 10 must have been read from the file.
    EXPECT_EQ(reloaded().getInt("_totalHeratNum", -1), 10);
    EXPECT_FALSE(store().hasKey("lockLevle_2"));
}

TEST_F(settings, OpeningRemovesOnlyTheTemporaryFilesOfKilledSaves) {
    ASSERT_TRUE(store().setInt("_totalHeratNum", 25));
    SettingsStore::destroyInstance();
    const std::string prefix = "."s + SettingsStore::kFileName + ".tmp-";
    // Also those of the file's earlier name.
    const std::vector<std::string> stale = {prefix + "a1B2c3", prefix + "zzzzzz",
                                            "."s + SettingsStore::kEarlierFileName + ".tmp-Qw3rty"};
    // Near misses that must survive: a suffix of seven characters where the stale names have six,
    // a temporary file belonging to another file name, and a copy set aside as damaged.
    const std::vector<std::string> kept = {prefix + "toolong", ".other.json.tmp-abcdef",
                                           std::string(SettingsStore::kFileName) + ".corrupt"};
    // The content is cut off in the middle of a number, like an interrupted save. Its 9 differs
    // from the 25 in the real file, so a store that picked up one of these would be noticed.
    for (const std::string& name : stale) {
        std::ofstream(_dir / "writable" / name) << "{\"values\": {\"_totalHeratNum\": 9";
    }
    for (const std::string& name : kept) {
        std::ofstream(_dir / "writable" / name) << "x";
    }
    setLogSink([](const std::string&) {});
    // This call opens the store, and opening is what removes the stale files, so it must come
    // before the folder is listed.
    EXPECT_EQ(store().getInt("_totalHeratNum", 10), 25);
    std::vector<std::string> expected = kept;
    expected.push_back(SettingsStore::kFileName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(writableFiles(), expected);
}

// A padded file of exactly the given size, in the store's own shape.
static std::string settingsFileOfSize(std::size_t bytes) {
    const std::string head = "{\"values\": {\"_totalHeratNum\": 45, \"pad\": \"";
    const std::string tail = "\"}}";
    // The head is 42 characters and the tail 3, so a size of 100 gets 55 characters of padding. A
    // size below 45 would wrap the unsigned subtraction to a huge count.
    return head + std::string(bytes - head.size() - tail.size(), 'p') + tail;
}

TEST_F(settings, AFileOverTheSizeLimitIsSetAsideUnread) {
    setLogSink([](const std::string&) {});
    struct Case {
        std::size_t bytes;
        bool read;
    };
    // The limit is inclusive: a file of exactly kMaxFileBytes is read, one byte more is not. All
    // three texts are well formed, so size alone decides the outcome.
    for (const Case c :
         {Case{SettingsStore::kMaxFileBytes, true}, Case{SettingsStore::kMaxFileBytes + 1, false},
          Case{50 * SettingsStore::kMaxFileBytes, false}}) {
        SCOPED_TRACE(c.bytes);
        SettingsStore::destroyInstance();
        fs::remove(filePath() + ".corrupt");
        const std::string text = settingsFileOfSize(c.bytes);
        ASSERT_TRUE(ResourceFiles::getInstance().writeText(text, filePath()));
        EXPECT_EQ(store().getInt("_totalHeratNum", 10), c.read ? 45 : 10);
        EXPECT_EQ(fs::exists(filePath() + ".corrupt"), !c.read);
        if (!c.read) {
            EXPECT_EQ(fs::file_size(filePath() + ".corrupt"), c.bytes) << "kept whole";
            EXPECT_FALSE(fs::exists(filePath()));
        }
    }
}

TEST_F(settings, AFileSetAsideNeverReplacesOneSetAsideBefore) {
    setLogSink([](const std::string&) {});
    const std::vector<std::string> damaged = {"{\"_totalHeratNum\":45}", "[1]", "nul"};
    for (const std::string& text : damaged) {
        // Unlike the tests above, the loop leaves earlier ".corrupt" files in place, so each
        // opening finds the names already taken. The first file keeps the plain name and later
        // ones get -1 and -2.
        SettingsStore::destroyInstance();
        ASSERT_TRUE(ResourceFiles::getInstance().writeText(text, filePath()));
        EXPECT_EQ(store().getInt("_totalHeratNum", 10), 10);
    }
    EXPECT_EQ(readFile(filePath() + ".corrupt"), damaged[0]);
    EXPECT_EQ(readFile(filePath() + ".corrupt-1"), damaged[1]);
    EXPECT_EQ(readFile(filePath() + ".corrupt-2"), damaged[2]);
}

// A change that did not reach the disk is not taken in memory either when it was asked for all or none,
// or when it could never be stored (over the size limit); the store then shows what the next launch
// will find.
TEST_F(settings, AChangeThatCannotBeKeptIsNotTaken) {
    setLogSink([](const std::string&) {});
    const fs::path folder = _dir / "writable";
    const fs::path away = _dir / "away";
    // The writable folder replaced by a file: nothing can be written under it.
    const auto blockFolder = [&] {
        // The folder is moved rather than deleted, so its settings file can be brought back
        // unchanged. Every block must be paired with an unblock before the file is read again.
        fs::rename(folder, away);
        std::ofstream(folder) << "in the way";
    };
    const auto unblockFolder = [&] {
        fs::remove(folder);
        fs::rename(away, folder);
    };
    // The text alone is as long as the limit, so the JSON around it always pushes the file over.
    const std::string tooBig(SettingsStore::kMaxFileBytes, 'b');
    struct Case {
        const char* what;
        bool blocked; // else the change itself is too big to keep
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"a changed value", true,
         [] {
             return store().setAllOrNone({{"_totalHeratNum", int64_t{15}}});
         }},
        {"a new key", true,
         [] {
             return store().setAllOrNone({{"lockLevle_3", true}});
         }},
        {"two values", true,
         [] {
             return store().setAllOrNone({{"_totalHeratNum", int64_t{5}}, {"lockLevle_3", true}});
         }},
        {"a value of another kind", true,
         [] {
             return store().setAllOrNone({{"_totalHeratNum", std::string("x")}});
         }},
        {"a set that would pass the size limit", false,
         [&] {
             return store().setString("preSaveImageFile", tooBig);
         }},
        {"a batch that would pass the size limit", false,
         [&] {
             // The set to 5 would fit by itself, but it shares a single write with the oversized
             // text, so the failed commit must undo both.
             SettingsStore::Batch batch;
             store().setInt("_totalHeratNum", 5);
             store().setString("preSaveImageFile", tooBig);
             return batch.commit();
         }},
        {"all or none that would pass the size limit", false,
         [&] {
             return store().setAllOrNone({{"lockLevle_3", true}, {"preSaveImageFile", tooBig}});
         }},
    };
    const std::map<std::string, SettingsStore::Value> kept = {{"_totalHeratNum", int64_t{25}},
                                                              {"lockLevle_2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same two values on disk, and the reload brings memory in line
        // with them, so a change left by the previous case cannot leak in.
        ASSERT_TRUE(ResourceFiles::getInstance().writeText(encodeSettings(kept), filePath()));
        reloaded();
        if (c.blocked) {
            blockFolder();
        }
        EXPECT_FALSE(c.change());
        EXPECT_EQ(store().getAllValues(), kept) << "memory";
        // The settings file sits in the moved folder, so it has to come back before the disk can
        // be checked.
        if (c.blocked) {
            unblockFolder();
        }
        EXPECT_EQ(*decodeSettings(readFile(filePath())), kept) << "disk";
        if (c.blocked) {
            // Once the disk takes writes again, the same change is written (not taken as already there).
            int writes = 0;
            SettingsStore::setSaveObserver([&](const std::string&) { ++writes; });
            // A store that wrongly believed the value was already saved would also return true
            // here; the write count of 1 tells the two apart.
            EXPECT_TRUE(c.change());
            SettingsStore::setSaveObserver(nullptr);
            EXPECT_EQ(writes, 1);
            EXPECT_NE(store().getAllValues(), kept);
            EXPECT_EQ(reloaded().getAllValues(), *decodeSettings(readFile(filePath())));
        }
    }

    // A plain set that fails keeps its value for the session (a switch stays as the player set it).
    reloaded();
    blockFolder();
    EXPECT_FALSE(store().setBool("sound", false));
    // The default is true, so false can only come from memory: the failed save did not take the
    // value back.
    EXPECT_FALSE(store().getBool("sound", true));
    // Here two unsaved changes meet. The rollback must drop lockLevle_3 yet leave "sound" alone,
    // so going back to the state on disk as a whole would be wrong.
    EXPECT_FALSE(store().setAllOrNone({{"lockLevle_3", true}}));
    EXPECT_FALSE(store().getBool("sound", true)) << "an all-or-none failure undoes only its own values";
    EXPECT_FALSE(store().hasKey("lockLevle_3"));
    unblockFolder();
}
