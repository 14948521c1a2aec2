/*
 * Exercises the platform layer without a window: language choice, message boxes, calendar time,
 * the writable folder, link opening and logging. Pure functions are driven from tables of inputs,
 * while the device singleton is driven through scoped environment changes and a real opener script
 * that writes its arguments to a file. Environment variables, the log sink and the debug switch
 * are process-wide, so a test that changes one puts it back; the fixture itself only destroys the
 * singleton.
 */
#include "engine/platform/Device.h"
#include "engine/base/Log.h"
#include "engine/platform/CalendarTime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/UrlOpener.h"

#include "tests/support/Eventually.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace eng;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied into a string
    // first, because the pointer from getenv may not survive the setenv or unsetenv that follows.
    ScopedEnv(const char* name, const char* value)
        : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was absent before is removed again, not left empty, since getenv tells
        // the two apart.
        if (_old) {
            setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }

private:
    std::string _name;
    std::optional<std::string> _old;
};

using testsupport::eventually;
using testsupport::readFile;

class DeviceFixture : public ::testing::Test {
protected:
    // Drops the singleton so that a language override, an opener or recorded message boxes do not
    // leak into the next test.
    void TearDown() override { Device::destroyInstance(); }
};
using device = DeviceFixture;

} // namespace

TEST_F(device, LanguageComesFromTheLocaleAndUnknownCountsAsEnglish) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
        Language language;
    };
    // The first three columns are LC_ALL, LC_MESSAGES and LANG, and the first one that is not
    // empty decides: "ja_JP" beats "zh_CN" in the third row. French keeps its own code "fr" but
    // maps to English, while "C", "POSIX" and three empty values already give the code "en".
    const Case cases[] = {
        {"", "", "zh_CN.UTF-8", "zh", Language::Chinese},
        {"en_US.UTF-8", "", "zh_CN.UTF-8", "en", Language::English},
        {"", "ja_JP", "zh_CN", "ja", Language::Japanese},
        {"", "", "ZH_tw", "zh", Language::Chinese},
        {"", "", "zh-Hant", "zh", Language::Chinese},
        {"", "", "pt_BR.UTF-8", "pt", Language::Portuguese},
        {"", "", "es_ES@euro", "es", Language::Spanish},
        {"", "", "ru", "ru", Language::Russian},
        {"", "", "vi_VN", "vi", Language::Vietnamese},
        {"", "", "fr_FR.UTF-8", "fr", Language::English},
        {"", "", "C", "en", Language::English},
        {"POSIX", "", "zh_CN", "en", Language::English},
        {"", "", "", "en", Language::English},
    };
    for (const Case& c : cases) {
        const std::string code = languageCodeFromLocale(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(code, c.code) << c.lcAll << "/" << c.lcMessages << "/" << c.lang;
        EXPECT_EQ(languageFromCode(code), c.language) << c.lang;
    }
}

TEST_F(device, OverrideWinsOverTheEnvironmentUntilCleared) {
    // Both variables outrank LANG, so a value inherited from the machine running the test would
    // hide the Chinese set below.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    Device& d = Device::getInstance();
    EXPECT_EQ(d.getLanguage(), Language::Chinese);
    d.setLanguageOverride("en_GB");
    EXPECT_EQ(d.getLanguage(), Language::English);
    EXPECT_EQ(d.getLanguageCode(), "en");
    // An unknown override still overrides: the answer is the English default, not the Chinese of
    // the environment.
    d.setLanguageOverride("xx");
    EXPECT_EQ(d.getLanguage(), Language::English);
    d.clearLanguageOverride();
    EXPECT_EQ(d.getLanguage(), Language::Chinese);
}

TEST_F(device, HeadlessMessageBoxIsLoggedAndRecorded) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be taken out before the vector
    // goes out of scope.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Device& d = Device::getInstance();
    ASSERT_EQ(d.getWindow(), nullptr);
    d.showMessageBox("saveTip", "");
    d.showMessageBox("function not exist!", "doShake");
    setLogSink(nullptr);

    ASSERT_EQ(d.getShownMessageBoxes().size(), 2u);
    EXPECT_EQ(d.getShownMessageBoxes()[0].text, "saveTip");
    EXPECT_EQ(d.getShownMessageBoxes()[0].title, "");
    EXPECT_EQ(d.getShownMessageBoxes()[1].text, "function not exist!");
    EXPECT_EQ(d.getShownMessageBoxes()[1].title, "doShake");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("function not exist!"), std::string::npos);
    EXPECT_NE(lines[1].find("doShake"), std::string::npos);
    d.clearShownMessageBoxes();
    EXPECT_TRUE(d.getShownMessageBoxes().empty());
}

TEST_F(device, CalendarTimeIsLocalWithMonthsFromZero) {
    // Changing TZ alone does not tell the C library to reread it; the tzset call after each change
    // does.
    ScopedEnv tz("TZ", "UTC0");
    tzset();
    const std::time_t when = 1422954307; // 2015-02-03 09:05:07 UTC
    const CalendarTime utc = localCalendarTime(when);
    EXPECT_EQ(utc.year, 2015);
    EXPECT_EQ(utc.month, 1) << "February is 1";
    EXPECT_EQ(utc.day, 3);
    EXPECT_EQ(utc.hour, 9);
    EXPECT_EQ(utc.minute, 5);
    EXPECT_EQ(utc.second, 7);
    {
        // POSIX zone strings count hours west of UTC, so "CST-8" is eight hours ahead: 09:05
        // becomes 17:05 on the same day.
        ScopedEnv east("TZ", "CST-8");
        tzset();
        const CalendarTime local = localCalendarTime(when);
        EXPECT_EQ(local.hour, 17);
        EXPECT_EQ(local.day, 3);
    }
    // The inner scope has restored "UTC0" by now, and this makes the C library follow.
    tzset();
}

