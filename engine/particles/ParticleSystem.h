// ParticleSystemQuad: a node that runs a particle emitter (ParticleSimulation) every frame and draws its
// particles as textured, coloured, rotated squares in one batch.
//
// Position types: FREE particles stay where they were born in the world when the emitter moves;
// RELATIVE ones stay put in the parent's space (they follow the parent, not the emitter); GROUPED ones
// move with the emitter. With auto-remove on, a system whose emission has ended (finite duration or
// stopSystem) removes itself from its parent once its last particle has died. The system holds one
// reference to its texture; a file that cannot be loaded gives a system that emits nothing (logged once).
#pragma once

#include "engine/particles/ParticleSimulation.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class ParticleSystemQuad : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // From an emitter plist found through the search paths. Never null: a missing file gives an idle system.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);
    ParticleSystemQuad();
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);

    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    // Stops emitting; live particles play out.
    void stopSystem();
    // Starts again from time 0 with no particles.
    void resetSystem();
    bool isActive() const;
    std::size_t getParticleCount() const;
    // -1 = forever.
    void setDuration(float seconds);
    float getDuration() const;
    void setEmissionRate(float perSecond);
    float getEmissionRate() const;
    const ParticleConfig* getConfig() const;

    void setTexture(Texture2D* texture) { _texture = texture; }
    Texture2D* getTexture() const { return _texture.get(); }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    // Where the emitter is now, in the space particle origins are kept in.
    Vec2 currentOrigin() const;
    void loadTexture(const ParticleConfig& config);

    std::unique_ptr<ParticleSimulation> _simulation;
    RefPtr<Texture2D> _texture;
    BlendFunc _blend = BlendFunc::premultiplied();
    PositionType _positionType = PositionType::FREE;
    bool _autoRemoveOnFinish = false;
    std::vector<Quad> _quads; // reused every frame
};

} // namespace eng
