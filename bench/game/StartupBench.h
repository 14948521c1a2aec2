// The cold-start benchmark's child: game_bench started again by the benchmark (StartupBench.cpp) so
// that loading the program and the GL driver is timed too.
#pragma once

namespace bench {

// When this process is such a child: launches the game, draws the first home frame, prints on standard
// output when main began and each step ended (CLOCK_MONOTONIC seconds), and returns the exit status
// (0, or 1 when the home screen was not drawn, 3 when a resource was missing). -1 in any other process.
int runColdStartChildIfAsked();

} // namespace bench
