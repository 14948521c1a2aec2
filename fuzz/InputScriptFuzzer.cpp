// Input scripts: any text is a script or one error naming its line; a script's commands are in time
// order with finite operands.
#include "app/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const app::InputScript script =
        app::parseInputScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!script.ok()) {
        if (script.error.rfind("line ", 0) != 0 || !script.commands.empty()) {
            std::abort();
        }
        return 0;
    }
    double previous = 0.0;
    for (const app::ScriptCommand& command : script.commands) {
        if (command.time < previous || !std::isfinite(command.time)) {
            std::abort();
        }
        previous = command.time;
    }
    return 0;
}
