/*
 * Exercises ResourceFiles and the property list parser against real files in a scratch folder. The
 * fixture destroys the shared ResourceFiles instance before and after a test, so cached lookups,
 * search folders and the unscrambling hook do not leak from one test into the next. A typical test
 * writes files with put(), configures the instance through files(), then reads back by relative
 * name; the contents differ from folder to folder, so the text that comes back tells which folder
 * answered. Log sinks installed by tests capture local vectors, which is why they are taken off
 * again.
 */
#include "engine/base/Log.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/ResourceFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The text is 12 bytes long, and unscramble() relies on that length as a literal 12, so the two
// have to change together.
const std::string kTrailer = "dataencrypto";

// XOR is its own inverse, so unscramble() with the same low key byte gives the plain text back.
// The trailer is added after the loop and stays readable, because it is what marks the data as
// scrambled.
std::string scrambled(const std::string& plain, int32_t key) {
    std::string out = plain;
    for (char& c : out) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended to int, so
        // the XOR result stays within 0 to 255.
        c = static_cast<char>(static_cast<unsigned char>(c) ^ (key & 0xFF));
    }
    return out + kTrailer;
}

// The same rules the game's unscrambler follows: drop the trailer, XOR with the key's low byte.
std::string lastDecodedName;
// Works in place: the buffer is changed and *size is lowered to the plain length. Data without the
// trailer is left exactly as it was, so plain files can share an extension with scrambled ones.
void unscramble(const std::string& fileName, unsigned char* buffer, int32_t* size, int32_t key) {
    lastDecodedName = fileName;
    // The size test has to come first: with fewer than 12 bytes, buffer + *size - 12 would point
    // before the buffer. An 11-byte file such as short.png in the hook test stops here.
    if (*size < 12 || std::memcmp(buffer + *size - 12, kTrailer.data(), 12) != 0) {
        return;
    }
    *size -= 12;
    // The size was lowered before the loop, so the trailer bytes are not XORed and lie beyond the
    // length the caller sees.
    for (int32_t i = 0; i < *size; ++i) {
        buffer[i] ^= static_cast<unsigned char>(key & 0xFF);
    }
}

std::string asText(const std::optional<Bytes>& data) {
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
}

// A scratch folder holding a resource root "res/" and a writable folder "writable/".
class ResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(_temp.path().empty());
        _dir = _temp.path();
        // Starts from a new instance, so the root and writable folder set below meet no search
        // folders or cached names from an earlier test.
        ResourceFiles::destroyInstance();
        fs::create_directories(_dir / "res");
        files().setResourceRoot((_dir / "res").string());
        files().setWritableFolder((_dir / "writable").string());
    }
    // Runs after the test body has returned, when vectors captured by a test's log sink are
    // already gone. The sink is therefore cleared before the instance is destroyed, in case that
    // logs something.
    void TearDown() override {
        setLogSink(nullptr);
        ResourceFiles::destroyInstance();
    }

    static ResourceFiles& files() { return ResourceFiles::getInstance(); }
    // Ends with a slash, the form in which the search folders are reported, so a relative name can
    // be appended directly.
    std::string root() const { return (_dir / "res").string() + "/"; }
    std::string dir() const { return _dir.string() + "/"; }

    // Creates missing parent folders and replaces an existing file. The stream is a temporary that
    // closes at the end of its statement, so the contents are written before the next lookup.
    void put(const std::string& relative, const std::string& contents) const {
        const fs::path path = _dir / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    testsupport::TempFolder _temp;
    fs::path _dir;
};

// Suite name for ctest ("engine.resources.X").
using resources = ResourcesFixture;

} // namespace

// ---- Search paths -------------------------------------------------------------------------------

