// ParticleEmitter: a node that runs a particle emitter (ParticleSimulation) every frame and draws its
// particles as textured, coloured, rotated squares in one batch.
//
// Particle spaces: World particles stay where they were born in the world when the emitter moves;
// Parent ones stay put in the parent's space (they follow the parent, not the emitter); Emitter ones
// move with the emitter. With auto-remove on, a system whose emission has ended (finite duration or
// stopEmitting) removes itself from its parent once its last particle has died. The system holds one
// reference to its texture; a file that cannot be loaded gives a system that emits nothing (logged once).
#pragma once

#include "engine/node/Node.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class ParticleEmitter : public Node {
public:
    enum class ParticleSpace { World, Parent, Emitter };

    // From an emitter plist found through the search paths. Never null: a missing file gives an idle system.
    static ParticleEmitter* create(const std::string& plistFile);
    static ParticleEmitter* createWithConfig(const ParticleConfig& config);
    ParticleEmitter();
    bool initFromFile(const std::string& plistFile);
    bool initFromConfig(const ParticleConfig& config);

    void setDetachWhenDone(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool detachesWhenDone() const { return _autoRemoveOnFinish; }
    void setParticleSpace(ParticleSpace type) { _positionType = type; }
    ParticleSpace getParticleSpace() const { return _positionType; }

    // Stops emitting; live particles play out.
    void stopEmitting();
    // Starts again from time 0 with no particles.
    void restartEmitting();
    bool isActive() const;
    std::size_t getParticleCount() const;
    // -1 = forever.
    void setDuration(float seconds);
    float getDuration() const;
    void setParticlesPerSecond(float perSecond);
    float getParticlesPerSecond() const;
    const ParticleConfig* getConfig() const;

    void setTexture(Texture* texture) { _texture = texture; }
    Texture* getTexture() const { return _texture.get(); }
    void setBlendMode(const BlendMode& blend) { _blend = blend; }
    const BlendMode& getBlendMode() const { return _blend; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Transform2D& transform) override;

private:
    // Where the emitter is now, in the space particle origins are kept in.
    Vec2 currentOrigin() const;
    void loadTexture(const ParticleConfig& config);

    std::unique_ptr<ParticleSimulation> _simulation;
    RefPtr<Texture> _texture;
    BlendMode _blend = BlendMode::premultiplied();
    ParticleSpace _positionType = ParticleSpace::World;
    bool _autoRemoveOnFinish = false;
    std::vector<Quad> _quads; // reused every frame
};

} // namespace eng
