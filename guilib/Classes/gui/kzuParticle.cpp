/*
 * Loads a particle effect and attaches it to a parent, which is checked first so that nothing is
 * loaded without one; the caller must allow for a null result.
 */
#include "guilib/Classes/gui/kzuParticle.h"

#include "engine/particles/ParticleEmitter.h"

namespace {
constexpr int kParticleZ = 10000;
}

eng::ParticleEmitter* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& position,
                                   float scale) {
    if (parent == nullptr) {
        return nullptr;
    }
    eng::ParticleEmitter* particles = eng::ParticleEmitter::create(file);
    if (particles == nullptr) {
        return nullptr;
    }
    particles->setPosition(position);
    particles->setScale(scale);
    parent->addChild(particles, kParticleZ);
    return particles;
}