TEST_F(device, WritableFolderFollowsXdgAndRefusesOddGameFolders) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* game;
        const char* expected;
    };
    // An absolute XDG folder wins, with extra trailing slashes folded into one. An empty or
    // relative one falls back to .local/share under the home folder, and if that is not absolute
    // either the result is empty. The game folder has to be one plain name: empty, dots or a slash
    // also give an empty result.
    const Case cases[] = {
        {"/data/share", "/home/kim", "NailSpa", "/data/share/NailSpa/"},
        {"/data/share//", "/home/kim", "NailSpa", "/data/share/NailSpa/"},
        {"", "/home/kim", "NailSpa", "/home/kim/.local/share/NailSpa/"},
        {"relative/share", "/home/kim/", "NailSpa", "/home/kim/.local/share/NailSpa/"},
        {"", "", "NailSpa", ""},
        {"", "relative", "NailSpa", ""},
        {"/data", "/home/kim", "", ""},
        {"/data", "/home/kim", "..", ""},
        {"/data", "/home/kim", ".", ""},
        {"/data", "/home/kim", "../../etc", ""},
        {"/data", "/home/kim", "a/b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writablePathFor(c.xdg, c.home, c.game), c.expected)
            << c.xdg << " " << c.home << " " << c.game;
    }
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-here");
    EXPECT_EQ(defaultWritablePath("NailSpa"), "/tmp/xdg-here/NailSpa/");
}

TEST_F(device, OnlyWebLinksAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The scheme matches in either case, but it has to start the string and be followed by a host.
    // A space, a newline or a NUL inside the link refuses it; the explicit length 11 keeps the NUL
    // and the "b" after it in the string. The last link has only plain characters, 9008 of them,
    // so its length alone refuses it.
    const Case cases[] = {
        {"https://store.example/app?id=1", true},
        {"HTTP://Example.com", true},
        {"http://a", true},
        {"https://x/$(touch${IFS}pwned);`id`|&", true}, // harmless when no shell sees it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"httpsx://a", false},
        {" https://a", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {std::string("https://a\0b", 11), false},
        {"-https://a", false},
        {"", false},
        {"https://" + std::string(9000, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url.substr(0, 40);
    }
}

TEST_F(device, OpenerGetsTheLinkAsItsOneArgument) {
    testsupport::TempFolder folder;
    const std::filesystem::path script = folder.path() / "opener";
    const std::filesystem::path out = folder.path() / "args";
    {
        std::ofstream s(script);
        // The script prints the argument count and then each argument on its own line. It writes
        // to a temporary name and renames it, so the polling test can't find a half-written file.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".tmp' && mv '" << out.string()
          << ".tmp' '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Device& d = Device::getInstance();
    d.setUrlOpener(script.string());

    EXPECT_FALSE(d.openUrl("file:///etc/passwd"));
    const std::string link = "https://x.example/a?b=1&c=$(touch%20pwned);`touch${IFS}pwned2`|x";
    ASSERT_TRUE(d.openUrl(link));
    // The opener is a separate process that may still be running when openUrl returns, so the test
    // waits for its file.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(out); }));
    // The leading 1 is the argument count: the whole link arrived as one argument with its special
    // characters unchanged.
    EXPECT_EQ(readFile(out), "1\n" + link + "\n");
    // A shell would have run the substitutions in the opener's working folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned2"));

    // A program that cannot be started has to show up as a false result, even though the link
    // itself is acceptable.
    d.setUrlOpener((folder.path() / "no-such-opener").string());
    EXPECT_FALSE(d.openUrl("https://x.example/"));
}

TEST_F(device, EveryLogMessageIsOneLine) {
    struct Case {
        std::string message;
        std::string line;
    };
    // A carriage return and a line feed each become a two-character escape, so a multi-line server
    // reply stays on one line. An empty message still produces a line.
    const Case cases[] = {
        {"send:http://host/api/Promotion?type=2&sn=Android_",
         "send:http://host/api/Promotion?type=2&sn=Android_"},
        {"error:<html>\r\n<body>404</body>\n", "error:<html>\\r\\n<body>404</body>\\n"},
        {"", ""},
    };
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        // The message goes in as an argument, not as the format, so a percent sign in it would not
        // be read as a conversion.
        log("%s", c.message.c_str());
    }
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], cases[i].line);
    }
}

TEST_F(device, DebugLinesReachStandardErrorOnlyWhenSwitchedOn) {
    ASSERT_FALSE(isDebugLogEnabled()) << "debug output must be off by default";
    testing::internal::CaptureStderr();
    logDebug("TextureStore: %d textures", 3);
    log("ResourceFiles: file not found: %s", "a.png");
    setDebugLogEnabled(true);
    logDebug("propTag:%d", 11);
    // The fixture does not reset this switch, and the default checked at the top of this test
    // depends on it being off.
    setDebugLogEnabled(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ResourceFiles: file not found: a.png\npropTag:11\n");

    // A sink sees every line, whatever the switch says.
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    logDebug("levelFinish");
    setLogSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"levelFinish"});
}
