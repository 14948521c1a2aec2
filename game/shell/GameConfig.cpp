/*
 * Supplies the scramble key compiled in by the build; without it compilation stops.
 */
#include "game/shell/GameConfig.h"

#ifndef NAILSPA_SCRAMBLE_KEY
#error "NAILSPA_SCRAMBLE_KEY must come from the build (CMake cache variable of the same name)"
#endif

int32_t GameConfig::defaultScrambleKey() {
    return static_cast<int32_t>(NAILSPA_SCRAMBLE_KEY);
}
