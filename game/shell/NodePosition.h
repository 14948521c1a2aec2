// Relative positions: (fx, fy) of a node is the point (fx x width, fy x height) in that node's own
// space, measured from its bottom-left corner whatever its anchor. Without a node the window size (in
// design units) stands in for the content size.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

eng::Vec2 perVec2(float fx, float fy, const eng::Node* node);
eng::Vec2 perVec2(float fx, float fy, const eng::Size& size);
// perVec2(0.5, 0.5, node) for a node; (0, 0) without one.
eng::Vec2 perVec2Center(const eng::Node* node);
