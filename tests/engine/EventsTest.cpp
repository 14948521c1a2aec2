/*
 * Checks how the event router picks and orders the listeners for touches, keys, acceleration and
 * named events. Tests build a small node tree on a new stage, register listeners that append to a
 * shared trace, inject input and compare the whole trace, so a missing, extra or misplaced call
 * fails alike. Touches are offered from the topmost node down; a listener that returns true from
 * its began callback claims the touch and receives the later phases. Created objects start out
 * held by the frame pool, and settle() drops those references where lifetime matters.
 */
#include "engine/events/Event.h"
#include "engine/events/EventRouter.h"
#include "engine/events/KeyListener.h"
#include "engine/events/NamedEventListener.h"
#include "engine/events/TiltListener.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/InputInjector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Trace = std::vector<std::string>;

// A one-by-one listener that writes "<name> <phase>" for each callback it gets.
TouchListener* tracer(const std::string& name, Trace& trace, bool claims = true, bool swallows = false) {
    auto* listener = TouchListener::create();
    listener->setConsumesTouches(swallows);
    // The name is copied but the trace is captured by reference, so the trace has to outlive the
    // listener. The returned value decides whether this listener claims the touch.
    listener->onTouchBegan = [&trace, name, claims](Touch*, Event*) {
        trace.push_back(name + " began");
        return claims;
    };
    listener->onTouchMoved = [&trace, name](Touch*, Event*) {
        trace.push_back(name + " moved");
    };
    listener->onTouchEnded = [&trace, name](Touch*, Event*) {
        trace.push_back(name + " ended");
    };
    listener->onTouchCancelled = [&trace, name](Touch*, Event*) {
        trace.push_back(name + " cancelled");
    };
    return listener;
}

// Records releases and ignores presses, so one injected key adds one entry per listener.
KeyListener* keyTracer(const std::string& name, Trace& trace) {
    auto* listener = KeyListener::create();
    listener->onKeyReleased = [&trace, name](KeyCode, Event*) {
        trace.push_back(name);
    };
    return listener;
}

// Layer that records the keys and tilt samples it receives. Set stopsBack to make it consume the
// back key.
class TracingLayer : public Layer {
public:
    static TracingLayer* create(Trace* trace, std::string name) {
        auto* layer = makeReleasedAtFrameEnd<TracingLayer>();
        layer->_trace = trace;
        layer->setName(std::move(name));
        return layer;
    }
    // The entry is written before propagation is stopped, so the consuming layer still appears in
    // the trace.
    void onKeyReleased(KeyCode key, Event* event) override {
        _trace->push_back(getName() + (key == KeyCode::Back ? " back" : " other"));
        if (stopsBack && key == KeyCode::Back) {
            event->stopPropagation();
        }
    }
    // Stores a copy, so the samples can be read after the event is over.
    void onAcceleration(Acceleration* a, Event*) override { samples.push_back(*a); }

    bool stopsBack = false;
    std::vector<Acceleration> samples;

private:
    Trace* _trace = nullptr;
};

} // namespace

// Fixture named after the area so ctest lists these as engine.events.*.
class events : public ::testing::Test {
protected:
    void SetUp() override { freshScene(); }
    // Removing the stage also removes the scene and router, so no listener is left for the next
    // test.
    void TearDown() override { Stage::destroyInstance(); }

    // A new stage running an empty scene; table cases call it to start clean.
    void freshScene() {
        // The old stage goes first, taking the listeners of the previous case with it. The trace
        // is cleared last, so anything recorded during the switch is dropped too.
        Stage::destroyInstance();
        scene = Scene::create();
        Stage::getInstance().startWithScene(scene);
        trace.clear();
    }
    // Looked up on each call because freshScene() replaces the stage; a reference kept across that
    // call would dangle.
    EventRouter& dispatcher() { return Stage::getInstance().getEventRouter(); }
    // The returned pointer is borrowed: the parent keeps the node alive.
    Node* child(Node* parent, int z = 0, const std::string& name = {}) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }
    // Leaves nodes and listeners owned only by their parents and the dispatcher, as after a frame.
    void settle() { FramePool::current().clear(); }
    // One complete touch, so a listener that claims it records three entries.
    void tap(int id = 0) {
        input.touchDown(id, {10, 10});
        input.touchMove(id, {12, 10});
        input.touchUp(id, {12, 10});
    }

    Scene* scene = nullptr;
    // Not renewed by freshScene(), so each table case lifts its touch before the next one begins.
    InputInjector input;
    Trace trace;
};

