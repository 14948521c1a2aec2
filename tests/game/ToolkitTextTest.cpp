// Toolkit text: splitting and the string table format.
#include "GameTestSupport.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuText.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A piece counts only once its separator has been found: "a,b,c" loses its last piece, while
// "a,b,c," keeps all three. Empty pieces between separators are kept, and an empty separator gives
// no pieces at all. A longer separator must match whole, so the single colon that ends "x::y:"
// closes nothing.
TEST(toolkit, SplitStringKeepsOnlyPiecesFollowedBySeparator) {
    struct Case {
        std::string text, separator;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a,b,c", ",", {"a", "b"}},
        {"a,b,c,", ",", {"a", "b", "c"}},
        {"a,,b,", ",", {"a", "", "b"}},
        {",", ",", {""}},
        {"abc", ",", {}},
        {"", ",", {}},
        {"a,b,", "", {}},
        {"one::two::", "::", {"one", "two"}},
        {"x::y:", "::", {"x"}},
        {"x;1,y;2", ",", {"x;1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitString(c.text, c.separator), c.pieces)
            << '"' << c.text << "\" by \"" << c.separator << '"';
    }
}

// Besides what the values in the table say about themselves, this fixes three rules: a repeated
// key takes its last value, an item without a value maps to empty text, and spaces inside a value
// are kept as written.
TEST(toolkit, StringTableFormat) {
    // The literal starts right at the XML declaration, because XML allows nothing before it, not
    // even a line break.
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root><ignored key="x" value="no"/>
<string>
  <note key="before" value="skipped: entries start at the first item"/>
  <item key="hello" value="Hello"/>
  <entry key="other" value="any element name counts from there"/>
  <item value="no key: skipped"/>
  <item key="empty"/>
  <item key="hello" value="Hello again"/>
  <item key="spaced" value="  two  spaces  "/>
  <item key="zh" value="你好"/>
</string></root>)";
    const std::map<std::string, std::string> expected = {
        {"hello", "Hello again"},
        {"other", "any element name counts from there"},
        {"empty", ""},
        {"spaced", "  two  spaces  "},
        {"zh", "你好"},
    };
    EXPECT_EQ(CStrinCfg::parse(xml), expected);
    // The item stands before the point where the document breaks off, yet it is dropped too: a
    // parse gives the whole table or nothing.
    EXPECT_TRUE(CStrinCfg::parse("<string><item key='a' value='b'>").empty()) << "broken XML gives nothing";
    EXPECT_TRUE(CStrinCfg::parse("<strings><item key='a' value='b'/></strings>").empty());
}

TEST(toolkit, LocalStringsComeFromTheTableFileOrAreTheKey) {
    gametest::TempFolder resources;
    // The folder is still empty here, which makes the first lookup the case without a table file.
    eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
    CStrinCfg::releaseInstance();
    EXPECT_EQ(getLocalString("saveTip"), "saveTip") << "no table file: every key stands for itself";

    std::filesystem::create_directories(resources.path() / "config");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is looked up. It does not create folders, hence the call before it.
    std::ofstream(resources.path() / "config/strMap.xml")
        << R"(<string><item key="saveTip" value="Saved to your album"/></string>)";
    // Releasing the instance makes the next lookup start from the file just written and not from
    // the earlier, missing one.
    CStrinCfg::releaseInstance();
    EXPECT_EQ(CStrinCfg::getStringFile(), "config/strMap.xml");
    EXPECT_EQ(getLocalString("saveTip"), "Saved to your album");
    // A readable table that lacks the key gives the same answer as no table: the key itself.
    EXPECT_EQ(getLocalString("saveFaild"), "saveFaild");
    CStrinCfg::releaseInstance();
}

// Without its table every text would show as a bare key: that is logged, and so is each key the table
// lacks, once.
TEST(toolkit, TablesThatCannotBeReadAndMissingKeysAreLoggedOnce) {
    gametest::TempFolder resources;
    eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the earlier sink has to be back in
    // place before this test returns.
    const eng::LogSink earlier = eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    struct Case {
        const char* what;
        std::string table; // "" for no file
        // A file that cannot be read has its own message; broken XML and a wrong root element
        // share the other one.
        std::string logged;
    };
    const Case cases[] = {
        {"no file", "", "string table: cannot read config/strMap.xml"},
        {"not XML", "<string><item key=", "string table: config/strMap.xml is not a string table"},
        {"no string element", "<strings/>", "string table: config/strMap.xml is not a string table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the table of the previous case, so that a case without a file really finds none.
        std::filesystem::remove_all(resources.path() / "config");
        if (!c.table.empty()) {
            std::filesystem::create_directories(resources.path() / "config");
            std::ofstream(resources.path() / "config/strMap.xml") << c.table;
        }
        // The order matters: a fresh instance has reported nothing yet, and clearing the lines
        // afterwards leaves only what the two lookups below log.
        CStrinCfg::releaseInstance();
        lines.clear();
        EXPECT_EQ(getLocalString("saveTip"), "saveTip");
        // The second lookup returns the key again but must add no line; both counts below would
        // show a repeat.
        EXPECT_EQ(getLocalString("saveTip"), "saveTip");
        const auto count = [&](const std::string& line) {
            return std::count(lines.begin(), lines.end(), line);
        };
        EXPECT_EQ(count(c.logged), 1);
        EXPECT_EQ(count("string table: no text for saveTip in config/strMap.xml, showing the key"), 1);
    }
    CStrinCfg::releaseInstance();
    eng::setLogSink(earlier);
}

TEST(toolkit, AKeyTheTableLacksComesFromTheFallbackTable) {
    gametest::TempFolder resources;
    eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
    std::filesystem::create_directories(resources.path() / "config");
    std::ofstream(resources.path() / "config/strMap.xml") << R"(<string><item key="a" value="甲"/></string>)";
    std::ofstream(resources.path() / "fallback.xml")
        << R"(<string><item key="a" value="A"/><item key="b" value="B"/></string>)";
    std::vector<std::string> lines;
    const eng::LogSink earlier = eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // The fallback name is set before the release and still holds for the instance made
    // afterwards, so it does not belong to a single instance.
    CStrinCfg::setFallbackStringFile("fallback.xml");
    CStrinCfg::releaseInstance();
    // The three keys cover the whole order of lookup: "a" is in both tables and comes from the
    // main one, "b" is only in the fallback, and "c" is in neither and stands for itself.
    EXPECT_EQ(getLocalString("a"), "甲") << "the table wins";
    EXPECT_EQ(getLocalString("b"), "B");
    EXPECT_EQ(getLocalString("b"), "B");
    EXPECT_EQ(getLocalString("c"), "c");
    // find() reaches the fallback table as well. The assertion stops the test before the next line
    // could dereference null.
    ASSERT_NE(CStrinCfg::getInstance()->find("b"), nullptr);
    EXPECT_EQ(*CStrinCfg::getInstance()->find("b"), "B");
    // The whole list is compared, so it also shows that "a" logs nothing, that the second lookup
    // of "b" is silent and that the find() calls add no line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "string table: no text for b in config/strMap.xml, using the fallback table's",
                         "string table: no text for c in config/strMap.xml, showing the key"}));
    // Fallback name, instance and sink are shared by the whole process, so they are reset for the
    // tests that follow.
    CStrinCfg::setFallbackStringFile("");
    CStrinCfg::releaseInstance();
    eng::setLogSink(earlier);
}

TEST(toolkit, FirstSearchPathWinsAndLanguageIsAsked) {
    gametest::TempFolder resources;
    eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    files.setResourceRoot(resources.str());
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directories(resources.path() / folder);
        // Each copy of same.txt holds the name of its folder, so the text read back tells which
        // folder was searched first.
        std::ofstream(resources.path() / folder / "same.txt") << folder;
    }
    files.addLookupFolder("a");
    // "a" is already registered, so "b" has to be placed ahead of it and not merely added.
    kzu_SetFirstSearchPath("b");
    EXPECT_EQ(files.getLookupFolders().front(), resources.str() + "b/");
    EXPECT_EQ(files.readText("same.txt").value_or(""), "b");

    // The override makes the answer independent of the machine's own language; a code with a
    // region, as here, still counts as Chinese.
    eng::Device::getInstance().setLanguageOverride("zh_CN");
    EXPECT_TRUE(isChinese());
    eng::Device::getInstance().setLanguageOverride("ja");
    EXPECT_FALSE(isChinese());
    eng::Device::getInstance().clearLanguageOverride();
}
