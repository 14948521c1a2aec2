/*
 * Hangs a named, empty node high in the running scene, ties a touch-consuming listener to it, and
 * lets a timed action detach it again.
 */
#include "game/shell/TouchShield.h"

#include "engine/actions/Actions.h"
#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace {
constexpr const char* kName = "touchShield";
// Above every screen and dialog, below nothing the player must reach.
constexpr int kShieldZ = 20000;
} // namespace

void shieldTouches(float seconds) {
    eng::Scene* scene = eng::Stage::getInstance().getScene();
    if (scene == nullptr) {
        return;
    }
    // A shield still up is replaced, so shields don't stack and the latest call sets the end: a
    // 0.5 s call made 0.3 s into an earlier one blocks until 0.8 s.
    if (eng::Node* earlier = scene->getChildByName(kName)) {
        earlier->detach();
    }
    eng::Node* shield = eng::Node::create();
    shield->setName(kName);
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->setConsumesTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) {
        return true;
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, shield);
    scene->addChild(shield, kShieldZ);
    shield->startAction(eng::Sequence::create({eng::Wait::create(seconds), eng::DetachTarget::create()}));
}