TEST_F(events, ClaimingAndSwallowingDecideWhoSeesATouch) {
    struct Case {
        const char* name;
        bool upperClaims, upperSwallows, lowerClaims;
        Trace expected;
    };
    // Swallowing counts only together with a claim: in "declined" the upper listener swallows but
    // does not claim, so the lower one gets the whole touch. In "claimant only" the lower listener
    // sees the began phase and, having declined, nothing after it.
    const std::vector<Case> cases = {
        {"swallowed", true, true, true, {"up began", "up moved", "up ended"}},
        {"shared",
         true,
         false,
         true,
         {"up began", "low began", "up moved", "low moved", "up ended", "low ended"}},
        {"declined", false, true, true, {"up began", "low began", "low moved", "low ended"}},
        {"claimant only", true, false, false, {"up began", "low began", "up moved", "up ended"}},
    };
    for (const Case& c : cases) {
        freshScene();
        dispatcher().addListenerForNode(tracer("low", trace, c.lowerClaims), child(scene, 0));
        dispatcher().addListenerForNode(tracer("up", trace, c.upperClaims, c.upperSwallows), child(scene, 1));
        tap();
        EXPECT_EQ(trace, c.expected) << c.name;
    }
}

TEST_F(events, SceneGraphPriorityFollowsDrawingOrderTopmostFirst) {
    // Children with negative z are drawn before their parent and the others after it. Drawing
    // therefore runs bottom, c, scene, a1, a, a2, b, and touches are offered in the reverse of
    // that.
    Node* a = child(scene, 0, "a");
    Node* a1 = child(a, -1, "a1");
    Node* a2 = child(a, 1, "a2");
    Node* b = child(scene, 0, "b"); // same z as a, arrived later: drawn above it
    Node* c = child(scene, -5, "c");
    Node* bottom = child(scene, INT_MIN, "bottom"); // the scene manager's catch-all touch node
    scene->setName("scene");
    // Registered from the bottom of the drawing order to the top, so calling listeners simply in
    // the order they were added would fail.
    for (Node* node : std::vector<Node*>{bottom, c, scene, a1, a, a2, b}) {
        dispatcher().addListenerForNode(tracer(node->getName(), trace), node);
    }
    // Two listeners on one node keep the order they were added in.
    dispatcher().addListenerForNode(tracer("b again", trace), b);

    input.touchDown(0, {1, 1});
    EXPECT_EQ(trace, (Trace{"b began", "b again began", "a2 began", "a began", "a1 began", "scene began",
                            "c began", "bottom began"}));
    // The touch is lifted so that the next touchDown starts a new one.
    input.touchUp(0, {1, 1});

    // Raising a node moves its whole subtree up.
    scene->reorderChild(a, 10);
    // Also drops the "ended" entries of the first touch.
    trace.clear();
    input.touchDown(0, {1, 1});
    EXPECT_EQ(trace, (Trace{"a2 began", "a began", "a1 began", "b began", "b again began", "scene began",
                            "c began", "bottom began"}));
}