TEST_F(resources, SearchPathsResolveInListOrderAndPrependWins) {
    // The name bg.png exists in three places with different contents, so reading it shows which
    // folder won. The names title.png and other.png exist once each and show that the search goes
    // on past folders without a match.
    put("res/img/high_rc/bg.png", "set");
    put("res/english/high_platform/bg.png", "language");
    put("res/english/high_platform/title.png", "title");
    put("res/bg.png", "root");
    put("res/other.png", "root only");

    files().addLookupFolder("img/high_rc");
    // Given with a trailing slash while the folder above has none; the expected list holds both
    // with exactly one.
    files().addLookupFolder("english/high_platform/");
    const std::vector<std::string> expected = {root(), root() + "img/high_rc/",
                                               root() + "english/high_platform/"};
    EXPECT_EQ(files().getLookupFolders(), expected);

    // The root comes first, then the appended paths in the order they were added.
    EXPECT_EQ(files().resolvePath("bg.png"), root() + "bg.png");
    EXPECT_EQ(files().resolvePath("title.png"), root() + "english/high_platform/title.png");

    // Replaces the whole list without naming the root, which is then placed last. The name bg.png
    // was resolved to the root a moment ago, so the answer "set" below also shows that the earlier
    // result is not reused.
    files().setLookupFolders({"img/high_rc", "english/high_platform"});
    EXPECT_EQ(files().getLookupFolders().back(), root()) << "the root stays searchable";
    EXPECT_EQ(asText(files().readBytes("bg.png")), "set");
    EXPECT_EQ(asText(files().readBytes("other.png")), "root only");

    // A path put in front beats the cached earlier answer.
    files().addLookupFolder("english/high_platform", true);
    EXPECT_EQ(asText(files().readBytes("bg.png")), "language");
    EXPECT_EQ(files().getLookupFolders().front(), root() + "english/high_platform/");
}

// Three different queries for the same missing name must add up to a single log line, so a file
// asked for again and again does not flood the log.
TEST_F(resources, MissingFileLogsOnceAndYieldsEmpty) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });

    EXPECT_EQ(files().resolvePath("img/nothing.png"), "");
    EXPECT_EQ(files().readBytes("img/nothing.png"), std::nullopt);
    EXPECT_FALSE(files().fileExists("img/nothing.png"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("img/nothing.png"), std::string::npos);

    // Absolute names pass through unchanged, existing or not; only reads fail.
    const std::string absent = dir() + "gone.png";
    // A non-empty result for an absolute name is no proof that the file exists; fileExists() or a
    // read has to answer that.
    EXPECT_EQ(files().resolvePath(absent), absent);
    EXPECT_EQ(files().readBytes(absent), std::nullopt);

    // A file that appears later is found once the cache is purged.
    put("res/img/nothing.png", "now here");
    files().purgeCachedEntries();
    EXPECT_EQ(asText(files().readBytes("img/nothing.png")), "now here");
}

// The cases fit one rule: walking the name part by part, the depth may not fall below zero. For
// example "img/../../secret.txt" goes 1, 0, -1 and is refused, while "img/../img/inside.txt" goes
// 1, 0, 1, 2 and is read.
TEST_F(resources, RelativeNamesCannotClimbOutOfSearchPaths) {
    // Lies directly above the root, so names such as "../secret.txt" point at a file that really
    // exists. Their failure then comes from the refusal and not from a missing file.
    put("secret.txt", "outside");
    put("res/img/inside.txt", "inside");
    put("res/img/high_rc/x.txt", "x");
    files().addLookupFolder("img/high_rc");

    struct Case {
        const char* name;
        const char* expected; // "" when refused
    };
    const Case cases[] = {
        {"../secret.txt", ""},
        {"img/../../secret.txt", ""},
        {"./../secret.txt", ""},
        {"img/high_rc/../../../secret.txt", ""},
        {"..", ""},
        {"img/../img/inside.txt", "inside"},
        {"./img/inside.txt", "inside"},
        // Refused even though under "img/high_rc/" it would land on root/img/inside.txt.
        {"../inside.txt", ""},
        {"x.txt", "x"},
    };
    for (const Case& c : cases) {
        const std::optional<Bytes> data = files().readBytes(c.name);
        // A refused read is turned into "" here, which an empty file would also give. The
        // fileExists() check that follows separates the two: it must be false exactly where the
        // expected text is empty.
        EXPECT_EQ(data ? asText(data) : std::string(), c.expected) << c.name;
        EXPECT_EQ(files().fileExists(c.name), *c.expected != '\0') << c.name;
    }
    EXPECT_FALSE(files().folderExists(".."));
    EXPECT_TRUE(files().folderExists("img"));
}

