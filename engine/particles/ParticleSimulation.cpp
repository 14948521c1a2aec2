/*
 * Steps a fixed pool of particles through time; the first _count slots are alive and the rest are
 * spare. Each step ages and moves the living through advance, then turns the active time into
 * births through emit, and last adds dt to the clock and ends emission once a finite duration is
 * reached. emit draws a particle's starting values and per-second rates once, and advance only
 * applies them, so nothing random happens after birth.
 */
#include "engine/particles/ParticleSimulation.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
RgbaF scaled(const RgbaF& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
RgbaF difference(const RgbaF& a, const RgbaF& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
} // namespace

ParticleSimulation::ParticleSimulation(ParticleConfig config)
    : _config(std::move(config)) {
    // The pool gets its size only here, so changing maxParticles later through mutableConfig does
    // not grow or shrink it. A negative maximum gives an empty pool.
    _particles.resize(static_cast<std::size_t>(std::max(0, _config.maxParticles)));
}

void ParticleSimulation::reset() {
    _count = 0;
    _emitCounter = 0.0f;
    _elapsed = 0.0f;
    _active = true;
}

void ParticleSimulation::stopEmitting() {
    _active = false;
    _emitCounter = 0.0f;
}

void ParticleSimulation::emit(const Vec2& emitterOrigin) {
    // Needs a free slot: step checks _count against the pool size before calling.
    Particle& p = _particles[_count++];
    p = Particle{};
    const ParticleConfig& c = _config;
    // Reordering or adding random draws from here on changes what a seeded run produces.
    p.timeToLive = std::max(0.0f, c.life.sample());
    p.origin = emitterOrigin;
    p.position = {c.positionVariance.x * static_cast<float>(randomUnit() * 2.0 - 1.0),
                  c.positionVariance.y * static_cast<float>(randomUnit() * 2.0 - 1.0)};
    // The floor keeps the rates below finite when the sampled lifetime is 0.
    const float life = std::max(p.timeToLive, 1e-6f);

    const RgbaF start = c.startColor.sample();
    const RgbaF end = c.endColor.sample();
    p.color = start;
    // Red going from 1 to 0 over 2 seconds gives -0.5 per second.
    p.colorDelta = scaled(difference(end, start), 1.0f / life);

    p.size = std::max(0.0f, c.startSize.sample());
    if (c.endSize.value != kKeepStartValue) {
        p.sizeDelta = (std::max(0.0f, c.endSize.sample()) - p.size) / life;
    }
    p.rotation = c.startSpin.sample();
    p.rotationDelta = (c.endSpin.sample() - p.rotation) / life;

    const float angle = degreesToRadians(c.angle.sample());
    if (c.mode == EmitterKind::Gravity) {
        const float speed = c.speed.sample();
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAcceleration = c.radialAcceleration.sample();
        p.tangentialAcceleration = c.tangentialAcceleration.sample();
        if (c.rotationIsDir) {
            p.rotation = -radiansToDegrees(p.velocity.angle());
        }
    } else {
        p.radius = c.startRadius.sample();
        if (c.endRadius.value != kKeepStartValue) {
            p.radiusDelta = (c.endRadius.sample() - p.radius) / life;
        }
        p.angle = angle;
        p.angularSpeed = degreesToRadians(c.rotatePerSecond.sample());
        // Replaces the positionVariance scatter: in this mode the position follows from angle and
        // radius alone.
        p.position = Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
}

void ParticleSimulation::advance(Particle& p, float dt) const {
    if (_config.mode == EmitterKind::Gravity) {
        const Vec2 radial = p.position.normalized();
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + _config.gravity;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        if (_config.rotationIsDir) {
            p.rotation = -radiansToDegrees(p.velocity.angle());
        }
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.radiusDelta * dt;
        p.position = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    // In Gravity mode with rotationIsDir the velocity has already set the rotation, so adding spin
    // would turn the particle off its heading.
    if (!_config.rotationIsDir || _config.mode == EmitterKind::Orbit) {
        p.rotation += p.rotationDelta * dt;
    }
    p.color = {std::clamp(p.color.r + p.colorDelta.r * dt, 0.0f, 1.0f),
               std::clamp(p.color.g + p.colorDelta.g * dt, 0.0f, 1.0f),
               std::clamp(p.color.b + p.colorDelta.b * dt, 0.0f, 1.0f),
               std::clamp(p.color.a + p.colorDelta.a * dt, 0.0f, 1.0f)};
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
}

void ParticleSimulation::step(float dt, const Vec2& emitterOrigin) {
    if (dt < 0.0f) {
        dt = 0.0f;
    }
    // Age the living first: a particle born in this step starts its life at the step's end.
    std::size_t i = 0;
    while (i < _count) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            advance(p, dt);
            ++i;
        } else {
            // i stays put, so the particle moved into this slot is aged on the next pass.
            p = _particles[--_count]; // swap-remove: particles have no meaningful order
        }
    }

    if (_active && _config.emissionRate > 0.0f) {
        // At 10 per second the interval is 0.1, so a step of 0.25 emits two and carries 0.05 over.
        const double interval = 1.0 / _config.emissionRate;
        // Emission stops at the end of the duration, not a frame later.
        const double emitTime =
            _config.duration == kDurationInfinity
                ? dt
                : std::clamp(static_cast<double>(_config.duration) - _elapsed, 0.0, static_cast<double>(dt));
        // With duration 1, 0.9 elapsed and dt 0.25, only 0.1 counts.
        _emitCounter += emitTime;
        // The tolerance keeps rounding from dropping the emission that falls exactly on a step.
        while (_emitCounter + 1e-9 >= interval) {
            // The tolerance can leave this slightly below zero, which the clamp after the loop
            // lifts to 0.
            _emitCounter -= interval;
            if (_count < _particles.size()) {
                emit(emitterOrigin);
            }
        }
        // A full pool does not bank emissions for later.
        _emitCounter = std::max(0.0, _emitCounter);
    }
    _elapsed += dt;
    if (_active && _config.duration != kDurationInfinity && _elapsed + 1e-9 >= _config.duration) {
        stopEmitting();
    }
}

} // namespace eng