TEST_F(events, FixedPrioritiesWrapTheSceneGraph) {
    // Lower numbers come first: negative priorities run before the scene graph and positive ones
    // after it. The listeners are added out of order, so the router has to sort them.
    dispatcher().addListenerWithPriority(keyTracer("+3", trace), 3);
    dispatcher().addListenerForNode(keyTracer("node", trace), child(scene));
    dispatcher().addListenerWithPriority(keyTracer("-1", trace), -1);
    dispatcher().addListenerWithPriority(keyTracer("+1", trace), 1);
    dispatcher().addListenerWithPriority(keyTracer("-5", trace), -5);
    KeyListener* zero = keyTracer("0", trace);
    dispatcher().addListenerWithPriority(zero, 0); // reserved for the scene graph
    // The listener is refused, not moved to another priority, so "0" is absent from the trace
    // below.
    EXPECT_FALSE(zero->isRegistered());

    input.key(KeyCode::Back);
    EXPECT_EQ(trace, (Trace{"-5", "-1", "node", "+1", "+3"}));
}

TEST_F(events, TouchBeganSkipsHiddenStoppedAndPausedTargets) {
    struct Case {
        const char* name;
        // Puts the target into a state in which it must not receive a new touch.
        std::function<void(Node* parent, Node* node, EventListener* listener)> make;
        // Reverses make; an empty function skips the second half of the case.
        std::function<void(Node* parent, Node* node)> undo;
    };
    const std::vector<Case> cases = {
        {"invisible parent", [](Node* parent, Node*, EventListener*) { parent->setVisible(false); },
         [](Node* parent, Node*) {
             parent->setVisible(true);
         }},
        {"invisible node", [](Node*, Node* node, EventListener*) { node->setVisible(false); },
         [](Node*, Node* node) {
             node->setVisible(true);
         }},
        {"paused node", [](Node*, Node* node, EventListener*) { node->pause(); },
         [](Node*, Node* node) {
             node->resume();
         }},
        {"off the scene",
         [](Node* parent, Node* node, EventListener*) {
             // The extra reference keeps the node alive while it has no parent. The undo step
             // gives it back after addChild() has taken its own. As the touch must then arrive
             // again, the listener has to survive the removal.
             node->retain();
             parent->removeChild(node, false);
         },
         [](Node* parent, Node* node) {
             parent->addChild(node, 1);
             node->release();
         }},
        {"disabled listener", [](Node*, Node*, EventListener* listener) { listener->setEnabled(false); },
         nullptr},
    };
    for (const Case& c : cases) {
        freshScene();
        dispatcher().addListenerForNode(tracer("below", trace), child(scene, 0));
        Node* parent = child(scene, 1);
        Node* node = child(parent, 1);
        // Claims and swallows, so if it were reached by mistake the listener below would get
        // nothing and the trace would differ.
        EventListener* listener = tracer("node", trace, true, true);
        dispatcher().addListenerForNode(listener, node);

        c.make(parent, node, listener);
        input.touchDown(0, {1, 1});
        input.touchUp(0, {1, 1});
        EXPECT_EQ(trace, (Trace{"below began", "below ended"})) << c.name;

        if (c.undo) {
            c.undo(parent, node);
            trace.clear();
            input.touchDown(0, {1, 1});
            EXPECT_EQ(trace, (Trace{"node began"})) << c.name << " undone";
            input.touchUp(0, {1, 1});
        }
    }
}

TEST_F(events, ListenersOnNodesNotYetRunningWaitForEnter) {
    Node* node = Node::create();
    // Registration is accepted before the node is in the scene, but the listener gets no events
    // until the node runs.
    dispatcher().addListenerForNode(tracer("node", trace), node);
    tap();
    EXPECT_TRUE(trace.empty());
    scene->addChild(node);
    tap();
    EXPECT_EQ(trace, (Trace{"node began", "node moved", "node ended"}));
}

TEST_F(events, ClaimedTouchKeepsReachingItsClaimantWhenHidden) {
    Node* node = child(scene);
    dispatcher().addListenerForNode(tracer("node", trace), node);
    input.touchDown(0, {1, 1});
    // Visibility decides who is offered a new touch. Once claimed, the touch belongs to the
    // listener until it ends, so the claimant is not left halfway through a gesture.
    node->setVisible(false);
    input.touchMove(0, {2, 1});
    input.touchUp(0, {2, 1});
    EXPECT_EQ(trace, (Trace{"node began", "node moved", "node ended"}));
}