TEST_F(resources, FileAndFolderChecks) {
    put("res/fonts/jianti.ttf", "font");
    EXPECT_TRUE(files().fileExists("fonts/jianti.ttf"));
    EXPECT_TRUE(files().fileExists(root() + "fonts/jianti.ttf"));
    EXPECT_FALSE(files().fileExists("fonts")) << "a folder is not a file";
    EXPECT_TRUE(files().folderExists("fonts"));
    EXPECT_TRUE(files().folderExists(root() + "fonts"));

    // None of the three levels exists yet, so createDirectory() has to make the parents as well as
    // the last folder.
    const std::string nested = files().getWritableFolder() + "a/b/c";
    EXPECT_FALSE(files().folderExists(nested));
    EXPECT_TRUE(files().createDirectory(nested));
    EXPECT_TRUE(files().folderExists(nested));
    EXPECT_FALSE(files().createDirectory("relative/folder"));
}

TEST_F(resources, WritablePathIsAbsoluteCreatedAndEndsWithSlash) {
    EXPECT_EQ(files().getWritableFolder(), dir() + "writable/");
    // Two new levels and a trailing slash: setting the path creates both folders and does not
    // double the slash. The call further down, without a slash, gets one added.
    files().setWritableFolder(dir() + "deeper/store/");
    EXPECT_EQ(files().getWritableFolder(), dir() + "deeper/store/");
    EXPECT_TRUE(fs::is_directory(dir() + "deeper/store"));
    files().setWritableFolder(dir() + "again");
    EXPECT_EQ(files().getWritableFolder(), dir() + "again/");
}

// ---- Writing ------------------------------------------------------------------------------------

TEST_F(resources, AtomicWriteReplacesContentsAndLeavesNoTemporaryFile) {
    const std::string path = files().getWritableFolder() + "photo.png";
    // The zero and the 255 would expose code that treats the data as a C string or as text.
    const Bytes first = {1, 2, 3, 0, 255};
    ASSERT_TRUE(files().writeBytes(first, path));
    EXPECT_EQ(files().readBytes(path), first);
    ASSERT_TRUE(files().writeText("second", path));
    EXPECT_EQ(files().readText(path), "second");
    // Writing nothing is a valid write: it succeeds and leaves an empty file, so the previous
    // "second" must not survive.
    ASSERT_TRUE(files().writeText("", path));
    EXPECT_EQ(files().readText(path), "");

    // The folder should hold exactly one entry after three writes; a temporary file left beside
    // the target would show up as a second name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(files().getWritableFolder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"photo.png"});

    // Failures are reported, and leave nothing behind.
    EXPECT_FALSE(files().writeText("x", files().getWritableFolder() + "missing/folder/file.txt"));
    EXPECT_FALSE(files().writeText("x", "relative.txt"));
    EXPECT_FALSE(fs::exists("relative.txt"));
}

