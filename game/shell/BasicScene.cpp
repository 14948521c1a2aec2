/*
 * Passes the two app-state callbacks to the layer walkers, with the scene as the root.
 */
#include "game/shell/BasicScene.h"

#include "game/shell/BasicLayer.h"

bool BasicScene::init() {
    return CSceneEx::init();
}

void BasicScene::applicationDidEnterBackground() {
    callAllBasicLayerEnterBackground(this);
}

void BasicScene::applicationWillEnterForeground() {
    callAllBasicLayerWillEnterForeground(this);
}
