// Delivers script events to a running game: touches and keys through the injector, shots and dumps to files.
#pragma once

#include "app/ScriptPlayer.h"

#include <string>

namespace app {

class GameHost;

// Files named relatively land in `outputDir`. Returns false when the event asks the run to stop.
bool applyScriptEvent(GameHost& host, const ScriptEvent& event, const std::string& outputDir);
// Shots and dumps must see the frame just drawn: true for the kinds to apply after `frame()`.
bool appliesAfterFrame(const ScriptEvent& event);

} // namespace app
