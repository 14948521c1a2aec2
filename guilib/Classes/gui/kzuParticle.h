// Particle bursts of the toolkit.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
class ParticleEmitter;
} // namespace eng

// With a parent: a particle system from the file at that position and scale, added to the parent at
// z-order 10000 and returned. Without a parent, or when the file cannot be read: null.
eng::ParticleEmitter* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& position,
                                   float scale);
