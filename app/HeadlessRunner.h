// Runs the game offscreen on a fixed 60 Hz clock, as fast as the machine allows, playing a script.
#pragma once

#include "app/CommandLine.h"
#include "app/InputScript.h"

namespace app {

// Returns the process exit status.
int runHeadless(const AppOptions& options, const InputScript& script);

} // namespace app
