// The dump fields of the engine's drawn node types (sprite pictures, label texts, progress percentages).
#pragma once

#include "app/StateDump.h"

namespace app {

void addStandardDescribers(StateDump& dumper);

} // namespace app
