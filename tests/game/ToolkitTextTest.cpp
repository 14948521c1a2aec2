// Toolkit text: splitting and the string table format.
#include "GameTestSupport.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuText.h"

#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// Pins down how the toolkit cuts text and reads its string table, then looks up strings and files
// in a temporary resource folder. The table is held by a single CStrinCfg instance, so a test has
// to release it before a changed file is noticed. Search folders and the language override are
// shared in the same way and are set by the test that needs them.
TEST(toolkit, SplitStringKeepsOnlyPiecesFollowedBySeparator) {
    struct Case {
        std::string text, separator;
        std::vector<std::string> pieces;
    };
    // A separator closes a piece, so "a,b,c" loses its "c" while "a,,b," keeps the empty piece in
    // the middle. In "x::y:" the single colon does not close the "y". An empty separator gives no
    // pieces at all.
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

TEST(toolkit, StringTableFormat) {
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
    // Of two entries with the same key the later one wins. A missing value becomes an empty text,
    // whereas a missing key drops the entry.
    const std::map<std::string, std::string> expected = {
        {"hello", "Hello again"},
        {"other", "any element name counts from there"},
        {"empty", ""},
        {"spaced", "  two  spaces  "},
        {"zh", "你好"},
    };
    EXPECT_EQ(CStrinCfg::parse(xml), expected);
    // The item before the error is complete, yet it is not returned either.
    EXPECT_TRUE(CStrinCfg::parse("<string><item key='a' value='b'>").empty()) << "broken XML gives nothing";
    // The element has to be called exactly "string".
    EXPECT_TRUE(CStrinCfg::parse("<strings><item key='a' value='b'/></strings>").empty());
}

TEST(toolkit, LocalStringsComeFromTheTableFileOrAreTheKey) {
    gametest::TempFolder resources;
    eng::ResourceFiles::getInstance().setResourceRoot(resources.str());
    // An earlier test may have left an instance filled from another folder.
    CStrinCfg::releaseInstance();
    EXPECT_EQ(getLocalString("saveTip"), "saveTip") << "no table file: every key stands for itself";

    std::filesystem::create_directories(resources.path() / "config");
    std::ofstream(resources.path() / "config/strMap.xml")
        << R"(<string><item key="saveTip" value="Saved to your album"/></string>)";
    // The instance made by the lookup above found no file and would go on answering with the key,
    // so it must go before the new file counts.
    CStrinCfg::releaseInstance();
    EXPECT_EQ(CStrinCfg::getStringFile(), "config/strMap.xml");
    EXPECT_EQ(getLocalString("saveTip"), "Saved to your album");
    // A key that the loaded table lacks comes back unchanged, just as without a table.
    EXPECT_EQ(getLocalString("saveFaild"), "saveFaild");
    CStrinCfg::releaseInstance();
}

TEST(toolkit, FirstSearchPathWinsAndLanguageIsAsked) {
    gametest::TempFolder resources;
    eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    files.setResourceRoot(resources.str());
    for (const char* folder : {"a", "b"}) {
        std::filesystem::create_directories(resources.path() / folder);
        // Each file holds the name of its folder, so the text read back tells which folder won.
        std::ofstream(resources.path() / folder / "same.txt") << folder;
    }
    files.addLookupFolder("a");
    kzu_SetFirstSearchPath("b");
    // The new folder goes in front of the resource root as well, and the list keeps it as a full
    // path with a closing slash.
    EXPECT_EQ(files.getLookupFolders().front(), resources.str() + "b/");
    EXPECT_EQ(files.readText("same.txt").value_or(""), "b");

    // The region after the language does not matter: "zh_CN" counts as Chinese.
    eng::Device::getInstance().setLanguageOverride("zh_CN");
    EXPECT_TRUE(isChinese());
    eng::Device::getInstance().setLanguageOverride("ja");
    EXPECT_FALSE(isChinese());
    // Later tests in this process would otherwise still run in Japanese.
    eng::Device::getInstance().clearLanguageOverride();
}
