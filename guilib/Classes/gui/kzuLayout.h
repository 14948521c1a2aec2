// Layout helpers of the toolkit: centring on a parent or the window, scaling to the window, the angle of
// a line, and whether a node shows on screen.
#pragma once

#include "engine/base/Geometry.h"

#include <ctime>

namespace eng {
class Node;
}

// Position = half of the parent's content size (the window size without a parent).
void kzu_ToNodeCenter(eng::Node* node, eng::Node* parent);
void kzu_ToNodeWidthCenter(eng::Node* node, eng::Node* parent);
void kzu_ToNodeHeightCenter(eng::Node* node, eng::Node* parent);
// Scales x and y apart so the node's content covers the window. A node without size is left alone.
void kzu_ToWinSize(eng::Node* node);
// atan((b.y - a.y) / (b.x - a.x)) in degrees, between -90 and 90; 0 for coincident points.
float kzu_GetPointAngle(const eng::Vec2& a, const eng::Vec2& b);
// The node and every ancestor up to the root are visible; false for null.
bool isVisibleInScene(const eng::Node* node);
// The current local calendar time.
std::tm kzu_GetTimeInfo();