// A file-size limit makes the write itself fail half-way, as a full disk does; a child process keeps
// the limit away from the rest of the suite.
TEST_F(resources, AWriteThatFailsHalfWayIsReportedAndKeepsTheOldContents) {
    const std::string path = files().getWritableFolder() + "settings.json";
    ASSERT_TRUE(files().writeText("old contents", path));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Silences the expected failure message. The fork copied the process memory, so the
        // parent's sink is not affected.
        setLogSink([](const std::string&) {});
        // By default this signal kills a process that exceeds its file-size limit. Ignored, it
        // lets the write call return an error, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // The child tries to write 1000 bytes against a limit of 64, so some of the data can reach
        // the disk before the error comes.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool reported = !files().writeText(std::string(1000, 'n'), path);
        // Leaves at once, without exit handlers or flushing stdio buffers copied from the parent,
        // and so without the child carrying on with the test suite. Code 0 means that the failure
        // was reported.
        _exit(reported ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by a signal carries no exit code, so this has to hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a short write was reported as success";
    EXPECT_EQ(files().readText(path), "old contents");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(files().getWritableFolder())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"}) << "no temporary file is left";
}

TEST_F(resources, RemoveFileIgnoresMissingAndForgetsResolvedName) {
    put("res/icon.png", "icon");
    // Resolving first gives the instance an answer to remember; after the removal, the relative
    // name must no longer be found through it.
    ASSERT_EQ(files().resolvePath("icon.png"), root() + "icon.png");
    EXPECT_TRUE(files().removeFile(root() + "icon.png"));
    EXPECT_FALSE(files().fileExists("icon.png"));
    EXPECT_TRUE(files().removeFile(root() + "icon.png")) << "a missing file is not an error";
}

// ---- Unscrambling hook --------------------------------------------------------------------------

TEST_F(resources, DecodeHookFollowsTheNameRules) {
    // The low byte is 0x5A, so 'P' (0x50) is stored as 0x0A, and the same XOR turns it back. The
    // higher bits must make no difference.
    const int32_t key = 0x15A; // only the low byte acts
    put("res/pic.png", scrambled("PICTURE", key));
    // Holds the same bytes as pic.png, so a different result can come only from the spelling of
    // the extension.
    put("res/pic.PNG", scrambled("PICTURE", key));
    put("res/archive.tar.png", scrambled("ARCHIVE", key));
    put("res/noext", scrambled("NOEXT", key));
    // With only the trailer inside, the size goes from 12 to 0: a successful read of an empty
    // file, not a failed one.
    put("res/trailer.png", kTrailer);
    put("res/plain.png", "PLAIN");
    put("res/short.png", "ataencrypto");
    put("res/strMap.xml", scrambled("<string/>", key));
    files().setDataDecodeFun(unscramble);
    files().setEnableDataCrypto("png", 7);
    files().setEnableDataCrypto("png", key); // the second registration wins

    struct Case {
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"pic.png", "PICTURE"},
        {"pic.PNG", scrambled("PICTURE", key)}, // extensions compare byte for byte
        {"archive.tar.png", "ARCHIVE"},         // only the text after the last dot counts
        {"noext", scrambled("NOEXT", key)},
        {"trailer.png", ""},
        {"plain.png", "PLAIN"},
        {"short.png", "ataencrypto"},
        {"strMap.xml", scrambled("<string/>", key)},     // not registered
        {root() + "pic.png", scrambled("PICTURE", key)}, // absolute reads are never unscrambled
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asText(files().readBytes(c.name)), c.expected) << c.name;
    }

    // The hook sees the name as the caller wrote it, and text reads pass through it too.
    lastDecodedName.clear();
    EXPECT_EQ(files().readText("./pic.png"), "PICTURE");
    EXPECT_EQ(lastDecodedName, "./pic.png");

    // The hook stays installed and only the extension is switched off. The last lines try the
    // reverse, an enabled extension with no hook. Either way the scrambled bytes come back
    // untouched, trailer included.
    files().setDisableDataCrypto("png");
    EXPECT_EQ(asText(files().readBytes("pic.png")), scrambled("PICTURE", key));
    files().setEnableDataCrypto("png", key);
    files().setDataDecodeFun(nullptr);
    EXPECT_EQ(asText(files().readBytes("pic.png")), scrambled("PICTURE", key));
}

// ---- Property lists -----------------------------------------------------------------------------

