/*
 * Checks the command line parser, the input script parser and the player that turns parsed
 * commands into timed events. The cli tests look at options, error texts and the usage text. The
 * script tests look at command order, line numbers and stage numbering, and one steps ScriptPlayer
 * through frames to see what a drag becomes. The tests use no fixture; each builds its own input.
 */
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace app;

TEST(cli, ParsesEveryOption) {
    const auto r = parseCommandLine({"--headless",
                                     "--frame-size",
                                     "320x568",
                                     "--resources",
                                     "/r",
                                     "--writable",
                                     "/w",
                                     "--lang",
                                     "zh",
                                     "--seed",
                                     "42",
                                     "--script",
                                     "s.txt",
                                     "--quit-after",
                                     "2.5",
                                     "--start-level",
                                     "3",
                                     "--parental-gate",
                                     "on",
                                     "--debug-log",
                                     "--shots",
                                     "out",
                                     "--promotion-url",
                                     "http://127.0.0.1:8080"});
    // A failed parse stops the test here and prints the parser's message, so the checks below read
    // only options from a good parse.
    ASSERT_TRUE(r.ok()) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.effectiveFrameSize(), eng::Size(320, 568));
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_EQ(o.writableDir, "/w");
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.seed.value(), 42u);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_DOUBLE_EQ(o.quitAfter.value(), 2.5);
    EXPECT_EQ(o.startLevel.value(), 3);
    EXPECT_EQ(o.promotionUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(o.parentalGate, std::optional<bool>(true));
    EXPECT_TRUE(o.debugLog);
    EXPECT_EQ(o.shotsDir, "out");
    // "off" must give a set optional holding false, which differs from an empty one.
    EXPECT_EQ(parseCommandLine({"--parental-gate", "off"}).options.parentalGate, std::optional<bool>(false));
    // Unset leaves the stored choice as it is.
    EXPECT_FALSE(parseCommandLine({}).options.parentalGate.has_value());
}

// Pointers to members let one loop test the whole table. Each switch is parsed with on and off,
// then left out, then given a wrong word, then given no value. A new on/off option needs only a
// new row.
TEST(cli, EachParentsSwitchIsItsOwnOnOffOption) {
    using Field = std::optional<bool> AppOptions::*;
    const std::pair<const char*, Field> switches[] = {
        {"--parental-gate", &AppOptions::parentalGate},
        {"--all-levels", &AppOptions::allLevels},
        {"--promotion", &AppOptions::promotion},
        {"--music", &AppOptions::music},
        {"--sound", &AppOptions::sound},
    };
    for (const auto& [name, field] : switches) {
        SCOPED_TRACE(name);
        for (const bool on : {true, false}) {
            const CommandLineResult r = parseCommandLine({name, on ? "on" : "off"});
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.options.*field, std::optional<bool>(on));
            // Only its own switch is set.
            for (const auto& [other, otherField] : switches) {
                // Skips the row under test; the remaining fields must still be empty, which
                // catches an option that writes to the wrong field.
                if (otherField != field) {
                    EXPECT_FALSE((r.options.*otherField).has_value()) << other;
                }
            }
        }
        EXPECT_FALSE((parseCommandLine({}).options.*field).has_value());
        const CommandLineResult bad = parseCommandLine({name, "yes"});
        // The whole message is compared, for example "bad --music 'yes' (expected on or off)", so
        // rewording it in the parser breaks this test.
        EXPECT_EQ(bad.error, std::string("bad ") + name + " 'yes' (expected on or off)");
        EXPECT_FALSE(parseCommandLine({name}).ok());
    }
}

