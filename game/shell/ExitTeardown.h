// The singletons' end-of-process teardown: each singleton registers its own free function when it is
// first made, and the progress store's exit guard runs the list, newest first. So the store frees the
// others without knowing them.
#pragma once

using TeardownFunction = void (*)();

// Adds the function once; a function already listed is not added again.
void addExitTeardown(TeardownFunction teardown);
// Runs and empties the list, newest first.
void runExitTeardown();
