// GameConfig: the game's built-in values, gathered in one place as named settings with their defaults.
// The start-up routine takes one (the app may change fields before launch); nothing here is stored.
#pragma once

#include "platform/promotion/PromotionConfig.h"

#include <cstdint>

struct GameConfig {
    // Key of the scrambled pictures (only its low 8 bits act). Obfuscation, not security: it ships with
    // the game. The default is the build's NAILSPA_SCRAMBLE_KEY, the same value the resource generator
    // scrambles with.
    int32_t scrambleKey = defaultScrambleKey();
    // The promotion server and the client's limits, handed over at launch.
    PromotionConfig promotion;

    static int32_t defaultScrambleKey();
};
