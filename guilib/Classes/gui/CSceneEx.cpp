/*
 * Connects a scene to key and touch input while it is entered. onEnter creates and registers the
 * listeners; keys pass through onKeyReleased, which chooses onkeyBack or onKeyMenu, while touches
 * go to virtual hooks that do nothing until overridden. onExit removes the listeners, so an
 * override of either method must call the base one. The touch switches are read in onEnter alone,
 * whereas the background colour layer can be set or removed at any time.
 */
#include "guilib/Classes/gui/CSceneEx.h"

#include "engine/events/EventRouter.h"
#include "engine/events/KeyListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Stage.h"

#include <climits>

namespace {

// Lies below children at z-order 0 and above the bottom touch node at INT_MIN.
constexpr int kColorLayerZ = -2;

eng::TouchListener* makeSwallowingListener(std::function<bool(eng::Touch*, eng::Event*)> began,
                                           std::function<void(eng::Touch*, eng::Event*)> moved,
                                           std::function<void(eng::Touch*, eng::Event*)> ended) {
    auto* listener = eng::TouchListener::create();
    listener->setConsumesTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    return listener;
}

} // namespace

CSceneEx::CSceneEx() {
    if (m_isEnableBgColor) {
        setSceneBgColor(eng::Rgba(255, 255, 255, 255));
    }
}

void CSceneEx::onEnter() {
    eng::Scene::onEnter();
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();

    // Made anew on each enter, because onExit unregisters the previous listener and forgets it.
    m_keyListener = eng::KeyListener::create();
    m_keyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        onKeyReleased(key, event);
    };
    dispatcher.addListenerForNode(m_keyListener, this);

    using namespace std::placeholders;
    if (m_touchEnabled) {
        // Binding a pointer to a virtual member still calls the subclass's override, so subclasses
        // need no listener of their own.
        m_touchListener = makeSwallowingListener(std::bind(&CSceneEx::TouchBegin, this, _1, _2),
                                                 std::bind(&CSceneEx::TouchMoved, this, _1, _2),
                                                 std::bind(&CSceneEx::TouchEnded, this, _1, _2));
        dispatcher.addListenerForNode(m_touchListener, this);
    }
    if (m_bottomTouchEnabled) {
        // The node stays a child after onExit, so a second enter reuses it instead of adding
        // another.
        if (m_bottomNode == nullptr) {
            m_bottomNode = eng::Node::create();
            addChild(m_bottomNode, INT_MIN);
        }
        m_bottomTouchListener = makeSwallowingListener(std::bind(&CSceneEx::top_touchBegin, this, _1, _2),
                                                       std::bind(&CSceneEx::top_touchMoved, this, _1, _2),
                                                       std::bind(&CSceneEx::top_touchEnded, this, _1, _2));
        dispatcher.addListenerForNode(m_bottomTouchListener, m_bottomNode);
    }
}

void CSceneEx::onExit() {
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    // Taking the pointer by reference lets one lambda serve both listener types and clear the
    // member itself. The null check covers touch listeners that were never switched on.
    auto drop = [&dispatcher](auto*& listener) {
        if (listener) {
            dispatcher.removeEventListener(listener);
            listener = nullptr;
        }
    };
    drop(m_keyListener);
    drop(m_touchListener);
    drop(m_bottomTouchListener);
    eng::Scene::onExit();
}

void CSceneEx::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key == eng::KeyCode::Back) {
        onkeyBack();
    } else if (key == eng::KeyCode::Menu) {
        onKeyMenu();
    }
}

bool CSceneEx::TouchBegin(eng::Touch*, eng::Event*) {
    // An override has to return true for the touches it wants to take.
    return false;
}
void CSceneEx::TouchMoved(eng::Touch*, eng::Event*) {}
void CSceneEx::TouchEnded(eng::Touch*, eng::Event*) {}
bool CSceneEx::top_touchBegin(eng::Touch*, eng::Event*) {
    return false;
}
void CSceneEx::top_touchMoved(eng::Touch*, eng::Event*) {}
void CSceneEx::top_touchEnded(eng::Touch*, eng::Event*) {}
void CSceneEx::initUI() {}

const std::vector<std::string>& CSceneEx::getResources() const {
    return m_resources;
}

void CSceneEx::end() {
    eng::Stage::getInstance().end();
}

void CSceneEx::onkeyBack() {
    eng::Stage::getInstance().popScene();
}

void CSceneEx::onKeyMenu() {}

void CSceneEx::setSceneBgColor(const eng::Rgba& color) {
    if (m_colorLayer) {
        // The alpha of the new colour is not used here: on an opaque layer, a colour with alpha
        // 128 still shows at 255. Call removeBgColor first to have a layer made with the new
        // alpha.
        m_colorLayer->setColor(color.rgb());
        return;
    }
    m_colorLayer = eng::ColorLayer::create(color);
    addChild(m_colorLayer, kColorLayerZ);
}

void CSceneEx::removeBgColor() {
    if (m_colorLayer) {
        m_colorLayer->detach();
        // The scene graph held the layer, so the pointer must not outlive the detach; clearing it
        // also makes the next setSceneBgColor create a new layer.
        m_colorLayer = nullptr;
    }
}