TEST_F(resources, PropertyListReadsEveryValueKind) {
    // The number under "big" is 2^53 + 1, which a double cannot hold, so it would come back one
    // too small if integers were parsed through floating point. The key "count" appears twice on
    // purpose, first as -42 and last as 7.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string> a &amp; b </string>
    <key>empty</key><string/>
    <key>count</key><integer>-42</integer>
    <key>big</key><integer>9007199254740993</integer>
    <key>ratio</key><real>0.25</real>
    <key>exp</key><real> 1e3 </real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2015-06-01T12:00:00Z</date>
    <key>blob</key><data>
        AAEC/w==
    </data>
    <key>frames</key>
    <dict>
        <key>shou_dh_1.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{100,120}}</string>
            <key>rotated</key><true/>
        </dict>
    </dict>
    <key>list</key><array><integer>1</integer><array><string>deep</string></array><dict/></array>
    <key>count</key><integer>7</integer>
</dict>
</plist>)";
    const std::optional<PlistDict> dict = parsePropertyList(xml);
    ASSERT_TRUE(dict);

    // Strings keep their outer spaces and have entities decoded, whereas the spaces around the
    // real 1e3 are ignored when it is read as a number.
    EXPECT_EQ(plistGet(*dict, "name").asString(), " a & b ");
    // The kind is checked as well, because asString() also gives "" for values that hold no text,
    // such as an array.
    EXPECT_TRUE(plistGet(*dict, "empty").isString());
    EXPECT_EQ(plistGet(*dict, "empty").asString(), "");
    EXPECT_EQ(plistGet(*dict, "count").asInt(), 7) << "a repeated key keeps the later value";
    EXPECT_EQ(plistGet(*dict, "big").asInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(plistGet(*dict, "ratio").asDouble(), 0.25);
    EXPECT_DOUBLE_EQ(plistGet(*dict, "exp").asDouble(), 1000.0);
    EXPECT_TRUE(plistGet(*dict, "yes").asBool());
    // The fallback is true, so a false result can come only from the stored value.
    EXPECT_FALSE(plistGet(*dict, "no").asBool(true));
    EXPECT_EQ(plistGet(*dict, "when").asString(), "2015-06-01T12:00:00Z");
    // The group AAEC decodes to 0, 1, 2 and /w== to the single byte 255; the line breaks and
    // indentation around the text are skipped.
    EXPECT_EQ(std::get<Bytes>(plistGet(*dict, "blob").value), (Bytes{0, 1, 2, 255}));

    const PlistValue& frame = plistGet(plistGet(*dict, "frames").asDict(), "shou_dh_1.png");
    EXPECT_EQ(plistGet(frame.asDict(), "frame").asString(), "{{2,4},{100,120}}");
    EXPECT_TRUE(plistGet(frame.asDict(), "rotated").asBool());

    const PlistArray& list = plistGet(*dict, "list").asArray();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asArray().at(0).asString(), "deep");
    EXPECT_TRUE(list[2].isDict());

    // Missing keys and wrong kinds give empty values, not crashes.
    EXPECT_TRUE(plistGet(*dict, "absent").asDict().empty());
    EXPECT_TRUE(plistGet(*dict, "name").asArray().empty());
    EXPECT_EQ(plistGet(*dict, "absent").asInt(-1), -1);
}