TEST_F(events, RemovalInsideACallbackIsSafe) {
    // Each case: the upper listener does something to itself or the lower one from inside a callback.
    struct Case {
        const char* name;
        TouchEvent::EventCode when;
        // Runs inside the upper listener's callback for the phase named by "when", after that
        // phase has been recorded.
        std::function<void(EventRouter&, Node* upper, EventListener* upperListener, Node* lower)> act;
        Trace expected;
    };
    // What a removal changes depends on who has had their turn. A lower node removed during began
    // has not been asked yet and leaves no entry; removed during ended, it has had began and moved
    // but misses its ended. A listener that removes itself during began gets no later phases, even
    // though it returns true.
    const std::vector<Case> cases = {
        {"removes itself",
         TouchEvent::EventCode::Began,
         [](EventRouter& d, Node*, EventListener* self, Node*) { d.removeEventListener(self); },
         {"up began", "low began", "low moved", "low ended"}},
        {"removes its own node",
         TouchEvent::EventCode::Began,
         [](EventRouter&, Node* upper, EventListener*, Node*) {
             upper->detach();
             // Still alive until the callback returns.
             EXPECT_FALSE(upper->isRunning());
             EXPECT_EQ(upper->getName(), "upper");
         },
         {"up began", "low began", "low moved", "low ended"}},
        {"removes the lower node",
         TouchEvent::EventCode::Began,
         [](EventRouter&, Node*, EventListener*, Node* lower) { lower->detach(); },
         {"up began", "up moved", "up ended"}},
        {"removes the lower node before its ended",
         TouchEvent::EventCode::Ended,
         [](EventRouter&, Node*, EventListener*, Node* lower) { lower->detach(); },
         {"up began", "low began", "up moved", "low moved", "up ended"}},
        {"removes all its node's listeners",
         TouchEvent::EventCode::Moved,
         [](EventRouter& d, Node* upper, EventListener*, Node*) { d.removeListenersOf(upper); },
         {"up began", "low began", "up moved", "low moved", "low ended"}},
    };
    for (const Case& c : cases) {
        freshScene();
        Node* lower = child(scene, 0, "lower");
        Node* upper = child(scene, 1, "upper");
        dispatcher().addListenerForNode(tracer("low", trace), lower);
        TouchListener* listener = tracer("up", trace);
        // The original callback is copied before it is replaced; the wrapper calls this copy, not
        // itself.
        auto record = listener->onTouchBegan;
        EventRouter& d = dispatcher();
        // The router and the table entry are captured by reference. Both last for the whole
        // iteration, which covers every call made by tap().
        const auto act = [&d, &c, upper, listener, lower](TouchEvent::EventCode now) {
            if (now == c.when) {
                c.act(d, upper, listener, lower);
            }
        };
        listener->onTouchBegan = [record, act](Touch* t, Event* e) {
            // Recording comes first, so the entry is in the trace even when the action removes the
            // listener.
            const bool claims = record(t, e);
            act(TouchEvent::EventCode::Began);
            return claims;
        };
        auto moved = listener->onTouchMoved;
        listener->onTouchMoved = [moved, act](Touch* t, Event* e) {
            moved(t, e);
            act(TouchEvent::EventCode::Moved);
        };
        auto ended = listener->onTouchEnded;
        listener->onTouchEnded = [ended, act](Touch* t, Event* e) {
            ended(t, e);
            act(TouchEvent::EventCode::Ended);
        };
        dispatcher().addListenerForNode(listener, upper);
        // If the pool still held references, an object freed too early inside a callback would
        // stay alive and the mistake would go unnoticed.
        settle(); // nodes and listeners now live only through the tree and the dispatcher

        tap();
        EXPECT_EQ(trace, c.expected) << c.name;
    }
}

