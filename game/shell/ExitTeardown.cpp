/*
 * Keeps one process-wide list of teardown functions, filled as singletons appear and drained from
 * the back at exit.
 */
#include "game/shell/ExitTeardown.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TeardownFunction>& teardownList() {
    // Never destroyed: the exit guard may run after other statics are gone.
    static auto* list = new std::vector<TeardownFunction>();
    return *list;
}

} // namespace

void addExitTeardown(TeardownFunction teardown) {
    std::vector<TeardownFunction>& list = teardownList();
    if (teardown && std::find(list.begin(), list.end(), teardown) == list.end()) {
        list.push_back(teardown);
    }
}

void runExitTeardown() {
    std::vector<TeardownFunction>& list = teardownList();
    while (!list.empty()) {
        const TeardownFunction teardown = list.back();
        // Removed before it runs, so a teardown may register another function and the loop still
        // picks that up.
        list.pop_back();
        teardown();
    }
}
