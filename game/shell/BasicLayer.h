// BasicLayer: the base of every screen layer. It can carry one BackgroundLayer (picture, dimming colour,
// touch blocker), made on first request and owned as its child at z-order -2, and it hears the app's
// background and foreground calls when it sits in a chain of BasicLayers under the scene.
#pragma once

#include "engine/scene/Layer.h"

class BackgroundLayer;

class BasicLayer : public eng::Layer {
public:
    static BasicLayer* create();
    bool init() override;

    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Made and added at z-order -2 on the first call; the same layer afterwards.
    BackgroundLayer* getBackgroundLayer();
    // The world box this layer hides completely while it is shown (none by default): what lies wholly
    // inside it need not be drawn.
    virtual eng::Rect getHiddenRect() const { return {}; }
    // Nothing under this layer gets touches while the background swallows them.
    void addSwallowTouches();
    void removeSwallowTouches();

private:
    BackgroundLayer* m_backgroundLayer = nullptr; // a child; lives as long as this layer
};

// Walks a copy of the node's children: each BasicLayer is told, then walked the same way. Anything
// that is not a BasicLayer is skipped together with its subtree.
void callAllBasicLayerEnterBackground(eng::Node* node);
void callAllBasicLayerWillEnterForeground(eng::Node* node);
