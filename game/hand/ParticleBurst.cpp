/*
 * Loads an emitter, sets it to detach itself when done and hangs it under the parent. A null
 * parent or a failed load adds nothing.
 */
#include "game/hand/ParticleBurst.h"

#include "engine/particles/ParticleEmitter.h"

eng::Node* addParticleBurst(eng::Node* parent, const std::string& file, const eng::Vec2& position, int zOrder,
                            const std::string& name) {
    if (parent == nullptr) {
        return nullptr;
    }
    eng::ParticleEmitter* burst = eng::ParticleEmitter::create(file);
    if (burst == nullptr) {
        return nullptr;
    }
    // The parent lets go of the burst when it ends, so a caller must not keep the returned pointer
    // beyond that.
    burst->setDetachWhenDone(true);
    burst->setPosition(position);
    if (!name.empty()) {
        burst->setName(name);
    }
    parent->addChild(burst, zOrder);
    return burst;
}
