// Particle files: whatever the numbers, the emitter stays within its limits and a few seconds of
// simulation neither crash nor exhaust memory.
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/resources/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dict = eng::parsePropertyList(std::string(reinterpret_cast<const char*>(data), size));
    if (!dict) {
        return 0;
    }
    const auto config = eng::parseParticleConfig(*dict);
    if (!config) {
        return 0;
    }
    if (config->maxParticles > eng::kMaxParticleCount || !(config->emissionRate <= eng::kMaxEmissionRate) ||
        !(config->life.value <= eng::kMaxParticleLife)) {
        std::abort();
    }
    eng::ParticleSimulation simulation(*config);
    for (int frame = 0; frame < 120; ++frame) {
        simulation.step(1.0f / 30.0f, eng::Vec2{});
    }
    return 0;
}
