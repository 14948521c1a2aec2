// GameConfig: the game's built-in values, gathered in one place as named settings with their defaults.
// The start-up routine takes one (the app may change fields before launch); nothing here is stored.
#pragma once

#include <cstdint>

struct GameConfig {
    // Key of the scrambled pictures (only its low 8 bits act). Obfuscation, not security: it ships with
    // the game. The default is the build's NAILSPA_SCRAMBLE_KEY, the same value the resource generator
    // scrambles with.
    int32_t scrambleKey = defaultScrambleKey();

    static int32_t defaultScrambleKey();
};
