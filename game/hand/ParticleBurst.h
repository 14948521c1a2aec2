// A particle system from an emitter file that removes itself when it has finished.
#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
}

// Adds the burst to parent at position and z-order (named when a name is given) and returns it; nullptr
// when the emitter file cannot be read.
eng::Node* addParticleBurst(eng::Node* parent, const std::string& file, const eng::Vec2& position, int zOrder,
                            const std::string& name = "");
