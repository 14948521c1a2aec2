/*
 * Runs the node tree, the stage and the scheduler through frames stepped by hand, so elapsed time
 * is exact and no window or real clock is involved. Within a step, actions move nodes first, then
 * a pending scene change takes place, and objects made by create() lose the frame pool's reference
 * at the end. Objects that must live longer need an owner, such as a parent, the scene stack or a
 * RefPtr. The fixtures destroy the stage after a test so that scenes and timers do not carry over;
 * most scheduler tests use a clock of their own instead.
 */
#include "engine/scene/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/MainThreadQueue.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/AnimationLibrary.h"
#include "engine/sprites/FrameAtlas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

using namespace eng;

namespace {
// With moves of 60 units per second, one step of this length moves a node by one unit, which gives
// the positions expected below.
constexpr float kFrame = 1.0f / 60.0f;

using Trace = std::vector<std::string>;

// A scene that writes its enter/exit events and its destruction into a trace.
class TracingScene : public Scene {
public:
    // The trace is borrowed and has to outlive the scene, because the destructor writes to it. The
    // stage fixture ensures this by destroying the stage in TearDown, while its trace member still
    // exists. The caller must hand the scene to an owner before the frame ends.
    static TracingScene* create(Trace* trace, std::string name) {
        auto* scene = makeReleasedAtFrameEnd<TracingScene>();
        scene->_trace = trace;
        scene->setName(std::move(name));
        return scene;
    }
    ~TracingScene() override { _trace->push_back(getName() + " gone"); }
    void onEnter() override {
        // The base class goes first, so the entry is written once the scene's own entering is
        // finished; onExit() keeps the same order.
        Scene::onEnter();
        _trace->push_back(getName() + " enter");
    }
    void onExit() override {
        Scene::onExit();
        _trace->push_back(getName() + " exit");
    }

private:
    Trace* _trace = nullptr;
};

// A child whose destructor removes a sibling and then itself from their (possibly dying) parent, the way
// a level's destructor takes its close-up off the game scene.
class SelfRemovingNode : public Node {
public:
    // Shared by all instances, so a test has to set it to zero before it counts.
    static inline int destroyed = 0;
    static SelfRemovingNode* create(Node* sibling = nullptr) {
        auto* node = makeReleasedAtFrameEnd<SelfRemovingNode>();
        node->_sibling = sibling;
        return node;
    }
    // Calls back into the parent while that parent may be in the middle of releasing its children.
    // The parent's child list can therefore shrink during its own teardown, by this node and by
    // the sibling.
    ~SelfRemovingNode() override {
        if (_sibling) {
            _sibling->detach();
        }
        detach();
        ++destroyed;
    }

private:
    Node* _sibling = nullptr; // not owned
};

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* n : nodes) {
        names.push_back(n->getName());
    }
    return names;
}

Node* named(const std::string& name, int z = 0) {
    Node* n = Node::create();
    n->setName(name);
    n->setDrawOrder(z);
    return n;
}
} // namespace

// ---- scene --------------------------------------------------------------------------------------

class scene : public ::testing::Test {
protected:
    // The stage keeps the running scene alive, so the plain root pointer stays usable until
    // TearDown.
    void SetUp() override {
        root = Scene::create();
        Stage::getInstance().startWithScene(root);
    }
    void TearDown() override { Stage::destroyInstance(); }
    Scene* root = nullptr;
};

TEST_F(scene, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    root->addChild(parent);
    parent->addChild(named("a"), 3);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 0);
    parent->addChild(named("d"), 3);
    parent->addChild(named("e"), -1);
    // INT_MIN is the lowest possible order; a sort that compared by subtracting would overflow on
    // it and could put this child in the wrong place.
    parent->addChild(named("bottom"), INT_MIN);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"bottom", "b", "e", "c", "a", "d"}));

    // A changed z puts the child last among its new equals.
    parent->reorderChild(parent->getChildByName("a"), 3);
    // Child b moves from -1 to 0 and lands behind c. Child a was reordered to the 3 it already
    // had, and even that moves it behind d.
    parent->getChildByName("b")->setDrawOrder(0);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"bottom", "e", "c", "b", "d", "a"}));
}

TEST_F(scene, LookupByTagAndNameSeesDirectChildrenOnlyFirstMatchWins) {
    Node* parent = Node::create();
    Node* first = named("x");
    Node* second = named("x");
    Node* grandchild = named("deep");
    // Both children share name and tag, so the order of arrival decides. The grandchild has a name
    // of its own, so a search that went deeper would find it.
    parent->addChild(first, 0, 5);
    parent->addChild(second, 0, 5);
    first->addChild(grandchild);
    EXPECT_EQ(parent->getChildByName("x"), first);
    EXPECT_EQ(parent->getChildByTag(5), first);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(Node::create()->getTag(), kInvalidTag);
    // A node without a tag must not answer to a lookup for any of the tags 1 to 5.
    EXPECT_TRUE(kInvalidTag < 1 || kInvalidTag > 5);
}

