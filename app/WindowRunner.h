// Runs the game in a resizable SDL2 window: mouse and fingers as touch, Escape as back, F1 as menu, vsync.
#pragma once

#include "app/CommandLine.h"
#include "app/InputScript.h"

namespace app {

// Returns the process exit status.
int runWindow(const AppOptions& options, const InputScript& script);

} // namespace app