TEST(cli, HelpGivesEveryOptionALineOfItsOwn) {
    const std::string usage = commandLineUsage();
    const char* options[] = {"--headless",   "--frame-size",  "--resources",     "--writable",
                             "--lang",       "--seed",        "--script",        "--shots",
                             "--quit-after", "--start-level", "--parental-gate", "--debug-log",
                             "--version",    "--help",        "--promotion-url", "--all-levels",
                             "--promotion",  "--music",       "--sound"};
    for (const char* name : options) {
        SCOPED_TRACE(name);
        // The spaces on both sides matter: without the last one, "--promotion" could be found
        // inside "--promotion-url".
        const auto at = usage.find(std::string(" ") + name + " ");
        ASSERT_NE(at, std::string::npos);
        // Each line: the option, then words saying what it does.
        const auto start = usage.rfind('\n', at) + 1;
        // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
        const std::string line = usage.substr(start, usage.find('\n', at) - start);
        // For "--seed", 6 characters, the line needs at least 27, so an option without a
        // description fails.
        EXPECT_GT(line.size(), std::string(name).size() + 20) << line;
        EXPECT_LE(line.size(), 100u) << line;
    }
    EXPECT_TRUE(parseCommandLine({"-h"}).options.showHelp);
    EXPECT_TRUE(parseCommandLine({"--version"}).options.showVersion);
    // rfind from position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(std::string(versionText()).rfind("nailspa ", 0), 0u);
}

// Neither call gives --frame-size, so effectiveFrameSize has to choose the size by mode.
TEST(cli, DefaultFrameSizeDependsOnMode) {
    EXPECT_EQ(parseCommandLine({}).options.effectiveFrameSize(), eng::Size(450, 750));
    EXPECT_EQ(parseCommandLine({"--headless"}).options.effectiveFrameSize(), eng::Size(768, 1280));
}

TEST(cli, RejectsBadValues) {
    // Each row must fail by itself. "0x10" reads as width 0 and height 10, and the two rows with a
    // lone option lack its value. The URL rows have a scheme other than http or https, no scheme,
    // and no host.
    const std::vector<std::vector<std::string>> cases = {
        {"--frame-size", "320"},
        {"--frame-size", "0x10"},
        {"--lang", "fr"},
        {"--seed", "-1"},
        {"--seed", "x"},
        {"--quit-after", "-2"},
        {"--start-level", "5"},
        {"--parental-gate", "yes"},
        {"--parental-gate"},
        {"--script"},
        {"--promotion-url", "ftp://127.0.0.1"},
        {"--promotion-url", "127.0.0.1:8080"},
        {"--promotion-url", "http://"},
        {"--bogus"},
    };
    for (const auto& args : cases)
        EXPECT_FALSE(parseCommandLine(args).ok()) << args[0];
}

TEST(script, ParsesCommandsInTimeOrder) {
    // The input mixes a comment line, a trailing comment and a blank line, and puts the 1.0
    // command before the 0.5 one, so the parser has to sort.
    const auto s = parseInputScript("# demo\n"
                                    "1.0 shot home.png\n"
                                    "0.5 down 10 20   # press\n"
                                    "\n"
                                    "0.6 up 10 20\n"
                                    "0.7 cancel 11 21\n"
                                    "2 drag 0 0 100 50 0.5\n"
                                    "2 key back\n"
                                    "3 accel 0.1 -0.2 -1\n"
                                    "4 dump state.json\n"
                                    "5 quit\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // Eleven lines less the comment and the blank one leave nine commands.
    ASSERT_EQ(s.commands.size(), 9u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::Kind::Down);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_FLOAT_EQ(s.commands[0].values[1], 20.0f);
    EXPECT_EQ(s.commands[2].kind, ScriptCommand::Kind::Cancel);
    EXPECT_FLOAT_EQ(s.commands[2].values[1], 21.0f);
    EXPECT_EQ(s.commands[3].kind, ScriptCommand::Kind::Shot);
    EXPECT_EQ(s.commands[3].argument, "home.png");
    // Equal times keep the file's order.
    EXPECT_EQ(s.commands[4].kind, ScriptCommand::Kind::Drag);
    EXPECT_EQ(s.commands[5].kind, ScriptCommand::Kind::Key);
    // A drag holds start x and y, end x and y, then its duration, so index 4 is the 0.5.
    EXPECT_FLOAT_EQ(s.commands[4].values[4], 0.5f);
    EXPECT_FLOAT_EQ(s.commands[6].values[2], -1.0f);
}

TEST(script, BadLineNamesItsNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 down 10\n", "line 1:"},
        {"# ok\n1 tap 1 2\n", "line 2:"},
        {"x down 1 2\n", "line 1:"},
        {"1 key home\n", "line 1:"},
        {"1 quit\n\n2 drag 0 0 1 1 0\n", "line 3:"},
        {"1 shot ../../etc/x.png\n", "line 1:"},
        {"1 down 1 2 3\n", "line 1:"},
        {"-1 quit\n", "line 1:"},
        {"1 background\n2 context-loss now\n", "line 2:"},
    };
    for (const auto& [text, prefix] : cases) {
        const auto s = parseInputScript(text);
        EXPECT_FALSE(s.ok()) << text;
        EXPECT_EQ(s.error.rfind(prefix, 0), 0u) << s.error;
        // One bad line discards the whole script, including good commands before it such as the
        // quit in the fifth case.
        EXPECT_TRUE(s.commands.empty());
    }
}

