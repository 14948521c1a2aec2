/*
 * Gives screen layers a background layer made on demand and passes the app's background and
 * foreground calls down the tree. The walk starts at the children of the node it is given, so that
 * node itself is not told. It goes only through BasicLayers, each told before its own children.
 */
#include "game/shell/BasicLayer.h"

#include "game/shell/BackgroundLayer.h"

#include "engine/base/RefCounted.h"

#include <vector>

namespace {

constexpr int kBackgroundLayerZ = -2;

template <class Call>
void walkBasicLayers(eng::Node* node, const Call& call) {
    if (node == nullptr) {
        return;
    }
    // Retained copies: a layer may change the tree while it reacts.
    std::vector<eng::RefPtr<eng::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const eng::RefPtr<eng::Node>& child : children) {
        if (auto* layer = dynamic_cast<BasicLayer*>(child.get())) {
            call(layer);
            // The children are copied after the call, so layers added during it are reached as
            // well.
            walkBasicLayers(layer, call);
        }
    }
}

} // namespace

BasicLayer* BasicLayer::create() {
    return eng::makeReleasedAtFrameEnd<BasicLayer>();
}

bool BasicLayer::init() {
    return eng::Layer::init();
}

BackgroundLayer* BasicLayer::getBackgroundLayer() {
    if (m_backgroundLayer == nullptr) {
        m_backgroundLayer = BackgroundLayer::create();
        addChild(m_backgroundLayer, kBackgroundLayerZ);
    }
    return m_backgroundLayer;
}

void BasicLayer::addSwallowTouches() {
    getBackgroundLayer()->addSwallowTouches();
}

void BasicLayer::removeSwallowTouches() {
    // Tests the member instead of asking getBackgroundLayer(), which would make a layer just to
    // remove nothing.
    if (m_backgroundLayer) {
        m_backgroundLayer->removeSwallowTouches();
    }
}

void callAllBasicLayerEnterBackground(eng::Node* node) {
    walkBasicLayers(node, [](BasicLayer* layer) { layer->applicationDidEnterBackground(); });
}

void callAllBasicLayerWillEnterForeground(eng::Node* node) {
    walkBasicLayers(node, [](BasicLayer* layer) { layer->applicationWillEnterForeground(); });
}
