/*
 * Connects a ParticleSimulation to the node tree: builds it from a config, steps it on each update
 * and turns its particles into one batch of quads on each draw. Both init paths must run
 * Node::init, but only a config gives the node a simulation and starts its updates; without one,
 * the controls do nothing and the getters return zero, false or null. update and draw share
 * currentOrigin, which must describe the same space in both for particles to land where they were
 * born.
 */
#include "engine/particles/ParticleEmitter.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr GLenum kGlSrcAlpha = 0x0302;

// Our textures are premultiplied and so are the vertex colours, so a file's straight-alpha source
// factor becomes ONE (the alpha is already in the colour).
BlendMode blendForPremultiplied(uint32_t source, uint32_t destination) {
    BlendMode blend{static_cast<GLenum>(source), static_cast<GLenum>(destination)};
    // Multiplying by source alpha again would darken the edges: white at alpha 0.5 is stored as
    // 0.5 and would add only 0.25. The usual pair 770, 771 thus becomes 1, 771; the destination
    // factor is left alone.
    if (blend.src == kGlSrcAlpha) {
        blend.src = GL_ONE;
    }
    return blend;
}

uint8_t toByte(float v) {
    // Clamps before the cast, as a value outside 0..255 would not survive narrowing, and rounds to
    // nearest: 0.5 gives 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
    auto* system = new ParticleEmitter();
    // The result is not checked: when loading fails, the caller still gets a node, only without a
    // simulation.
    system->initFromFile(plistFile);
    system->releaseAtFrameEnd();
    return system;
}

ParticleEmitter* ParticleEmitter::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleEmitter();
    system->initFromConfig(config);
    system->releaseAtFrameEnd();
    return system;
}

ParticleEmitter::ParticleEmitter() = default;

bool ParticleEmitter::initFromFile(const std::string& plistFile) {
    if (const auto config = loadParticleConfigFile(plistFile)) {
        return initFromConfig(*config);
    }
    // initFromConfig was not reached on this path, so the base node is set up here; updates are
    // not started.
    Node::init();
    return false;
}

bool ParticleEmitter::initFromConfig(const ParticleConfig& config) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    _simulation = std::make_unique<ParticleSimulation>(config);
    // A config passed in by code need not come from the parser, and a negative count cast to
    // size_t would ask for an enormous buffer.
    _quads.reserve(static_cast<std::size_t>(std::max(0, config.maxParticles)));
    _blend = blendForPremultiplied(config.blendSource, config.blendDestination);
    loadTexture(config);
    startUpdates();
    return true;
}

void ParticleEmitter::loadTexture(const ParticleConfig& config) {
    TextureStore& cache = TextureStore::getInstance();
    if (!config.textureFullPath.empty()) {
        _texture = cache.loadTexture(config.textureFullPath);
    }
    // Also entered when a texture file was found but could not be loaded, so the embedded picture
    // serves as a second chance.
    if (!_texture && !config.textureImageData.empty()) {
        // Cached under the texture's name so every burst of the same file shares one upload.
        const std::string key =
            config.textureName.empty() ? std::string("particle-embedded") : config.textureName;
        Texture* texture = cache.findTexture(key);
        // The picture is decoded only when the cache has nothing under this key.
        if (!texture) {
            Image* image = Image::create();
            if (image->initFromEncoded(config.textureImageData.data(), config.textureImageData.size())) {
                texture = cache.loadTexture(image, key);
            }
        }
        _texture = texture;
    }
    // A config that names no texture and embeds none is not reported; setTexture can still supply
    // one later.
    if (!_texture && (!config.textureName.empty() || !config.textureImageData.empty())) {
        log("particle: no texture \"%s\"", config.textureName.c_str());
    }
}

void ParticleEmitter::stopEmitting() {
    if (_simulation) {
        _simulation->stopEmitting();
    }
}

void ParticleEmitter::restartEmitting() {
    if (_simulation) {
        _simulation->reset();
    }
}

bool ParticleEmitter::isActive() const {
    return _simulation && _simulation->isActive();
}

std::size_t ParticleEmitter::getParticleCount() const {
    return _simulation ? _simulation->getParticleCount() : 0;
}

void ParticleEmitter::setDuration(float seconds) {
    if (_simulation) {
        // Folds every negative duration into the one value that means forever.
        _simulation->mutableConfig().duration = seconds < 0.0f ? kDurationInfinity : seconds;
    }
}

float ParticleEmitter::getDuration() const {
    return _simulation ? _simulation->config().duration : 0.0f;
}