TEST_F(events, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    Node* upper = child(scene, 1);
    Node* lower = child(scene, 0);
    auto* adder = TouchListener::create();
    adder->onTouchBegan = [this, upper, lower](Touch*, Event*) {
        trace.push_back("adder began");
        // True just for the first touch. On the second one "new above" has already added its
        // entry, so the size is 2 here and nothing is registered again.
        if (trace.size() == 1) {
            // One above and one below the listener now running.
            dispatcher().addListenerForNode(tracer("new above", trace), upper);
            dispatcher().addListenerForNode(tracer("new below", trace), lower);
        }
        // Declining lets the touch travel on to lower listeners, so the missing "new below" entry
        // really is due to the postponed registration.
        return false;
    };
    dispatcher().addListenerForNode(adder, child(scene, 0));
    input.touchDown(0, {1, 1});
    EXPECT_EQ(trace, (Trace{"adder began"}));
    input.touchUp(0, {1, 1});

    trace.clear();
    input.touchDown(0, {1, 1});
    // "new below" sits on an earlier sibling of the adder's node, so it is drawn below the adder.
    EXPECT_EQ(trace, (Trace{"new above began", "adder began", "new below began"}));
}

TEST_F(events, OneTouchAtATime) {
    // Example: frame point (110, 30) becomes (220, 1280 - 60) = (220, 1220).
    Stage::getInstance().setFrameSize({384, 640}); // half the design size: 2 design units per pixel
    Vec2 began, moved, previous, delta, start;
    int ids = 0;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        ++ids;
        began = t->getLocation();
        return true;
    };
    // The location, the previous location and the delta are all in design units.
    listener->onTouchMoved = [&](Touch* t, Event*) {
        moved = t->getLocation();
        previous = t->getPreviousLocation();
        delta = t->getDelta();
        start = t->getStartLocation();
    };
    dispatcher().addListenerForNode(listener, child(scene));

    input.touchDown(7, {100, 40});
    input.touchDown(8, {300, 300}); // a second finger: ignored
    input.touchMove(8, {310, 300});
    // The previous location has to be this finger's own began point, untouched by the ignored move
    // of finger 8.
    input.touchMove(7, {110, 30});
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(began, Vec2(200, 1200)); // y flipped: frame y 40 of 640 is design y 1280 - 80
    EXPECT_EQ(moved, Vec2(220, 1220));
    EXPECT_EQ(previous, Vec2(200, 1200));
    EXPECT_EQ(delta, Vec2(20, 20));
    EXPECT_EQ(start, Vec2(200, 1200));

    input.touchUp(8, {0, 0}); // not the active touch
    EXPECT_TRUE(input.hasActiveTouch());
    input.touchUp(7, {110, 30});
    EXPECT_FALSE(input.hasActiveTouch());
    // With no touch active, the finger ignored earlier is accepted as a new touch.
    input.touchDown(8, {0, 0});
    EXPECT_EQ(ids, 2);
}

