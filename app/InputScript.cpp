/*
 * Reads a timed script into a list of commands sorted by time. parseInputScript cuts the text into
 * lines and words, and parseLine checks each line against the grammar table and fills one command
 * from it. The first bad line ends the parse with a numbered message and an empty list, so a
 * script is taken whole or not at all. numberStages is a separate later step that rewrites the
 * stage texts into progress lines.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

// isfinite is needed because strtod also accepts "inf" and "nan", and a NaN time would slip past
// the time < 0 test and upset the sort.
bool toNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(out);
}

struct Grammar {
    const char* name;
    ScriptCommand::Kind kind;
    int numbers;        // numeric operands
    bool wantsArgument; // one word operand
};

// A row with numbers above 5 would write past the end of ScriptCommand::values, which has five
// places; drag uses them all.
constexpr Grammar kGrammar[] = {
    {"down", ScriptCommand::Kind::Down, 2, false},
    {"move", ScriptCommand::Kind::Move, 2, false},
    {"up", ScriptCommand::Kind::Up, 2, false},
    {"cancel", ScriptCommand::Kind::Cancel, 2, false},
    {"drag", ScriptCommand::Kind::Drag, 5, false},
    {"key", ScriptCommand::Kind::Key, 0, true},
    {"accel", ScriptCommand::Kind::Accel, 3, false},
    {"shot", ScriptCommand::Kind::Shot, 0, true},
    {"dump", ScriptCommand::Kind::Dump, 0, true},
    {"quit", ScriptCommand::Kind::Quit, 0, false},
    {"stage", ScriptCommand::Kind::Stage, 0, true},
    {"background", ScriptCommand::Kind::Background, 0, false},
    {"foreground", ScriptCommand::Kind::Foreground, 0, false},
    {"context-loss", ScriptCommand::Kind::ContextLoss, 0, false},
};

// Returns the reason for a refusal, or an empty string on success. `words` must hold at least one
// word, since words[0] is read unchecked; the caller skips empty lines. After a refusal `cmd` may
// be partly filled.
std::string parseLine(const std::vector<std::string>& words, ScriptCommand& cmd) {
    double time = 0;
    if (!toNumber(words[0], time) || time < 0)
        return "bad time '" + words[0] + "'";
    cmd.time = time;
    if (words.size() < 2)
        return "missing command";
    const Grammar* g = nullptr;
    for (const Grammar& candidate : kGrammar)
        if (words[1] == candidate.name)
            g = &candidate;
    if (!g)
        return "unknown command '" + words[1] + "'";
    cmd.kind = g->kind;
    if (cmd.kind == ScriptCommand::Kind::Stage) {
        // The words of a stage are free text.
        if (words.size() < 3)
            return "stage needs words";
        // Words are joined again with single spaces, so wider gaps in the script are not kept.
        for (size_t i = 2; i < words.size(); ++i)
            cmd.argument += (i > 2 ? " " : "") + words[i];
        return {};
    }
    // The 2 stands for the time and the command name: a drag line needs 2 + 5 = 7 words, and the
    // message subtracts the 2 again to speak of 5 operands.
    const size_t expected = 2 + static_cast<size_t>(g->numbers) + (g->wantsArgument ? 1 : 0);
    if (words.size() != expected)
        return std::string(g->name) + " takes " + std::to_string(expected - 2) + " operand(s)";
    for (int i = 0; i < g->numbers; ++i) {
        double v = 0;
        if (!toNumber(words[2 + i], v))
            return "bad number '" + words[2 + i] + "'";
        cmd.values[i] = static_cast<float>(v);
    }
    if (g->wantsArgument)
        cmd.argument = words[2];
    if (cmd.kind == ScriptCommand::Kind::Key && cmd.argument != "back" && cmd.argument != "menu")
        return "unknown key '" + cmd.argument + "' (back or menu)";
    // ScriptPlayer divides by this duration. The test uses the stored float, so a value so tiny
    // that it became 0 in the conversion is refused too.
    if (cmd.kind == ScriptCommand::Kind::Drag && cmd.values[4] <= 0)
        return "drag needs a positive duration";
    if (cmd.kind == ScriptCommand::Kind::Shot || cmd.kind == ScriptCommand::Kind::Dump) {
        // Output names stay inside the shots folder.
        if (cmd.argument.find("..") != std::string::npos)
            return "file name must not contain '..'";
    }
    return {};
}

} // namespace

InputScript parseInputScript(const std::string& text) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A # cuts the line wherever it stands, even within a stage's words or a file name.
        if (const auto hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.empty())
            continue;
        ScriptCommand cmd;
        cmd.line = lineNumber;
        if (std::string why = parseLine(tokens, cmd); !why.empty()) {
            script.error = "line " + std::to_string(lineNumber) + ": " + why;
            script.commands.clear();
            return script;
        }
        script.commands.push_back(std::move(cmd));
    }
    // ScriptPlayer walks the list once and stops at the first command not yet due, so it relies on
    // this order. A stable sort keeps a down before an up written for the same time.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return script;
}

// With the name "demo", the second of three stages, "open shop", becomes "demo 2/3: open shop".
// Call it once per script, after parsing: the text is replaced in place, and a second call would
// add another prefix.
void numberStages(InputScript& script, const std::string& name) {
    const auto total =
        std::count_if(script.commands.begin(), script.commands.end(),
                      [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Stage; });
    int index = 0;
    for (ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::Stage)
            c.argument =
                name + " " + std::to_string(++index) + "/" + std::to_string(total) + ": " + c.argument;
    }
}

} // namespace app
