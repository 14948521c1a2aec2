/*
 * Turns timed commands into the events due at each frame. eventsDue is called with a time that
 * must not go backwards: it first advances the running drags, then hands out the commands that
 * have come due, each once, as _next only moves forward. Most commands become one event, while a
 * drag becomes a down, a move per later call and a final up.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>

namespace app {

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands)
    : _commands(std::move(commands)) {}

void ScriptPlayer::emitCommand(const ScriptCommand& c, std::vector<ScriptEvent>& out) {
    using K = ScriptCommand::Kind;
    ScriptEvent e;
    e.x = c.values[0];
    e.y = c.values[1];
    e.z = c.values[2];
    e.argument = c.argument;
    switch (c.kind) {
    case K::Down:
        e.kind = ScriptEvent::Kind::TouchDown;
        break;
    case K::Move:
        e.kind = ScriptEvent::Kind::TouchMove;
        break;
    case K::Up:
        e.kind = ScriptEvent::Kind::TouchUp;
        break;
    case K::Cancel:
        e.kind = ScriptEvent::Kind::TouchCancel;
        break;
    case K::Drag:
        e.kind = ScriptEvent::Kind::TouchDown;
        // The down event goes out now at the start point, and the copy kept here produces the
        // moves from the next call on.
        _drags.push_back({c});
        break;
    case K::Key:
        e.kind = ScriptEvent::Kind::Key;
        break;
    case K::Accel:
        e.kind = ScriptEvent::Kind::Accel;
        break;
    case K::Shot:
        e.kind = ScriptEvent::Kind::Shot;
        break;
    case K::Stage:
        e.kind = ScriptEvent::Kind::Stage;
        break;
    case K::Dump:
        e.kind = ScriptEvent::Kind::Dump;
        break;
    case K::Quit:
        e.kind = ScriptEvent::Kind::Quit;
        break;
    case K::Background:
        e.kind = ScriptEvent::Kind::Background;
        break;
    case K::Foreground:
        e.kind = ScriptEvent::Kind::Foreground;
        break;
    case K::ContextLoss:
        e.kind = ScriptEvent::Kind::ContextLoss;
        break;
    }
    out.push_back(std::move(e));
}

std::vector<ScriptEvent> ScriptPlayer::eventsDue(double now) {
    std::vector<ScriptEvent> out;
    // Drags already under way move first, so a command due this frame sees the finger where it is now.
    for (auto it = _drags.begin(); it != _drags.end();) {
        const ScriptCommand& c = it->command;
        // The share of the drag already done. From x 100 to 300 over 2 s, started at 1.0, the time
        // 1.5 gives t = 0.25 and x = 150. The clamp makes a drag end exactly on its end point even
        // when the frame comes later.
        const double t = std::clamp((now - c.time) / c.values[4], 0.0, 1.0);
        ScriptEvent move;
        move.kind = ScriptEvent::Kind::TouchMove;
        move.x = static_cast<float>(c.values[0] + (c.values[2] - c.values[0]) * t);
        move.y = static_cast<float>(c.values[1] + (c.values[3] - c.values[1]) * t);
        out.push_back(move);
        if (t >= 1.0) {
            // The last move is already in the list, so the finger reaches the end point before it
            // lifts there.
            ScriptEvent up = move;
            up.kind = ScriptEvent::Kind::TouchUp;
            out.push_back(up);
            it = _drags.erase(it);
        } else {
            ++it;
        }
    }
    // Small slack so times written in the script land on the frame they name despite float steps.
    constexpr double kSlack = 1e-6;
    // Several commands can be due at once and keep their list order.
    while (_next < _commands.size() && _commands[_next].time <= now + kSlack)
        emitCommand(_commands[_next++], out);
    return out;
}

} // namespace app