TEST_F(scene, TransformsMapNodePointsToParentAndWorld) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Vec2 local, inParent;
    };
    // Points are taken relative to the anchor, scaled, rotated clockwise and then moved. In the
    // last case (1, 0) becomes (2, 0), then (0, -2), then (5, 3); rotating before scaling would
    // give (5, 4). In the first case (0, 0) less the anchor offset (10, 5) plus (100, 50) gives
    // (90, 45).
    const Case cases[] = {
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {0, 0}, {90, 45}},
        {"anchor point sits on the position", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {10, 5}, {100, 50}},
        {"clockwise: up turns right", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {0, 10}, {10, 0}},
        {"clockwise: right turns down", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {0, -10}},
        {"scale about the anchor", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 2, 0, {0, 0}, {-10, -10}},
        {"scale, then rotate, then move", {5, 5}, {0, 0}, {0, 0}, 2, 1, 90, {1, 0}, {5, 3}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Node* n = Node::create();
        n->setPosition(tc.position);
        n->setAnchorPoint(tc.anchor);
        n->setContentSize(tc.size);
        n->setScale(tc.scaleX, tc.scaleY);
        n->setRotation(tc.rotation);
        root->addChild(n);
        EXPECT_TRUE(n->getLocalToParent().apply(tc.local).fuzzyEquals(tc.inParent, 1e-4f));
        // The scene sits at the origin, so parent space is world space here.
        EXPECT_TRUE(n->toWorld(tc.local).fuzzyEquals(tc.inParent, 1e-4f));
        // The opposite direction has to undo the same chain, so the expected result is the point
        // the case started from.
        EXPECT_TRUE(n->toLocal(tc.inParent).fuzzyEquals(tc.local, 1e-4f));
    }
}

