/*
 * Turns a count of open tasks into a percentage: 2 left of 8 gives 75.
 */
#include "game/level/HeartCount.h"

#include <algorithm>

float progressPercentage(int total, std::size_t remaining) {
    if (total <= 0) {
        return 0.0f;
    }
    const float all = static_cast<float>(total);
    return std::min((all - static_cast<float>(remaining)) / all * 100.0f, 100.0f);
}