// Each value is read through all four conversions with fallbacks that differ from the expected
// results where possible. Doubles are cut toward zero (-2.75 gives -2), text must be a number as a
// whole ("12abc" falls back), a bool does not turn into a number, and 1e300 is a valid double but
// too large for int64_t, so asInt() gives 99.
TEST_F(resources, PropertyListValueConversions) {
    struct Case {
        PlistValue value;
        double asDouble;
        int64_t asInt;
        bool asBool;
        std::string asString;
    };
    // Fallbacks used below: 99.5, 99, true.
    const std::vector<Case> cases = {
        {{int64_t{3}}, 3.0, 3, true, "3"},
        {{-2.75}, -2.75, -2, true, "-2.75"},
        {{0.0}, 0.0, 0, false, "0"},
        {{std::string("12")}, 12.0, 12, true, "12"},
        {{std::string(" 0.5 ")}, 0.5, 0, true, " 0.5 "},
        {{std::string("NO")}, 99.5, 99, false, "NO"},
        {{std::string("12abc")}, 99.5, 99, true, "12abc"},
        {{false}, 99.5, 99, false, ""},
        {{1e300}, 1e300, 99, true, "1e+300"},
        {{PlistArray{}}, 99.5, 99, true, ""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_DOUBLE_EQ(c.value.asDouble(99.5), c.asDouble) << "case " << i;
        EXPECT_EQ(c.value.asInt(99), c.asInt) << "case " << i;
        EXPECT_EQ(c.value.asBool(true), c.asBool) << "case " << i;
        EXPECT_EQ(c.value.asString(), c.asString) << "case " << i;
    }
}

TEST_F(resources, BrokenPropertyListsAreErrors) {
    const auto wrap = [](const std::string& body) {
        return "<plist version=\"1.0\">" + body + "</plist>";
    };
    // The 300 nested arrays are closed properly and sit under a key, so the text is well formed
    // and its depth is the reason for refusal.
    std::string deep = "<dict><key>k</key>";
    for (int i = 0; i < 300; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</array>";
    }
    deep += "</dict>";

    // The entries each break a different rule: the long integer exceeds the int64_t range, and a
    // lone base64 character carries 6 bits, less than one byte. The last entry needs the s suffix;
    // as a plain literal it would end at the zero byte and be tested as an unclosed document.
    const std::vector<std::string> broken = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>", // unclosed
        wrap("<array><string>x</string></array>"),     // the top is not a dict
        wrap(""),                                      // no top value
        wrap("<dict><key>a</key></dict>"),             // key without value
        wrap("<dict><string>x</string></dict>"),       // value without key
        wrap("<dict><key>n</key><integer>12x</integer></dict>"),
        wrap("<dict><key>n</key><integer></integer></dict>"),
        wrap("<dict><key>n</key><integer>99999999999999999999</integer></dict>"),
        wrap("<dict><key>r</key><real>one</real></dict>"),
        wrap("<dict><key>d</key><data>AA=A</data></dict>"),
        wrap("<dict><key>d</key><data>A</data></dict>"),
        wrap("<dict><key>d</key><data>@@@@</data></dict>"),
        wrap("<dict><key>u</key><unknown/></dict>"),
        wrap("<dict><key>a</key><array><integer>1</integer><bogus/></array></dict>"),
        wrap(deep),
        "<plist><dict><key>a\0b</key><true/></dict></plist>"s,
    };
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (std::size_t i = 0; i < broken.size(); ++i) {
        EXPECT_EQ(parsePropertyList(broken[i]), std::nullopt)
            << "case " << i << ": " << broken[i].substr(0, 80);
    }
    setLogSink(nullptr);
    // At least one line per document; a parser that reports a problem on more than one level may
    // log more.
    EXPECT_GE(lines.size(), broken.size()) << "each failure says why";

    // A bare dict root without the plist wrapper is accepted.
    EXPECT_TRUE(parsePropertyList("<dict><key>a</key><true/></dict>"));
}

TEST_F(resources, PropertyListFileLoadsThroughSearchPaths) {
    // The file sits below a search folder and is requested as "particle/water.plist", so the
    // subfolder in the name is joined to the search folder.
    put("res/img/high_rc/particle/water.plist",
        "<plist><dict><key>duration</key><real>-1</real><key>maxParticles</key><integer>60</integer>"
        "</dict></plist>");
    put("res/broken.plist", "<plist><dict>");
    files().addLookupFolder("img/high_rc");

    const std::optional<PlistDict> emitter = loadPropertyListFile("particle/water.plist");
    ASSERT_TRUE(emitter);
    EXPECT_DOUBLE_EQ(plistGet(*emitter, "duration").asDouble(), -1.0);
    EXPECT_EQ(plistGet(*emitter, "maxParticles").asInt(), 60);

    // The two failures below would otherwise write to the normal log. Both a malformed file and a
    // missing one give nullopt, so a caller cannot tell them apart by the result.
    setLogSink([](const std::string&) {});
    EXPECT_EQ(loadPropertyListFile("broken.plist"), std::nullopt);
    EXPECT_EQ(loadPropertyListFile("missing.plist"), std::nullopt);
}
