// Scene: the root of a tree the stage runs. Its content size is the window size it was laid out for
// (its layout size); the stage fits that into the frame when the window changes size later.
#pragma once

#include "engine/node/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    const Size& getLayoutSize() const { return _layoutSize; }
    // Also the content size. The stage sets it when the design size changes under a running scene.
    void setLayoutSize(const Size& size);

private:
    Size _layoutSize;
};

} // namespace eng