void ParticleEmitter::setParticlesPerSecond(float perSecond) {
    if (_simulation) {
        _simulation->mutableConfig().emissionRate = std::clamp(perSecond, 0.0f, kMaxEmissionRate);
    }
}

float ParticleEmitter::getParticlesPerSecond() const {
    return _simulation ? _simulation->config().emissionRate : 0.0f;
}

const ParticleConfig* ParticleEmitter::getConfig() const {
    // Points into the simulation, so it reflects later setter calls and must not be kept once
    // initFromConfig runs again, which replaces the simulation.
    return _simulation ? &_simulation->config() : nullptr;
}

Vec2 ParticleEmitter::currentOrigin() const {
    switch (_positionType) {
    case ParticleSpace::World:
        return toWorld(getAnchorInContent());
    case ParticleSpace::Parent:
        return getPosition();
    case ParticleSpace::Emitter:
        // The emitter's own space has its origin at zero, so the origin difference in draw
        // vanishes and the particles move with the node.
        break;
    }
    return {};
}

void ParticleEmitter::update(float dt) {
    if (!_simulation) {
        return;
    }
    _simulation->step(dt, currentOrigin());
    // Tested after the step, so the node leaves in the same update in which its last particle
    // dies. Inactive alone is not enough, because live particles still play out.
    if (_autoRemoveOnFinish && !_simulation->isActive() && _simulation->getParticleCount() == 0 &&
        getParent()) {
        stopUpdates();
        detach(); // the scheduler keeps this node alive until the callback returns
    }
}

void ParticleEmitter::draw(Renderer& renderer, const Transform2D& transform) {
    // Without a texture nothing is drawn, though update keeps the simulation running.
    if (!_simulation || !_texture || _simulation->getParticleCount() == 0) {
        return;
    }
    // Particle origins are in world or parent space; bring each one's offset from the emitter into
    // this node's space (the linear part of the inverse transform; translations cancel in a difference).
    Transform2D toLocal = Transform2D::identity();
    if (_positionType == ParticleSpace::World) {
        toLocal = getWorldToLocal();
    } else if (_positionType == ParticleSpace::Parent) {
        toLocal = getParentToLocal();
    }
    toLocal.tx = 0.0f;
    toLocal.ty = 0.0f;
    const Vec2 origin = currentOrigin();
    const Vec2 centre = getAnchorInContent();

    // Clearing keeps the capacity, so a steady emitter does not allocate here every frame.
    _quads.clear();
    const Particle* particles = _simulation->particles();
    for (std::size_t i = 0; i < _simulation->getParticleCount(); ++i) {
        const Particle& p = particles[i];
        // If the emitter moved in the world from x = 100 to x = 130, a particle born at 100 has a
        // difference of -30 and is drawn 30 to the left, where it was born. Under a scale of 2 the
        // inverse makes that -15, which the final transform doubles back. p.position skips this
        // conversion and so follows the node's current rotation and scale.
        const Vec2 at = centre + p.position + toLocal.apply(p.origin - origin);
        const float half = p.size * 0.5f;
        const Transform2D spin = Transform2D::rotationClockwise(p.rotation);
        const Vec2 corners[4] = {spin.apply({-half, -half}), spin.apply({half, -half}),
                                 spin.apply({-half, half}), spin.apply({half, half})};
        // Opacity is folded into alpha first and the colours are multiplied by the result, which
        // keeps them premultiplied. Full red at alpha 0.5 and opacity 128 gives alpha 0.251, so
        // with a white tint both r and a become 64.
        const float alpha = p.color.a * (_drawnOpacity / 255.0f);
        const Rgb tint = _drawnColor;
        const uint8_t r = toByte(p.color.r * alpha * tint.r / 255.0f);
        const uint8_t g = toByte(p.color.g * alpha * tint.g / 255.0f);
        const uint8_t b = toByte(p.color.b * alpha * tint.b / 255.0f);
        const uint8_t a = toByte(alpha);
        Quad quad;
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        // corners, uv and vertices share the order bottom left, bottom right, top left, top right;
        // a change to one must be made in all three.
        Vertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        for (int k = 0; k < 4; ++k) {
            // Corners are already in target space when they reach the batch, so one call can draw
            // the whole emitter.
            const Vec2 world = transform.apply(at + corners[k]);
            *vertices[k] = Vertex{world.x, world.y, r, g, b, a, uv[k][0], uv[k][1]};
        }
        _quads.push_back(quad);
    }
    renderer.drawQuads(_texture.get(), _quads.data(), _quads.size(), _blend);
}

} // namespace eng
