// Turns a parsed input script into the inputs due at each frame of a fixed clock.
// A drag becomes a down, one move per frame along its line, then an up at its end point.
#pragma once

#include "app/InputScript.h"

#include <string>
#include <vector>

namespace app {

struct ScriptEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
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
    float x = 0, y = 0, z = 0; // frame pixels (top-left origin) or acceleration in g
    std::string argument;      // key name, output file or progress line
};

class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);

    // Everything due at or before `now` (seconds of game time), in order.
    std::vector<ScriptEvent> eventsDue(double now);
    bool finished() const { return _next >= _commands.size() && _drags.empty(); }

private:
    struct ActiveDrag {
        ScriptCommand command;
    };
    void emitCommand(const ScriptCommand& c, std::vector<ScriptEvent>& out);

    std::vector<ScriptCommand> _commands;
    size_t _next = 0;
    std::vector<ActiveDrag> _drags;
};

} // namespace app
