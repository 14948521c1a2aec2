// Layer: a window-sized node positioned by its bottom-left corner, the usual parent of a screen's
// content and of its input listeners.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace eng
