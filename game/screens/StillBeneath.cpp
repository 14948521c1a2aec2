#include "game/screens/StillBeneath.h"

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"

namespace {

// The visible children of `node`'s parent drawn before it (into `before`) and after it (into `after`).
void visibleSiblings(eng::Node& node, std::vector<eng::Node*>& before, std::vector<eng::Node*>& after) {
    eng::Node* parent = node.getParent();
    parent->sortAllChildren();
    bool passed = false;
    for (eng::Node* child : parent->getChildren()) {
        if (child == &node) {
            passed = true;
        } else if (child->isVisible()) {
            (passed ? after : before).push_back(child);
        }
    }
}

void setVisible(const std::vector<eng::Node*>& nodes, bool visible) {
    for (eng::Node* node : nodes) {
        node->setVisible(visible);
    }
}

} // namespace

bool StillBeneath::take(eng::Node& layer, eng::Node& dim, int drawOrder) {
    giveBack();
    eng::Stage& stage = eng::Stage::getInstance();
    eng::Renderer* renderer = stage.getRenderer();
    if (renderer == nullptr || !layer.isRunning() || !dim.isVisible()) {
        return false;
    }
    // Beneath: what is drawn before the layer, at every level up to the scene. Left out of the
    // picture: what is drawn after it, and everything of the layer but the dim.
    std::vector<eng::Node*> beneath;
    std::vector<eng::Node*> leftOut;
    eng::Node* root = &layer;
    for (; root->getParent() != nullptr; root = root->getParent()) {
        visibleSiblings(*root, beneath, leftOut);
    }
    for (eng::Node* node = &dim; node != &layer; node = node->getParent()) {
        if (node->getParent() == nullptr) {
            return false; // the dim is not inside the layer
        }
        std::vector<eng::Node*> others;
        visibleSiblings(*node, others, others);
        leftOut.insert(leftOut.end(), others.begin(), others.end());
    }

    const eng::Rect view = stage.getViewRect();
    eng::RefPtr<eng::RenderTexture> picture =
        eng::RenderTexture::create(static_cast<int>(view.size.width), static_cast<int>(view.size.height));
    if (!picture) {
        return false;
    }
    setVisible(leftOut, false);
    // Cleared as the screen is at the start of each frame, so the copy matches it to the bit.
    picture->beginCleared(0.0f, 0.0f, 0.0f, 1.0f);
    const bool drawn = picture->isDrawing();
    if (drawn) {
        root->visit(*renderer, eng::Transform2D::translation(-view.origin.x, -view.origin.y));
        picture->end();
    }
    setVisible(leftOut, true);
    if (!drawn) {
        return false;
    }

    // Placed over the view, in the layer's space.
    const eng::Vec2 centre(view.origin.x + view.size.width / 2.0f, view.origin.y + view.size.height / 2.0f);
    picture->setPosition(layer.getWorldToLocal().apply(centre));
    layer.addChild(picture.get(), drawOrder);
    m_picture = picture.get();
    beneath.push_back(&dim);
    for (eng::Node* node : beneath) {
        node->setVisible(false);
        m_hidden.emplace_back(node);
    }
    return true;
}

void StillBeneath::giveBack() {
    for (const eng::RefPtr<eng::Node>& node : m_hidden) {
        node->setVisible(true);
    }
    m_hidden.clear();
    if (m_picture) {
        m_picture->detach();
        m_picture = nullptr;
    }
}
