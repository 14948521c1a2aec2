/*
 * Looks the word up in a fixed table: shape 3 reads index 2, "fang", while 0 or 6 falls back to
 * "yuan".
 */
#include "game/hand/NailShape.h"

#include <array>

const char* nailShapeWord(int shape) {
    static constexpr std::array<const char*, kNailShapeCount> kWords{"yuan", "fangyuan", "fang", "tuoyuan",
                                                                     "jian"};
    return shape >= 1 && shape <= kNailShapeCount ? kWords[static_cast<std::size_t>(shape - 1)] : kWords[0];
}