TEST_F(scene, ChildPositionsIgnoreTheParentsAnchorAndFollowItsRotation) {
    Node* parent = Node::create();
    parent->setContentSize({100, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(200, 200);
    root->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    // (0, 0) in the parent is its box's bottom-left corner, whatever its anchor.
    EXPECT_TRUE(child->toWorld({0, 0}).fuzzyEquals({150, 150}, 1e-4f));

    parent->setRotation(90.0f);
    // The parent's centre is at (50, 50) in its own space, so this point lies 10 to the right of
    // it. Turned 90 degrees clockwise, right becomes down, which gives (200, 200 - 10) in the
    // world.
    child->setPosition(60, 50);
    const Vec2 world = child->toWorld({0, 0});
    EXPECT_TRUE(world.fuzzyEquals({200, 190}, 1e-3f));
    EXPECT_TRUE(child->toLocal(world).fuzzyEquals({0, 0}, 1e-3f));
}

TEST_F(scene, BoundingBoxIsTheTransformedContentBoxInParentSpace) {
    Node* n = Node::create();
    n->setContentSize({20, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(50, 50);
    // The tolerance absorbs rounding from the rotation; a quarter turn in floats does not give
    // exact zeros and ones.
    auto expectBox = [&](Rect expected) {
        const Rect box = n->getBoundsInParent();
        EXPECT_TRUE(box.origin.fuzzyEquals(expected.origin, 1e-3f));
        EXPECT_NEAR(box.size.width, expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, expected.size.height, 1e-3f);
    };
    expectBox({40, 45, 20, 10});
    n->setRotation(90.0f);
    expectBox({45, 40, 10, 20});
    // The turn is undone first so that the scale is tested alone: 20 by 10 doubled around (50, 50)
    // runs from (30, 40) to (70, 60).
    n->setRotation(0.0f);
    n->setScale(2.0f);
    expectBox({30, 40, 40, 20});
}

TEST_F(scene, OpacityAndColourCascadeOnlyWhenSwitchedOn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({100, 200, 50});
    EXPECT_EQ(child->getDrawnOpacity(), 255);
    EXPECT_EQ(child->getDrawnColor(), Rgb::white());

    // Switching inheritance on applies the parent's present value at once; setOpacity() was called
    // earlier and is not repeated.
    parent->setOpacityInherited(true);
    EXPECT_EQ(child->getDrawnOpacity(), 128);
    child->setOpacity(128);
    // The two values multiply as parts of 255: 128 * 128 / 255 is about 64.25, stored as 64. The
    // child's own opacity stays 128, so raising the parent back to 255 restores it without loss.
    EXPECT_EQ(child->getDrawnOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDrawnOpacity(), 128);

    parent->setColorInherited(true);
    EXPECT_EQ(child->getDrawnColor(), (Rgb{100, 200, 50}));
    // A child added after the switch has to pick up the inherited colour on being attached, not
    // only when the parent's colour changes next.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDrawnColor(), (Rgb{100, 200, 50}));
    parent->setOpacityInherited(false);
    EXPECT_EQ(child->getDrawnOpacity(), 128);
}

TEST_F(scene, RemovingWithCleanupStopsTheSubtreesActionsAndTimers) {
    for (const bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        // Detaching removes the reference held by root and the step releases the frame pool's, so
        // this handle keeps the parent, and through it the child, alive in between.
        RefPtr<Node> parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child);
        root->addChild(parent.get());
        EXPECT_TRUE(child->isRunning());
        int ticks = 0;
        for (Node* n : {parent.get(), child}) {
            n->startAction(MoveBy::create(1.0f, {60, 0}));
            n->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
        }
        Stage::getInstance().step(kFrame);
        // One tick from the parent and one from the child.
        EXPECT_EQ(ticks, 2);

        parent->detach(cleanup);
        EXPECT_FALSE(child->isRunning());
        // Without cleanup the action still counts although it is paused. The checks after the next
        // step show the difference between keeping and running: no ticks are added and the child
        // stays at 1.
        const std::size_t expected = cleanup ? 0 : 1;
        EXPECT_EQ(parent->getRunningActionCount(), expected);
        EXPECT_EQ(child->getRunningActionCount(), expected);
        EXPECT_EQ(child->isScheduled("tick"), !cleanup);
        Stage::getInstance().step(kFrame);
        EXPECT_EQ(ticks, 2);
        EXPECT_NEAR(child->getPositionX(), 1.0f, 1e-4f);

        // Shown again: what was kept runs on.
        root->addChild(parent.get());
        Stage::getInstance().step(kFrame);
        // When work was kept, both timers tick once more, from 2 to 4, and the child moves on from
        // 1 to 2. After a cleanup nothing is left to continue.
        EXPECT_EQ(ticks, cleanup ? 2 : 4);
        EXPECT_NEAR(child->getPositionX(), cleanup ? 1.0f : 2.0f, 1e-4f);
        // Taken off the scene while ticks still exists, because timers on these nodes write to it
        // by reference.
        parent->detach();
    }
}

TEST_F(scene, ChildRemovingItselfFromADyingParentIsHarmless) {
    SelfRemovingNode::destroyed = 0;
    {
        RefPtr<Node> parent = Node::create();
        SelfRemovingNode* closeUp = SelfRemovingNode::create();
        // The first child refers to the second, so its destructor takes closeUp off the parent
        // while the parent is being destroyed.
        parent->addChild(SelfRemovingNode::create(closeUp));
        parent->addChild(closeUp);
        // After this step the children belong to the parent alone, so they die with it at the
        // closing brace; otherwise the pool would keep them and the nested removal would not be
        // tested.
        Stage::getInstance().step(kFrame); // the pool lets go of the children
    }
    // Exactly two: no child is skipped because the list changed under the loop, and none is
    // destroyed twice.
    EXPECT_EQ(SelfRemovingNode::destroyed, 2);
}

// ---- stage -----------------------------------------------------------------------------------

class stage : public ::testing::Test {
protected:
    void TearDown() override { Stage::destroyInstance(); }
    // Stays valid only until the instance is destroyed; a test that replaces the stage has to call
    // getInstance() again.
    Stage& d = Stage::getInstance();
    Trace trace;
};

TEST_F(stage, WorkQueuedFromAnotherThreadRunsOnTheMainThreadInOrderAtTheNextStep) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value because it changes while the worker loops. The rest
            // is captured by reference, which holds because the queue is emptied before the test
            // ends.
            MainThreadQueue::post([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    // After the join all 100 posts are complete, so one step can be expected to run the whole
    // queue, and the empty list below shows that posting runs nothing by itself.
    worker.join();
    EXPECT_TRUE(ran.empty());
    d.step(0.0f);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
    }
    EXPECT_TRUE(allOnMain);
}

TEST_F(stage, WorkStillQueuedWhenTheStageGoesNeverRunsInTheNextOne) {
    bool ran = false;
    MainThreadQueue::post([&] { ran = true; });
    Stage::destroyInstance();
    // The reference d went stale with the old stage, so the new one is fetched directly. Work
    // carried over would write to a local of whoever posted it.
    Stage::getInstance().step(0.0f);
    EXPECT_FALSE(ran);
}

TEST_F(stage, FirstSceneStartsAtOnceAndReplacementWaitsForTheFrameBoundary) {
    // No scene is running yet, so there is nothing to wait for and the scene enters within this
    // call.
    d.replaceScene(TracingScene::create(&trace, "A"));
    EXPECT_EQ(trace, (Trace{"A enter"}));
    ASSERT_NE(d.getScene(), nullptr);
    EXPECT_EQ(d.getScene()->getName(), "A");

    Node* onOld = Node::create();
    d.getScene()->addChild(onOld);
    bool oldActionRan = false;
    // Due after 0.05 s. The first step adds about 0.017 s and the later one 0.1 s, so the callback
    // would have fired by then had the old scene's actions kept running.
    onOld->startAction(Sequence::create(Wait::create(0.05f), Call::create([&] { oldActionRan = true; })));

    d.replaceScene(TracingScene::create(&trace, "B"));
    d.replaceScene(TracingScene::create(&trace, "C")); // a second switch in the same frame wins
    EXPECT_EQ(d.getScene()->getName(), "A");
    d.step(kFrame);
    EXPECT_EQ(d.getScene()->getName(), "C");
    // B is destroyed without ever entering. A and B were both created in this frame, so the pool
    // still holds them during the switch and their ends come after C has entered.
    EXPECT_EQ(trace, (Trace{"A enter", "A exit", "C enter", "A gone", "B gone"}));
    EXPECT_EQ(d.getSceneStackSize(), 1u);
    d.step(0.1f);
    EXPECT_FALSE(oldActionRan);
}

TEST_F(stage, ABuiltReplacementIsMadeOnlyAfterTheOldSceneIsGone) {
    d.startWithScene(TracingScene::create(&trace, "A"));
    d.step(kFrame); // the frame pool lets go of A
    // Passing a builder instead of a scene lets the old scene go first: the expected trace has "A
    // gone" before "build B". A finished scene passed directly exists beside the old one until the
    // switch.
    d.replaceScene([this] {
        trace.push_back("build B");
        return TracingScene::create(&trace, "B");
    });
    EXPECT_TRUE(d.isSceneChangePending());
    EXPECT_EQ(trace, (Trace{"A enter"})) << "nothing is built before the frame boundary";
    d.step(kFrame);
    EXPECT_FALSE(d.isSceneChangePending());
    EXPECT_EQ(trace, (Trace{"A enter", "A exit", "A gone", "build B", "B enter"}));
    EXPECT_EQ(d.getScene()->getName(), "B");
    EXPECT_EQ(d.getSceneStackSize(), 1u);

    // A builder that fails leaves nothing running, and the loop goes on.
    d.replaceScene([] { return static_cast<Scene*>(nullptr); });
    // The failure shows up only here, because the builder runs at the frame boundary. The old
    // scene is already gone by then, so there is none to fall back on.
    d.step(kFrame);
    EXPECT_EQ(d.getScene(), nullptr);
    EXPECT_EQ(d.getSceneStackSize(), 0u);
    EXPECT_EQ(trace.back(), "B gone");
}

TEST_F(stage, PushKeepsTheSceneBelowAndPopBringsItBack) {
    d.startWithScene(TracingScene::create(&trace, "A"));
    // The stack keeps the covered scene alive, so this pointer can be compared again after the
    // pop.
    Scene* a = d.getScene();
    Node* mover = Node::create();
    a->addChild(mover);
    mover->startAction(MoveBy::create(1.0f, {60, 0}));
    d.step(kFrame);

    d.pushScene(TracingScene::create(&trace, "B"));
    d.step(kFrame);
    EXPECT_EQ(d.getScene()->getName(), "B");
    EXPECT_EQ(d.getSceneStackSize(), 2u);
    d.step(kFrame);
    // Moved in the frame of the switch (actions step before it), then paused underneath.
    EXPECT_NEAR(mover->getPositionX(), 2.0f, 1e-4f);
    EXPECT_EQ(mover->getRunningActionCount(), 1u);

    d.popScene();
    // The return to A happens after the actions of this frame have run, so the mover still stands
    // at 2 and goes on in the following step.
    d.step(kFrame);
    EXPECT_EQ(d.getScene(), a);
    EXPECT_NEAR(mover->getPositionX(), 2.0f, 1e-4f);
    d.step(kFrame);
    EXPECT_NEAR(mover->getPositionX(), 3.0f, 1e-4f);
    // A exits and enters again but is never destroyed, while B goes after A is back.
    EXPECT_EQ(trace, (Trace{"A enter", "A exit", "B enter", "B exit", "A enter", "B gone"}));

    // Popping the last scene ends the loop at the frame boundary.
    d.popScene();
    EXPECT_FALSE(d.isEnded());
    d.step(kFrame);
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.getScene(), nullptr);
}

TEST_F(stage, DeltaTimeIsClampedAndZeroOnTheFirstFrameAfterResume) {
    d.startWithScene(Scene::create());
    Node* mover = Node::create();
    d.getScene()->addChild(mover);
    mover->startAction(MoveBy::create(1.0f, {100, 0}));

    // Five seconds count as 0.1 s, so at 100 units per second the mover advances 10 instead of
    // finishing its move. A negative time counts as zero.
    d.step(5.0f);
    EXPECT_FLOAT_EQ(d.getDeltaTime(), 0.1f);
    EXPECT_NEAR(mover->getPositionX(), 10.0f, 1e-4f);
    d.step(-1.0f);
    EXPECT_EQ(d.getDeltaTime(), 0.0f);

    d.pauseDrawing();
    // While drawing is paused, a step must not count as a frame, and the mover must not advance
    // either.
    const uint64_t frames = d.getTotalFrames();
    d.step(0.05f);
    EXPECT_EQ(d.getTotalFrames(), frames);
    d.resumeDrawing();
    d.step(0.05f); // whatever time the background took
    EXPECT_EQ(d.getDeltaTime(), 0.0f);
    EXPECT_NEAR(mover->getPositionX(), 10.0f, 1e-4f);
    // The frame after the resume counted as zero; this one is measured normally again and adds 5
    // units, from 10 to 15.
    d.step(0.05f);
    EXPECT_FLOAT_EQ(d.getDeltaTime(), 0.05f);
    EXPECT_NEAR(mover->getPositionX(), 15.0f, 1e-4f);
}

TEST_F(stage, SceneChangesLeaveTheCachesAlone) {
    // The game scene draws frames a previous screen loaded; nothing may be purged on the way.
    d.startWithScene(Scene::create());
    const uint8_t pixel[4] = {255, 255, 255, 255};
    Image* image = Image::create();
    image->initFromPixels(pixel, 1, 1, false);
    Texture* texture = TextureStore::getInstance().loadTexture(image, "img/kept.png");
    FrameAtlas::getInstance().addFrame(AtlasFrame::createWithTexture(texture, {0, 0, 1, 1}), "kept.png");
    AnimationLibrary::getInstance().addAnimation(Animation::create(), "kept");

    // Replace, push and pop are each given their own frame boundary, so each kind of switch really
    // takes place before the caches are examined.
    d.replaceScene(Scene::create());
    d.step(kFrame);
    d.pushScene(Scene::create());
    d.step(kFrame);
    d.popScene();
    d.step(kFrame);
    // Comparing the pointer shows that the very same texture is still cached, not one loaded again
    // under the same name.
    EXPECT_EQ(TextureStore::getInstance().findTexture("img/kept.png"), texture);
    EXPECT_EQ(texture->getReferenceCount(), 2u) << "the cache and the frame";
    EXPECT_NE(FrameAtlas::getInstance().findFrameQuietly("kept.png"), nullptr);
    EXPECT_NE(AnimationLibrary::getInstance().getAnimation("kept"), nullptr);
}

TEST_F(stage, VisibleSizeFollowsTheScalePolicy) {
    struct Case {
        ScalePolicy policy;
        Size expected;
    };
    // The frame is 320 by 568. KeepHeight fixes 1280 and derives the width, 320 / 568 * 1280 =
    // 721.13; KeepWidth fixes 768 and derives the height, 768 * 568 / 320 = 1363.2; Stretch keeps
    // both and lets the shape distort.
    const Case cases[] = {
        {ScalePolicy::KeepHeight, {320.0f / 568.0f * 1280.0f, 1280}},
        {ScalePolicy::KeepWidth, {768, 768.0f * 568.0f / 320.0f}},
        {ScalePolicy::Stretch, {768, 1280}},
    };
    d.setFrameSize({320, 568});
    for (const Case& tc : cases) {
        SCOPED_TRACE(static_cast<int>(tc.policy));
        d.setDesignSize(768, 1280, tc.policy);
        EXPECT_NEAR(d.getScreenInDesign().width, tc.expected.width, 1e-2f);
        EXPECT_NEAR(d.getScreenInDesign().height, tc.expected.height, 1e-2f);
    }
    d.setDesignSize(768, 1280, ScalePolicy::KeepHeight);
    EXPECT_NEAR(d.getScreenInDesign().width, 721.13f, 0.01f);
    // Frame pixels (top-left, y down) to design units (bottom-left, y up).
    EXPECT_TRUE(d.convertToDesign({0, 0}).fuzzyEquals({0, 1280}, 1e-2f));
    EXPECT_TRUE(d.convertToDesign({320, 568}).fuzzyEquals({721.13f, 0}, 1e-2f));
    EXPECT_EQ(Scene::create()->getContentSize(), d.getScreenInDesign());
}

TEST_F(stage, OpenScreenStaysCentredAndWholeWhenTheFrameChangesSize) {
    // The frame's ratio is 0.6, and 0.6 * 1280 is exactly 768, so the screen starts out filling
    // the frame without bands.
    d.setFrameSize({450, 750});
    d.setDesignSize(768, 1280, ScalePolicy::KeepHeight);
    d.startWithScene(Scene::create());
    struct Case {
        const char* what;
        Size frame;
        Rect view;       // the part of the open screen's space shown
        Size nextLayout; // what a screen made now is laid out for
    };
    // In the wider case 900 pixels at 750 / 1280 pixels per unit show 1536 units, 768 more than
    // the screen, so 384 fall on each side. In the narrower case the scale is 300 / 768, so 1920
    // units fit in height and 320 lie above and below. A screen made at that moment would be 300 /
    // 750 * 1280 = 512 wide.
    const Case cases[] = {
        {"same shape", {900, 1500}, {0, 0, 768, 1280}, {768, 1280}},
        // Wider: bands at both sides, the screen at its size in the middle.
        {"wider", {900, 750}, {-384, 0, 1536, 1280}, {1536, 1280}},
        // Narrower: scaled down to fit the width, bands above and below.
        {"narrower", {300, 750}, {0, -320, 768, 1920}, {512, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.setFrameSize(c.frame);
        // The open screen keeps its layout...
        EXPECT_EQ(d.getScene()->getLayoutSize(), Size(768, 1280));
        EXPECT_EQ(d.getScreenInDesign(), Size(768, 1280));
        const Rect view = d.getViewRect();
        EXPECT_TRUE(view.origin.fuzzyEquals(c.view.origin, 0.01f)) << view.origin.x << ", " << view.origin.y;
        EXPECT_NEAR(view.size.width, c.view.size.width, 0.01f);
        EXPECT_NEAR(view.size.height, c.view.size.height, 0.01f);
        // ...and a touch lands where it is drawn: the frame's centre is the screen's centre, and the
        // screen's corners are inside the frame.
        EXPECT_TRUE(
            d.convertToDesign({c.frame.width / 2, c.frame.height / 2}).fuzzyEquals({384, 640}, 0.01f));
        const Vec2 topLeft = d.convertToDesign({0, 0});
        const Vec2 bottomRight = d.convertToDesign({c.frame.width, c.frame.height});
        // The frame's corners map onto or beyond the screen's corners, which means that no part of
        // the screen is cut off.
        EXPECT_LE(topLeft.x, 0.01f);
        EXPECT_GE(topLeft.y, 1280 - 0.01f);
        EXPECT_GE(bottomRight.x, 768 - 0.01f);
        EXPECT_LE(bottomRight.y, 0.01f);

        // The frame's own size in design units differs from getScreenInDesign() as long as a
        // screen laid out for an earlier frame is open.
        EXPECT_NEAR(d.getFrameInDesign().width, c.nextLayout.width, 0.01f);
        EXPECT_NEAR(d.getFrameInDesign().height, c.nextLayout.height, 0.01f);
    }
    // A screen made after the change is laid out for the frame as it is and fills it.
    d.setFrameSize({900, 750});
    d.replaceScene(Scene::create());
    // Already reports the new layout although the scene change waits for the step below.
    EXPECT_NEAR(d.getScreenInDesign().width, 1536, 0.01f);
    d.step(0);
    EXPECT_NEAR(d.getScene()->getContentSize().width, 1536, 0.01f);
    EXPECT_TRUE(d.getViewRect().origin.fuzzyEquals({0, 0}, 0.01f));
    EXPECT_TRUE(d.convertToDesign({0, 0}).fuzzyEquals({0, 1280}, 0.01f));

    // With a narrowest layout, a screen made for a narrower frame keeps that shape and is shown whole.
    d.setNarrowestLayout(0.6f);
    // The ratio 0.4 lies below the narrowest 0.6, so the layout is 0.6 * 1280 = 768 wide instead
    // of 512. The left and right frame edges map to 0 and 768, so the full width is shown.
    d.setFrameSize({300, 750});
    d.replaceScene(Scene::create());
    d.step(0);
    EXPECT_NEAR(d.getScene()->getLayoutSize().width, 768, 0.01f);
    EXPECT_TRUE(d.convertToDesign({0, 375}).fuzzyEquals({0, 640}, 0.01f));
    EXPECT_TRUE(d.convertToDesign({300, 375}).fuzzyEquals({768, 640}, 0.01f));

    // With a widest layout, a screen made for a wider frame keeps that shape in the middle, bands beside.
    d.setWidestLayout(0.6f);
    // The ratio 1.6 lies above the widest 0.6, so the layout stays 768 wide. The frame shows 1.6 *
    // 1280 = 2048 units, which leaves 640 on each side and puts the view's origin at -640.
    d.setFrameSize({1280, 800});
    d.replaceScene(Scene::create());
    d.step(0);
    EXPECT_NEAR(d.getScene()->getLayoutSize().width, 768, 0.01f);
    EXPECT_NEAR(d.getViewRect().origin.x, (768 - 2048) / 2.0f, 0.01f);
    EXPECT_TRUE(d.convertToDesign({640, 400}).fuzzyEquals({384, 640}, 0.01f));
    // Frames between the narrowest and the widest keep their own shape.
    d.setNarrowestLayout(0.5f);
    // The ratio is about 0.545, between the limits of 0.5 and 0.6, so the layout follows the
    // frame: about 698 units wide.
    d.setFrameSize({600, 1100});
    d.replaceScene(Scene::create());
    d.step(0);
    EXPECT_NEAR(d.getScene()->getLayoutSize().width, 600.0f / 1100.0f * 1280.0f, 0.01f);
}

// ---- scheduler ----------------------------------------------------------------------------------

namespace {
struct Target : RefCounted {
    // Read through a plain pointer in a later test to show that the object is still alive.
    int value = 7;
};
// A handle holding the only reference to a new Target.
RefPtr<Target> newTarget() {
    RefPtr<Target> handle(new Target());
    // A new object already carries one reference and the handle added a second. Dropping the first
    // leaves the handle as the sole owner, so resetting it can really destroy the target.
    handle->release();
    return handle;
}
} // namespace

class scheduler : public ::testing::Test {
protected:
    void TearDown() override { Stage::destroyInstance(); }
    Scheduler clock;
    RefPtr<Target> target = newTarget();

    // Runs `frames` ticks of dt and returns the frames (1-based) at which the callback ran.
    std::vector<int> callFrames(int frames, float dt, std::vector<float>* dts = nullptr) {
        std::vector<int> result;
        // The loop counter is a member so that the callback from recorder() can note the frame it
        // runs in.
        for (current = 1; current <= frames; ++current) {
            clock.update(dt);
        }
        // Swapping with an empty vector also clears the record, so the next run starts fresh.
        result.swap(calls);
        if (dts) {
            dts->swap(callDts);
        }
        callDts.clear();
        return result;
    }
    Scheduler::Callback recorder() {
        return [this](float dt) {
            calls.push_back(current);
            callDts.push_back(dt);
        };
    }
    int current = 0;
    std::vector<int> calls;
    std::vector<float> callDts;
};

TEST_F(scheduler, IntervalRepeatAndDelayDecideWhenCallsCome) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // With 0.1 s ticks the 0.25 s timer fires at 0.3 s, in frame 3, and then counts from zero;
    // carrying the extra 0.05 s over would bring the next call in frame 5, not 6. The repeat value
    // counts further calls, so 2 means three in all. A delay replaces the first interval: calls
    // come at 0.5 s and then 0.2 s later.
    const Case cases[] = {
        {"every frame", 0.0f, kRepeatEndless, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"every 0.25 s", 0.25f, kRepeatEndless, 0.0f, {3, 6, 9}},
        {"three calls in all", 0.1f, 2, 0.0f, {1, 2, 3}},
        {"delay then interval", 0.2f, 1, 0.5f, {5, 7}},
        {"once after a delay", 0.0f, 0, 0.3f, {3}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        clock.schedule(recorder(), target.get(), "k", tc.interval, tc.repeat, tc.delay, false);
        EXPECT_EQ(callFrames(10, 0.1f), tc.frames);
        // The endless timers would otherwise run on into the next case and add their calls to its
        // record.
        clock.unschedule("k", target.get());
    }
    // dt handed to the callback is the time since the previous call.
    std::vector<float> dts;
    clock.schedule(recorder(), target.get(), "k", 0.25f, false);
    callFrames(6, 0.1f, &dts);
    ASSERT_EQ(dts.size(), 2u);
    // The callback gets the real 0.3 s that passed, neither the requested 0.25 s nor the last
    // tick's 0.1 s.
    EXPECT_NEAR(dts[0], 0.3f, 1e-5f);
}

TEST_F(scheduler, SchedulingAKeyTwiceUpdatesItAndUnscheduleOfNothingIsHarmless) {
    int first = 0, second = 0;
    clock.schedule([&](float) { ++first; }, target.get(), "k", 0.0f, false);
    // The same target and key name one entry, so this callback takes the place of the first, which
    // then never runs.
    clock.schedule([&](float) { ++second; }, target.get(), "k", 0.0f, false);
    clock.unschedule("missing", target.get());
    clock.update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(clock.isScheduled("k", target.get()));
    clock.unschedule("k", target.get());
    clock.unschedule("k", target.get());
    EXPECT_FALSE(clock.isScheduled("k", target.get()));
}

TEST_F(scheduler, PausedTargetsWaitAndResume) {
    // Pausing comes before the target has any timer; the scheduler has to remember it for timers
    // added later.
    clock.pauseAllOf(target.get());
    clock.schedule(recorder(), target.get(), "k", 0.0f, false); // joins paused
    EXPECT_TRUE(callFrames(3, 0.1f).empty());
    clock.resumeAllOf(target.get());
    EXPECT_EQ(callFrames(2, 0.1f), (std::vector<int>{1, 2}));

    // Node timers follow the node onto and off the running scene.
    Stage& d = Stage::getInstance();
    d.startWithScene(Scene::create());
    RefPtr<Node> n = Node::create();
    int ticks = 0;
    // The node is not on a running scene yet, so its timer waits and the first step adds no tick.
    n->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    d.step(kFrame);
    EXPECT_EQ(ticks, 0);
    d.getScene()->addChild(n.get());
    d.step(kFrame);
    EXPECT_EQ(ticks, 1);
    n->pause();
    d.step(kFrame);
    EXPECT_EQ(ticks, 1);
    n->resume();
    d.step(kFrame);
    EXPECT_EQ(ticks, 2);
}

TEST_F(scheduler, CallbacksMayUnscheduleAnythingAndDropTheirTarget) {
    RefPtr<Target> other = newTarget();
    int otherCalls = 0;
    int selfCalls = 0;
    int seenValue = 0;
    // Still names the target after the handle has been reset, for the unschedule call and for the
    // read that follows.
    Target* raw = target.get();
    clock.schedule(
        [&](float) {
            ++selfCalls;
            clock.unschedule("self", raw);
            // This callback was scheduled first and so runs first in the tick. The other timer is
            // cancelled before its turn, and the scheduler must skip it in the tick already under
            // way.
            clock.unschedule("other", other.get());
            target.reset(); // the last outside reference; the scheduler holds it through the call
            seenValue = raw->value;
        },
        raw, "self", 0.0f, false);
    clock.schedule([&](float) { ++otherCalls; }, other.get(), "other", 0.0f, false);
    clock.update(0.1f);
    clock.update(0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(seenValue, 7);
}

TEST_F(scheduler, ADroppedCallbackMayHoldTheLastReferenceToANodeWithTimers) {
    // The node dies while the scheduler tidies its lists, and its death cancels the node's own timers.
    Stage& d = Stage::getInstance();
    d.startWithScene(Scene::create());
    Scheduler& stageClock = d.getScheduler();
    int calls = 0;
    // The callback can be dropped by a plain call between ticks or from inside its own run; in the
    // second case it must stay intact until it returns.
    for (const bool duringTick : {false, true}) {
        SCOPED_TRACE(duringTick ? "unscheduled by itself in a tick" : "unscheduled between ticks");
        RefPtr<Node> held = Node::create();
        // A timer and an update of the node's own give its death something to cancel in the
        // scheduler.
        held->schedule([](float) {}, 0.0f, "own");
        held->startUpdates();
        RefPtr<Target> owner = newTarget();
        Target* raw = owner.get();
        stageClock.schedule(
            [&, raw, duringTick, keep = held](float) {
                ++calls;
                if (duringTick) {
                    d.getScheduler().unschedule("keeper", raw);
                }
            },
            raw, "keeper", 0.0f, false);
        // From here the copy captured as keep is what holds the node once the frame pool lets go,
        // so dropping the callback can destroy the node.
        held = nullptr;
        d.step(kFrame);
        if (!duringTick) {
            stageClock.unschedule("keeper", raw);
        }
        // Gives the scheduler another tick in which it would stumble over entries left by the dead
        // node.
        d.step(kFrame);
        EXPECT_FALSE(stageClock.isScheduled("keeper", raw));
    }
    // One call per round, since the callback is cancelled after its first run in both.
    EXPECT_EQ(calls, 2);
}

TEST_F(scheduler, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    std::string order;
    RefPtr<Target> a = newTarget(), b = newTarget(), c = newTarget();
    // Registered before the updates and still expected last, so the order depends on the kind of
    // entry and not only on arrival.
    clock.schedule([&](float) { order += 'T'; }, target.get(), "timer", 0.0f, false);
    clock.startUpdates([&](float) { order += 'b'; }, b.get(), 0, false);
    clock.startUpdates([&](float) { order += 'c'; }, c.get(), 0, false);
    clock.startUpdates([&](float) { order += 'a'; }, a.get(), -1, false);
    clock.update(0.1f);
    EXPECT_EQ(order, "abcT");

    // One added mid-tick ahead of the running one waits for the next tick and shifts no one.
    RefPtr<Target> early = newTarget();
    clock.startUpdates(
        [&](float) {
            order += 'B';
            // Runs in both ticks. The first time it adds the new entry; the second time the entry
            // exists and is running in the same tick, and setting it again must not cause an
            // additional call.
            clock.startUpdates([&](float) { order += 'e'; }, early.get(), -2, false);
        },
        b.get(), 0, false);
    order.clear();
    clock.update(0.1f);
    clock.update(0.1f);
    // Replacing the callback of b keeps its place between a and c. The first tick gives aBcT
    // without e; the second starts with e, because -2 comes before -1, and gives eaBcT.
    EXPECT_EQ(order, "aBcTeaBcT");
}
