#include "guilib/Classes/gui/kzuParticle.h"

#include "engine/particles/ParticleSystem.h"

namespace {
constexpr int kParticleZ = 10000;
}

eng::ParticleSystemQuad* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& position,
                                      float scale) {
    if (parent == nullptr) {
        return nullptr;
    }
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create(file);
    if (particles == nullptr) {
        return nullptr;
    }
    particles->setPosition(position);
    particles->setScale(scale);
    parent->addChild(particles, kParticleZ);
    return particles;
}