// A claim alone does not keep a touch from the multi-touch listener; it takes a claim together
// with swallowing. Both halves of the test use the same claiming listener and change just the
// swallow flag.
TEST_F(events, MultiTouchGetsWhatNoSwallowingClaimantTook) {
    std::vector<int> seen;
    auto* all = MultiTouchListener::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) {
            seen.push_back(t->getId());
        }
    };
    dispatcher().addListenerForNode(all, child(scene, 0));
    auto* swallower = tracer("swallower", trace, true, true);
    dispatcher().addListenerForNode(swallower, child(scene, 1));

    input.touchDown(1, {1, 1});
    input.touchUp(1, {1, 1});
    EXPECT_TRUE(seen.empty());
    // Changed while the listener is registered; the next touch must already follow the new
    // setting.
    swallower->setConsumesTouches(false);
    input.touchDown(2, {1, 1});
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(events, BackKeyReachesEnabledLayersAndCanBeConsumed) {
    TracingLayer* level = TracingLayer::create(&trace, "level");
    scene->addChild(level, 1);
    TracingLayer* closeUp = TracingLayer::create(&trace, "closeUp");
    scene->addChild(closeUp, 200);
    level->setKeyboardEnabled(true);
    level->setKeyboardEnabled(true); // switching on twice keeps one listener
    // Leads to the same callback as setKeyboardEnabled() and is not limited to the back key, as
    // the Menu entry below shows.
    closeUp->setBackKeyEnabled(true);

    input.key(KeyCode::Back);
    EXPECT_EQ(trace, (Trace{"closeUp back", "level back"}));

    // Stopping applies to a single event: Back ends at the upper layer, while the Menu key that
    // follows reaches both.
    closeUp->stopsBack = true;
    trace.clear();
    input.key(KeyCode::Back);
    input.key(KeyCode::Menu);
    EXPECT_EQ(trace, (Trace{"closeUp back", "closeUp other", "level other"}));

    // Also switches off what setBackKeyEnabled() had switched on.
    closeUp->setKeyboardEnabled(false);
    trace.clear();
    input.key(KeyCode::Back);
    EXPECT_EQ(trace, (Trace{"level back"}));

    // Switching on again after someone removed every listener of the layer registers a new one.
    dispatcher().removeListenersOf(level);
    // The answer follows the actual registration. A remembered flag would still say true here, and
    // the next call to switch on could then be skipped.
    EXPECT_FALSE(level->isKeyboardEnabled());
    level->setKeyboardEnabled(true);
    trace.clear();
    input.key(KeyCode::Back);
    EXPECT_EQ(trace, (Trace{"level back"}));
}

TEST_F(events, KeyPressAndReleaseGoToTheirCallbacks) {
    auto* listener = KeyListener::create();
    listener->onKeyPressed = [this](KeyCode k, Event*) {
        trace.push_back(k == KeyCode::Back ? "down back" : "?");
    };
    listener->onKeyReleased = [this](KeyCode k, Event*) {
        trace.push_back(k == KeyCode::Back ? "up back" : "?");
    };
    dispatcher().addListenerForNode(listener, scene);
    // One injected key sends the press and then the release.
    input.key(KeyCode::Back);
    EXPECT_EQ(trace, (Trace{"down back", "up back"}));
}

TEST_F(events, AccelerationInGReachesLayerAndSwitchesTheSensor) {
    std::vector<bool> sensor;
    // Collects each change of the sensor state, so a repeated "on" would show up as an extra
    // entry.
    dispatcher().setAccelerometerSwitch([&](bool on) { sensor.push_back(on); });
    TracingLayer* layer = TracingLayer::create(&trace, "touch");
    scene->addChild(layer);
    // The second call must neither add another listener nor switch the sensor on again.
    layer->setTiltEnabled(true);
    layer->setTiltEnabled(true);
    EXPECT_EQ(sensor, std::vector<bool>{true});

    // Values pass through unscaled, and all four can be represented exactly, so comparing for
    // equality is fine.
    input.acceleration(1.5, -1.0, 0.75, 2.0);
    ASSERT_EQ(layer->samples.size(), 1u);
    EXPECT_EQ(layer->samples[0].x, 1.5);
    EXPECT_EQ(layer->samples[0].y, -1.0);
    EXPECT_EQ(layer->samples[0].z, 0.75);
    EXPECT_EQ(layer->samples[0].timestamp, 2.0);

    // The last tilt listener goes, so the sensor is switched off and the next sample reaches
    // nobody.
    layer->setTiltEnabled(false);
    EXPECT_EQ(sensor, (std::vector<bool>{true, false}));
    input.acceleration(3, 0, 0);
    EXPECT_EQ(layer->samples.size(), 1u);
}

