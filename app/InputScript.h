// A timed input script: one command per line, `#` starts a comment.
//
//     T down X Y | T move X Y | T up X Y | T cancel X Y | T drag X1 Y1 X2 Y2 SECONDS
//     T key back|menu | T accel X Y Z | T shot FILE.png | T dump FILE.json | T quit
//     T stage WORDS...   (a progress line: the run prints "NAME i/n: WORDS" on standard output)
//     T background | T foreground | T context-loss
//
// T is seconds of game time from launch; X Y are frame pixels, origin top-left.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        Drag,
        Key,
        Accel,
        Shot,
        Dump,
        Stage,
        Quit,
        Background,
        Foreground,
        ContextLoss
    };
    Kind kind = Kind::Quit;
    double time = 0.0;
    float values[5] = {0, 0, 0, 0, 0}; // x y | x1 y1 x2 y2 seconds | x y z
    std::string argument;              // key name, the file of shot/dump, or the stage's line
    int line = 0;
};

struct InputScript {
    std::vector<ScriptCommand> commands; // in order of time; equal times keep the file order
    std::string error;                   // "line N: ..." on failure
    bool ok() const { return error.empty(); }
};

InputScript parseInputScript(const std::string& text);
// Gives each stage its progress line, "name i/n: words", counting the script's stages in time order.
void numberStages(InputScript& script, const std::string& name);

} // namespace app
