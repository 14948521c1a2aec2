// kzuNodeFrame: a node of a given size with a stretched background picture behind its content and an
// optional stretched border in front. Both nine-slices are children.
#pragma once

#include "engine/node/Node.h"

#include <string>

class kzuNodeFrame : public eng::Node {
public:
    // border may be empty (no border).
    static kzuNodeFrame* create(const eng::Size& size, const std::string& background,
                                const std::string& border);

private:
    bool initWithFrame(const eng::Size& size, const std::string& background, const std::string& border);
};
