// The process's shared random generators: one 32-bit Mersenne Twister and the 48-bit rand48 family.
// Both are seedable so scripted runs replay exactly.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The shared twister. Seeded from the clock on first use unless seedTwister ran before.
std::mt19937& randomTwister();
void seedTwister(uint32_t seed);
// Next output scaled into [0, 1): output * 2^-32.
double randomUnit();
// Uniform integer in [low, high], both ends included.
int randomInt(int low, int high);

// The 48-bit linear congruential family (as srand48 / drand48 / lrand48).
void seedRand48(long seed);
double drand48Value();
long lrand48Value();

} // namespace eng
