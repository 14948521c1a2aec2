/*
 * Keeps one process-wide twister behind a seeded flag that randomUnit and randomInt check through
 * randomTwister, and forwards the rand48 calls to the C library.
 */
#include "engine/base/Random.h"

#include <chrono>
#include <cstdlib>

namespace eng {

namespace {
bool g_twisterSeeded = false;
std::mt19937& twisterStorage() {
    static std::mt19937 twister;
    return twister;
}
} // namespace

std::mt19937& randomTwister() {
    if (!g_twisterSeeded) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        // Mixes the clock's high half into the low 32 bits that the seed keeps.
        twisterStorage().seed(static_cast<uint32_t>(now ^ (now >> 32)));
        g_twisterSeeded = true;
    }
    return twisterStorage();
}

void seedTwister(uint32_t seed) {
    twisterStorage().seed(seed);
    g_twisterSeeded = true;
}

double randomUnit() {
    // The largest output, 4294967295, still lands just below 1.
    return static_cast<double>(randomTwister()()) * (1.0 / 4294967296.0);
}

int randomInt(int low, int high) {
    // A reversed range yields low and draws nothing from the twister.
    if (high < low) {
        return low;
    }
    std::uniform_int_distribution<int> dist(low, high);
    return dist(randomTwister());
}

void seedRand48(long seed) {
    srand48(seed);
}
double drand48Value() {
    return drand48();
}
long lrand48Value() {
    return lrand48();
}

} // namespace eng