TEST(script, StagesBecomeNumberedProgressLines) {
    auto s = parseInputScript("2 stage level one, soaped\n1 stage home\n1.5 shot a.png\n3 stage finish\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // Numbering follows time order, not text order: "home" at 1 becomes 1/3 though it is written
    // second. The shot between the stages is not counted in the total.
    numberStages(s, "demo");
    std::vector<std::string> progress;
    for (const ScriptCommand& c : s.commands)
        if (c.kind == ScriptCommand::Kind::Stage)
            progress.push_back(c.argument);
    EXPECT_EQ(progress, (std::vector<std::string>{"demo 1/3: home", "demo 2/3: level one, soaped",
                                                  "demo 3/3: finish"}));
    // A stage needs a text after the word.
    EXPECT_FALSE(parseInputScript("1 stage\n").ok());
}

TEST(script, DragBecomesDownMovesUp) {
    const auto s = parseInputScript("0.1 drag 0 0 100 0 0.1\n0.5 quit\n");
    ASSERT_TRUE(s.ok());
    ScriptPlayer player(s.commands);
    std::vector<ScriptEvent> all;
    // Steps 31 frames at 60 per second, from 0 to exactly 0.5 seconds, when the quit falls due.
    for (int frame = 0; frame <= 30; ++frame) {
        for (auto& e : player.eventsDue(frame / 60.0))
            all.push_back(e);
    }
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all.front().kind, ScriptEvent::Kind::TouchDown);
    EXPECT_FLOAT_EQ(all.front().x, 0.0f);
    const auto up = std::find_if(all.begin(), all.end(),
                                 [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::TouchUp; });
    // Must hold before up is dereferenced and used as the end of the loop below.
    ASSERT_NE(up, all.end());
    EXPECT_FLOAT_EQ(up->x, 100.0f);
    // A move every frame between down and up, steadily along the line.
    float lastX = -1;
    int moves = 0;
    // Starts at the second event because the first is the touch down, already checked.
    for (auto it = all.begin() + 1; it != up; ++it) {
        ASSERT_EQ(it->kind, ScriptEvent::Kind::TouchMove);
        EXPECT_GE(it->x, lastX);
        lastX = it->x;
        ++moves;
    }
    // The drag runs from 0.1 to 0.2 seconds, frames 6 to 12, which leaves frames 7 to 11 for
    // moves: five.
    EXPECT_GE(moves, 5);
    EXPECT_EQ(all.back().kind, ScriptEvent::Kind::Quit);
    // With the quit delivered, the player must have no commands left.
    EXPECT_TRUE(player.finished());
}
