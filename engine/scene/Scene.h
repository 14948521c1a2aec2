// Scene: the root of a tree the stage runs. Its content size is the window size.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace eng
