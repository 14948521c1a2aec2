// ParticleSimulation: the emitter's particles stepped through time, with no drawing.
//
// Particle positions are relative to where the emitter was when each particle was born ("origin"),
// expressed in the reference space the owner chooses (world, parent or the emitter's own space). Random
// draws come from the shared twister, so a seeded run replays exactly. Storage is sized once to
// maxParticles; a step allocates nothing.
#pragma once

#include "engine/particles/ParticleConfig.h"

#include <vector>

namespace eng {

struct Particle {
    Vec2 position; // relative to origin
    Vec2 origin;   // emitter position in the reference space at birth
    RgbaF color;
    RgbaF colorDelta; // per second
    float size = 0.0f;
    float sizeDelta = 0.0f;
    float rotation = 0.0f; // degrees, clockwise
    float rotationDelta = 0.0f;
    float timeToLive = 0.0f;
    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0.0f;
    float tangentialAcceleration = 0.0f;
    // Radius mode.
    float angle = 0.0f; // radians
    float angularSpeed = 0.0f;
    float radius = 0.0f;
    float radiusDelta = 0.0f;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(ParticleConfig config);

    // Ages and moves every particle (the dead are dropped), then emits for dt while active.
    void step(float dt, const Vec2& emitterOrigin);
    // Stops emitting; live particles play out.
    void stopEmitting();
    // Starts over: no particles, emitting from time 0.
    void reset();

    bool isActive() const { return _active; }
    float getElapsed() const { return static_cast<float>(_elapsed); }
    // Active or not, true while particles are alive.
    std::size_t getParticleCount() const { return _count; }
    const Particle* particles() const { return _particles.data(); }
    const ParticleConfig& config() const { return _config; }
    ParticleConfig& mutableConfig() { return _config; }

private:
    void emit(const Vec2& emitterOrigin);
    void advance(Particle& p, float dt) const;

    ParticleConfig _config;
    std::vector<Particle> _particles;
    std::size_t _count = 0;
    double _emitCounter = 0.0; // accumulated in double so long runs keep their rate
    double _elapsed = 0.0;
    bool _active = true;
};

} // namespace eng