TEST_F(events, CustomEventsCarryUserDataByName) {
    int payload = 42;
    std::vector<void*> received;
    dispatcher().addNamedListener("BannerShow", [&](NamedEvent* e) {
        EXPECT_EQ(e->getEventName(), "BannerShow");
        received.push_back(e->getUserData());
    });
    int other = 0;
    // One name is a prefix of the other, so matching on anything less than the full name would
    // call the wrong listener.
    dispatcher().addNamedListener("BannerShow2", [&](NamedEvent*) { ++other; });

    dispatcher().sendNamedEvent("BannerShow", &payload);
    dispatcher().sendNamedEvent("BannerShow2");
    // Compares pointers: the listener receives the sender's own address, not a copy of the value.
    EXPECT_EQ(received, std::vector<void*>{&payload});
    EXPECT_EQ(other, 1);

    dispatcher().removeNamedListeners("BannerShow");
    dispatcher().sendNamedEvent("BannerShow", &payload);
    dispatcher().sendNamedEvent("BannerShow2");
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(other, 2);
}

TEST_F(events, CloneCopiesCallbacksAndSwallowAndSeesItsOwnTarget) {
    Node* first = child(scene, 0, "first");
    Node* second = child(scene, 1, "second");
    std::vector<std::string> targets;
    auto* original = TouchListener::create();
    original->setConsumesTouches(true);
    // The clone shares this callback, so it can tell the two registrations apart only through the
    // event's current target.
    original->onTouchBegan = [&](Touch*, Event* e) {
        targets.push_back(e->getCurrentTarget()->getName());
        return e->getCurrentTarget()->getName() == "first";
    };
    dispatcher().addListenerForNode(original, first);

    // The same listener cannot be registered twice.
    dispatcher().addListenerForNode(original, second);
    // The second registration is ignored and the first node is kept.
    EXPECT_EQ(original->getAssociatedNode(), first);

    // The clone takes over the callbacks and the swallow flag but not the registration, so it can
    // be added to a node of its own.
    TouchListener* copy = original->clone();
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->consumesTouches());
    dispatcher().addListenerForNode(copy, second);

    // Lies below both nodes. Its silence shows that the original swallowed the touch.
    dispatcher().addListenerForNode(tracer("bottom", trace), child(scene, -1));
    input.touchDown(0, {1, 1});
    // The clone on "second" declines; the original on "first" claims and swallows.
    EXPECT_EQ(targets, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(events, RemovingListenersForTarget) {
    Node* parent = child(scene, 0, "parent");
    Node* kid = child(parent, 0, "kid");
    // Both listeners decline, so each touch leaves one "began" entry per listener and nothing
    // else.
    dispatcher().addListenerForNode(tracer("parent", trace, false), parent);
    dispatcher().addListenerForNode(tracer("kid", trace, false), kid);

    // Without the second argument the listeners of child nodes stay.
    dispatcher().removeListenersOf(parent);
    input.touchDown(0, {1, 1});
    input.touchUp(0, {1, 1});
    EXPECT_EQ(trace, (Trace{"kid began"}));

    // Registered again so that the recursive call has both levels to remove.
    dispatcher().addListenerForNode(tracer("parent", trace, false), parent);
    dispatcher().removeListenersOf(parent, true);
    trace.clear();
    input.touchDown(0, {1, 1});
    EXPECT_TRUE(trace.empty());
}

TEST_F(events, DyingNodeTakesItsListenersAlong) {
    // This reference keeps the listener alive after its node is gone, so its state can still be
    // examined.
    RefPtr<TouchListener> listener(tracer("node", trace));
    Node* node = child(scene);
    dispatcher().addListenerForNode(listener.get(), node);
    // The parent now holds the last reference to the node, so detach() destroys it.
    settle();
    node->detach();
    EXPECT_FALSE(listener->isRegistered());
    // The link back to the node is cleared too; otherwise the surviving listener would point at
    // freed memory.
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    tap();
    EXPECT_TRUE(trace.empty());
}

TEST_F(events, DisabledDispatcherDeliversNothing) {
    dispatcher().addListenerForNode(tracer("node", trace), child(scene));
    // Touches sent while the router is disabled are dropped, not queued: after it is enabled again
    // the trace holds just the three phases of the second tap.
    dispatcher().setEnabled(false);
    tap();
    EXPECT_TRUE(trace.empty());
    dispatcher().setEnabled(true);
    tap();
    EXPECT_EQ(trace.size(), 3u);
}
