/*
 * Exercises the action system by stepping the stage by hand and reading back node state. Actions
 * are started on nodes under a running scene, and Stage::step drives them, so elapsed time is
 * frames times dt and no clock is involved. The ease, rotation and fade tests go lower and call
 * startOn and step on an action directly, holding it in a RefPtr. The groups cover timing and
 * leftover time, curves, property changes, reversal, removal from inside callbacks, and pausing,
 * tagging and release. Tests that watch lifetimes count TrackedNode instances or references to a
 * shared sentinel.
 */
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {
// Most frame counts below follow from this step: 0.1 s is 6 frames, 0.3 s is 18 and 1 s is 60.
constexpr float kFrame = 1.0f / 60.0f;

// A node that counts live instances, to see when the engine lets go of it.
struct TrackedNode : Node {
    // Shared by the whole test program, so SetUp sets it back to zero before each test.
    static inline int alive = 0;
    TrackedNode() { ++alive; }
    ~TrackedNode() override { --alive; }
    // The creation reference goes at the end of the frame. After that a node added to a parent
    // lives only as long as the parent or a RefPtr holds it, which the checks for zero rely on.
    static TrackedNode* create() { return makeReleasedAtFrameEnd<TrackedNode>(); }
};

Call* call(std::function<void()> fn) {
    return Call::create(std::move(fn));
}
} // namespace

class actions : public ::testing::Test {
protected:
    // The node must hang under the running scene, because actions of a node off the scene stay
    // paused and stepping would change nothing.
    void SetUp() override {
        TrackedNode::alive = 0;
        scene = Scene::create();
        Stage::getInstance().startWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { Stage::destroyInstance(); }

    static void stepFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            Stage::getInstance().step(dt);
        }
    }
    // Steps until the node has no actions left; returns the number of frames, or -1 after `limit`.
    int runToEnd(Node* target, float dt = kFrame, int limit = 10000) {
        // The count is read after the step, so an action that ends at once gives 1. The limit
        // keeps an endless action from hanging the test.
        for (int frame = 1; frame <= limit; ++frame) {
            Stage::getInstance().step(dt);
            if (target->getRunningActionCount() == 0) {
                return frame;
            }
        }
        return -1;
    }

    // Raw pointers into the stage's tree; they are not to be used once the stage is destroyed.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// ---- Timing -------------------------------------------------------------------------------------

TEST_F(actions, ChainOfPartsEndsOnTheFrameItsTimeIsUp) {
    struct Case {
        float dt;
        std::vector<int> callFrames; // frames at which 0.1, 0.3 and 0.6 s have passed
    };
    // With 0.07 s a frame, 0.1 s has passed at frame 2 (0.14), 0.3 s at frame 5 (0.35) and 0.6 s
    // at frame 9 (0.63). In the other rows the times fall right on a frame, so rounding in the
    // summed float steps must not cost an extra frame.
    const Case cases[] = {
        {1.0f / 60.0f, {6, 18, 36}},
        {1.0f / 30.0f, {3, 9, 18}},
        {0.05f, {2, 6, 12}},
        {0.07f, {2, 5, 9}},
    };
    const Vec2 a{10, 0}, b{10, 20}, c{-5, 3};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.dt);
        node->setPosition(0, 0);
        int frame = 0;
        std::vector<int> frames;
        std::vector<Vec2> positions;
        // Captures frame by reference, so it logs the step in which the call fires. The position
        // is read before leftover time moves the node along the next part.
        auto record = [&] {
            frames.push_back(frame);
            positions.push_back(node->getPosition());
        };
        node->startAction(Sequence::create(MoveTo::create(0.1f, a), call(record), MoveTo::create(0.2f, b),
                                           call(record), MoveTo::create(0.3f, c), call(record)));
        // The cap of 1000 frames ends the loop if the sequence never finishes.
        while (node->getRunningActionCount() > 0 && frame < 1000) {
            ++frame;
            Stage::getInstance().step(tc.dt);
        }
        EXPECT_EQ(frames, tc.callFrames);
        // Each part has ended exactly on its value by the time the next call runs.
        ASSERT_EQ(positions.size(), 3u);
        EXPECT_EQ(positions[0], a);
        EXPECT_EQ(positions[1], b);
        EXPECT_EQ(positions[2], c);
    }
}

TEST_F(actions, LeftoverTimeOfAPartCarriesIntoTheNext) {
    node->startAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10})));
    // Two steps make 0.15 s. The first move takes 0.1 s and stops at exactly 10; the remaining
    // 0.05 s is half of the second move, so y is 5.
    stepFrames(2, 0.075f);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-4f);
}

TEST_F(actions, NothingMovesBeforeTheFirstStep) {
    // Even a zero-length action waits for a step: starting it leaves the position alone and it
    // counts as running.
    node->startAction(MoveTo::create(0.0f, {50, 50}));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getRunningActionCount(), 1u);
}

TEST_F(actions, ZeroDurationActionsFinishOnTheirFirstStepEvenWithZeroDt) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(const Node&)> ended;
    };
    // The step below passes a dt of 0, so an action that waits for time to pass would never end. A
    // negative duration has to act like zero.
    const Case cases[] = {
        {"move to",
         [] {
             return MoveTo::create(0.0f, {7, 9});
         },
         [](const Node& n) {
             return n.getPosition() == Vec2(7, 9);
         }},
        {"negative duration", [] { return ScaleTo::create(-1.0f, 3.0f); },
         [](const Node& n) {
             return n.getScale() == 3.0f;
         }},
        {"eased", [] { return EaseOut::create(RotateBy::create(0.0f, 45.0f), 0.2f); },
         [](const Node& n) {
             return n.getRotation() == 45.0f;
         }},
        {"sequence of instants",
         [] {
             // The move by (1,1) reads its start after the placement at (1,2) has run, which gives
             // (2,3).
             return Sequence::create(PlaceAt::create({1, 2}), Hide::create(), MoveBy::create(0.0f, {1, 1}));
         },
         [](const Node& n) {
             return n.getPosition() == Vec2(2, 3) && !n.isVisible();
         }},
        {"empty sequence", [] { return Sequence::create(std::vector<FiniteAction*>{}); },
         [](const Node&) {
             return true;
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new node per case keeps the changes of one case out of the next one's check.
        Node* target = Node::create();
        scene->addChild(target);
        target->startAction(tc.make());
        stepFrames(1, 0.0f);
        EXPECT_TRUE(tc.ended(*target));
        EXPECT_EQ(target->getRunningActionCount(), 0u);
    }
}

TEST_F(actions, InstantPartsWhoseMomentHasComeRunInOrderInOneStep) {
    std::string order;
    node->startAction(Sequence::create(call([&] { order += 'a'; }), call([&] { order += 'b'; }),
                                       Wait::create(0.05f), call([&] { order += 'c'; }),
                                       call([&] { order += 'd'; }), Wait::create(0.5f),
                                       call([&] { order += 'e'; })));
    // Calls a and b are due at once. The 0.05 s wait then ends inside this step and lets c and d
    // run, and the last 0.05 s goes into the 0.5 s wait, so e stays out.
    stepFrames(1, 0.1f);
    EXPECT_EQ(order, "abcd");
}

TEST_F(actions, RepeatRunsExactlyItsCountReadingStartValuesEachRound) {
    int calls = 0;
    node->startAction(Repeat::create(Sequence::create(Wait::create(0.1f), call([&] { ++calls; })), 3));
    Node* mover = Node::create();
    scene->addChild(mover);
    // Four rounds of 10 reach 40 only if each round starts from where the last one ended; a start
    // read once would leave the node at 10.
    mover->startAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 4));
    int instantCalls = 0;
    Node* caller = Node::create();
    scene->addChild(caller);
    caller->startAction(Repeat::create(call([&] { ++instantCalls; }), 5));

    // Instant rounds use up no time, so all five run in the first step.
    stepFrames(1);
    EXPECT_EQ(instantCalls, 5);
    // Together with the first step this makes 18 frames or 0.3 s, just enough for three rounds of
    // 0.1 s.
    stepFrames(17);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getRunningActionCount(), 0u);
    stepFrames(6);
    EXPECT_EQ(mover->getPositionX(), 40.0f);
    // A further second shows that no extra round follows once the count is used up.
    stepFrames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(instantCalls, 5);
    EXPECT_EQ(mover->getPositionX(), 40.0f);
}

TEST_F(actions, RepeatForeverGivesTheOvershootToTheNextRound) {
    int frame = 0;
    std::vector<int> frames;
    node->startAction(RepeatEndlessly::create(
        Sequence::create(Wait::create(0.25f), call([&] { frames.push_back(frame); }))));
    // The loop uses the captured variable itself, so the callback logs the current step. The calls
    // are due at 0.25, 0.5, 0.75 and 1.0 s, which 0.1 s steps reach at frames 3, 5, 8 and 10.
    for (frame = 1; frame <= 10; ++frame) {
        Stage::getInstance().step(0.1f);
    }
    // Restarting without the overshoot would give 3, 6, 9.
    EXPECT_EQ(frames, (std::vector<int>{3, 5, 8, 10}));
    EXPECT_EQ(node->getRunningActionCount(), 1u);
}

TEST_F(actions, RepeatForeverRescalesFromTheCurrentScaleEveryRound) {
    // The tip-marker pulse: scale by 1.2 eased out, then its reverse eased in, forever.
    ScaleBy* grow = ScaleBy::create(0.3f, 1.2f);
    node->startAction(RepeatEndlessly::create(
        Sequence::create(EaseOut::create(grow, 0.8f), EaseIn::create(grow->reverse(), 0.8f))));
    stepFrames(18);
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-4f);
    stepFrames(18);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-4f);
    // These 360 frames are ten full rounds of grow and shrink. The tolerance is wider here because
    // each round multiplies the current scale, so rounding errors add up.
    stepFrames(18 * 20);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-3f);

    Node* doubling = Node::create();
    scene->addChild(doubling);
    // One round lasts 15 frames. The second doubles the scale it finds, 2 to 4; a start value kept
    // from the first round would give 2 again.
    doubling->startAction(RepeatEndlessly::create(ScaleBy::create(0.25f, 2.0f)));
    stepFrames(15);
    EXPECT_NEAR(doubling->getScale(), 2.0f, 1e-4f);
    stepFrames(15);
    EXPECT_NEAR(doubling->getScale(), 4.0f, 1e-3f);
}

TEST_F(actions, RepeatForeverOfAZeroLengthActionRunsOncePerStep) {
    int calls = 0;
    // A round that takes no time leaves the step's time unspent, so handing it on to the next
    // round would loop without end. Hence one round per step.
    node->startAction(RepeatEndlessly::create(Sequence::create(call([&] { ++calls; }))));
    stepFrames(4);
    EXPECT_EQ(calls, 4);
}

// ---- Eases --------------------------------------------------------------------------------------

TEST_F(actions, EaseCurvesFollowTheirFormulaForEveryRate) {
    enum Kind { In, Out, InOut };
    struct Case {
        Kind kind;
        float rate;
        float t;
        float expected;
    };
    // In raises t to the rate and Out to 1/rate: 0.5 at rate 2 gives 0.25 and 0.7071, and at rate
    // 0.2 Out gives 0.5 to the fifth, 0.03125. InOut joins two halves: at rate 2, t = 0.25 gives
    // half of 0.5 squared, 0.125, and 0.75 mirrors it to 0.875.
    const Case cases[] = {
        {In, 2.0f, 0.5f, 0.25f},     {Out, 2.0f, 0.5f, 0.70710678f}, {In, 0.2f, 0.5f, 0.87055056f},
        {Out, 0.2f, 0.5f, 0.03125f}, {In, 0.8f, 0.5f, 0.57434918f},  {Out, 0.8f, 0.5f, 0.42044820f},
        {In, 1.0f, 0.3f, 0.3f},      {InOut, 2.0f, 0.25f, 0.125f},   {InOut, 2.0f, 0.75f, 0.875f},
        {InOut, 3.0f, 0.5f, 0.5f},
    };
    auto make = [](Kind kind, TimedAction* inner, float rate) -> TimedAction* {
        switch (kind) {
        case In:
            return EaseIn::create(inner, rate);
        case Out:
            return EaseOut::create(inner, rate);
        case InOut:
            return EaseInOut::create(inner, rate);
        }
        return nullptr;
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << tc.kind << " rate " << tc.rate << " t " << tc.t);
        // Moving x from 0 to 1000 makes the position a thousand times the curve's value. The
        // RefPtr owns the ease, since it is stepped by hand and not started through the node.
        RefPtr<TimedAction> ease = make(tc.kind, MoveTo::create(2.0f, {1000, 0}), tc.rate);
        node->setPosition(0, 0);
        ease->startOn(node);
        ease->step(0.0f);
        EXPECT_EQ(node->getPositionX(), 0.0f);
        // The move lasts 2 s, so the fraction t is doubled to get seconds.
        ease->step(tc.t * 2.0f);
        EXPECT_NEAR(node->getPositionX(), 1000.0f * tc.expected, 0.01f);
        // Steps past the end on purpose: at t = 0.5 the total is 3 s for a 2 s action, and x must
        // still stop at exactly 1000.
        ease->step(2.0f);
        EXPECT_EQ(node->getPositionX(), 1000.0f);
        EXPECT_TRUE(ease->isDone());
    }
    // Out divides by the rate, so zero has no meaning there. NaN is listed because it compares
    // false with everything and would slip past a plain "less than or equal to zero" test.
    for (float badRate : {0.0f, -1.0f, NAN}) {
        EXPECT_EQ(EaseIn::create(Wait::create(1.0f), badRate), nullptr);
        EXPECT_EQ(EaseOut::create(Wait::create(1.0f), badRate), nullptr);
    }
}

// ---- Transform and appearance actions ------------------------------------------------------------

TEST_F(actions, RotateToTurnsTheShortWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, halfWay;
    };
    // The halfway values show the start shifted by whole turns to within 180 degrees of the
    // target. So -210 counts as 150 and passes 75 on its way to 0, and 170 counts as -190 and
    // passes -180 on its way to -170.
    const Case cases[] = {
        {-150, 0, -75}, {-210, 0, 75},     {-180, 0, -90}, {350, 0, -5},
        {0, -30, -15},  {170, -170, -180}, {720, 90, 45},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.from << " -> " << tc.to);
        node->setRotation(tc.from);
        RefPtr<RotateTo> rotate = RotateTo::create(0.3f, tc.to);
        rotate->startOn(node);
        rotate->step(0.15f);
        EXPECT_NEAR(node->getRotation(), tc.halfWay, 1e-3f);
        rotate->step(0.15f);
        EXPECT_EQ(node->getRotation(), tc.to);
    }
}

TEST_F(actions, FadesAndTintsStartFromTheCurrentValue) {
    struct Case {
        const char* name;
        uint8_t startOpacity;
        std::function<TimedAction*()> make;
        uint8_t halfWay, end;
    };
    // Halfway from 210 to 255 is 232.5, which must round to 233; cutting off the fraction would
    // give 232.
    const Case cases[] = {
        {"fade in from 210", 210, [] { return FadeIn::create(0.5f); }, 233, 255},
        {"fade out from 210", 210, [] { return FadeOut::create(0.5f); }, 105, 0},
        {"fade to 100 from 200", 200, [] { return FadeTo::create(0.5f, 100); }, 150, 100},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        node->setOpacity(tc.startOpacity);
        RefPtr<TimedAction> fade = tc.make();
        fade->startOn(node);
        fade->step(0.25f);
        EXPECT_EQ(node->getOpacity(), tc.halfWay);
        fade->step(0.25f);
        EXPECT_EQ(node->getOpacity(), tc.end);
    }

    node->setColor({250, 10, 100});
    // Each channel is clamped to 0..255: 250 + 10 stops at 255, 10 - 20 stops at 0, and 100 + 5
    // gives 105.
    RefPtr<ColorBy> tintBy = ColorBy::create(1.0f, 10, -20, 5);
    tintBy->startOn(node);
    tintBy->step(1.0f);
    EXPECT_EQ(node->getColor(), (Rgb{255, 0, 105}));
    // Starts from the clamped colour (255, 0, 105). Halfway, red is 127.5 and rounds to 128, while
    // green is 50 and blue 155.
    RefPtr<ColorTo> tintTo = ColorTo::create(1.0f, {0, 100, 205});
    tintTo->startOn(node);
    tintTo->step(0.5f);
    EXPECT_EQ(node->getColor(), (Rgb{128, 50, 155}));
    tintTo->step(0.5f);
    EXPECT_EQ(node->getColor(), (Rgb{0, 100, 205}));
}

TEST_F(actions, BlinkTogglesItsCountAndRestoresVisibility) {
    int changes = 0;
    bool last = node->isVisible();
    node->startAction(Blink::create(1.0f, 5));
    // Looking once a frame is enough, because one blink lasts 0.2 s or 12 frames and no change of
    // visibility falls between two looks.
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        if (node->isVisible() != last) {
            ++changes;
            last = node->isVisible();
        }
    }
    EXPECT_EQ(changes, 10); // off and on again, five times
    EXPECT_TRUE(node->isVisible());

    Action* blink = node->startAction(Blink::create(1.0f, 5));
    // Three frames in, the node is in a hidden phase, so stopping the blink must bring back the
    // visibility it had before.
    stepFrames(3);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(actions, ActionsReverseBackToTheStart) {
    struct Case {
        const char* name;
        std::function<FiniteAction*()> make;
    };
    const Case cases[] = {
        {"move by",
         [] {
             return MoveBy::create(0.2f, {30, -10});
         }},
        {"scale by",
         [] {
             return ScaleBy::create(0.3f, 1.2f);
         }},
        {"rotate by",
         [] {
             return RotateBy::create(0.1f, 270.0f);
         }},
        {"sequence",
         [] {
             return Sequence::create(MoveBy::create(0.1f, {10, 0}), ScaleBy::create(0.2f, 2.0f));
         }},
        {"spawn",
         [] {
             return Together::create(MoveBy::create(0.2f, {20, 0}), RotateBy::create(0.1f, 90.0f));
         }},
        {"eased",
         [] {
             return EaseOut::create(ScaleBy::create(0.3f, 1.2f), 0.8f);
         }},
        {"repeat",
         [] {
             return Repeat::create(MoveBy::create(0.1f, {5, 5}), 3);
         }},
        {"fade out",
         [] {
             return FadeOut::create(0.2f);
         }},
        {"tint by",
         [] {
             return ColorBy::create(0.2f, -50, 20, 0);
         }},
        {"hide",
         [] {
             return Hide::create();
         }},
        {"blink",
         [] {
             return Blink::create(0.2f, 3);
         }},
        {"delay",
         [] {
             return Wait::create(0.2f);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The start state differs from zero in position, rotation and colour, so a reverse that
        // went to zero instead of back would be caught. Colour 100 also leaves room for the tint
        // of -50 and 20: clamping would lose part of the change and the way back could not restore
        // it.
        node->setPosition(5, 5);
        node->setScale(1.0f);
        node->setRotation(10.0f);
        node->setOpacity(255);
        node->setColor({100, 100, 100});
        node->setVisible(true);
        FiniteAction* forward = tc.make();
        // Held in a RefPtr because it must survive the frames in which the forward action runs.
        const RefPtr<FiniteAction> backward = forward->reverse();
        ASSERT_NE(backward.get(), nullptr);
        EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration());
        node->startAction(forward);
        // runToEnd gives -1 when the action does not finish, which fails here.
        ASSERT_GT(runToEnd(node), 0);
        node->startAction(backward.get());
        ASSERT_GT(runToEnd(node), 0);
        EXPECT_TRUE(node->getPosition().fuzzyEquals({5, 5}, 1e-4f));
        EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-5f);
        EXPECT_NEAR(node->getRotation(), 10.0f, 1e-4f);
        EXPECT_EQ(node->getOpacity(), 255);
        EXPECT_EQ(node->getColor(), (Rgb{100, 100, 100}));
        EXPECT_TRUE(node->isVisible());
    }
    // An action that names only its target value does not know where it came from, so it has no
    // reverse. One such part leaves the whole sequence without one.
    EXPECT_EQ(MoveTo::create(1.0f, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveBy::create(1.0f, {1, 1}), MoveTo::create(1.0f, {1, 1}))->reverse(),
              nullptr);
}

TEST_F(actions, ReversedCompositesRunTheirPartsBackwardsInTime) {
    node->setPosition(10, 10);
    node->startAction(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10}))->reverse());
    // Reversed, the sequence first undoes its last move. From (10,10), six frames take away (0,10)
    // and leave (10,0).
    stepFrames(6);
    EXPECT_TRUE(node->getPosition().fuzzyEquals({10, 0}, 1e-4f));

    // Backwards, the shorter part of a spawn waits and ends with the spawn.
    Node* spinner = Node::create();
    scene->addChild(spinner);
    spinner->setRotation(90.0f);
    spinner->startAction(
        Together::create(MoveBy::create(0.2f, {20, 0}), RotateBy::create(0.1f, 90.0f))->reverse());
    // For the first 0.1 s the reversed turn only waits, so the angle is still 90. The next six
    // frames take it to 0.
    stepFrames(6);
    EXPECT_NEAR(spinner->getRotation(), 90.0f, 1e-3f);
    stepFrames(6);
    EXPECT_NEAR(spinner->getRotation(), 0.0f, 1e-4f);
}

TEST_F(actions, PartsReadStartValuesWhenTheSequenceReachesThem) {
    // The call moves the node between the two moves, so the second starts at (100,100) and ends at
    // (100,110). With starts read up front it would end at (10,10).
    node->startAction(Sequence::create(MoveBy::create(0.1f, {10, 0}),
                                       call([this] { node->setPosition(100, 100); }),
                                       MoveBy::create(0.1f, {0, 10})));
    runToEnd(node);
    EXPECT_EQ(node->getPosition(), Vec2(100, 110));
}

TEST_F(actions, SpawnLastsAsLongAsItsLongestPart) {
    int frame = 0;
    int calledAt = 0;
    node->startAction(
        Sequence::create(Together::create(MoveBy::create(0.1f, {10, 0}), ScaleTo::create(0.3f, 2.0f)),
                         call([&] { calledAt = frame; })));
    for (frame = 1; frame <= 6; ++frame) {
        Stage::getInstance().step(kFrame);
    }
    // After six frames the short move is done, but the scale is a third of the way, about 1.33.
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_LT(node->getScale(), 2.0f);
    for (; frame <= 20; ++frame) {
        Stage::getInstance().step(kFrame);
    }
    // The call comes after the 0.3 s part, at frame 18, and not after the 0.1 s move.
    EXPECT_EQ(calledAt, 18);
    EXPECT_EQ(node->getScale(), 2.0f);
}

TEST_F(actions, OfTwoActionsOnOnePropertyTheLastStartedWins) {
    // A tool sent home: scale to 0 eased, and scale to 1.0 in 0.3 s, started together.
    node->setScale(0.5f);
    // Both actions write the scale in every step, and the one started later writes last, so its
    // value is what remains.
    node->startAction(EaseOut::create(ScaleTo::create(0.5f, 0.0f), 0.2f));
    node->startAction(ScaleTo::create(0.3f, 1.0f));
    stepFrames(1);
    EXPECT_NEAR(node->getScale(), 0.5f + 0.5f * (kFrame / 0.3f), 1e-4f);
    stepFrames(17);
    EXPECT_EQ(node->getScale(), 1.0f);
    // The second action ended at frame 18. The eased one now runs alone and reaches 0 at its own
    // end, 0.5 s or 30 frames.
    stepFrames(12);
    EXPECT_EQ(node->getScale(), 0.0f);
}

// ---- Removal while running -------------------------------------------------------------------------

TEST_F(actions, RemoveSelfCutsShortTheRestAndTheNodesOtherActions) {
    bool after = false;
    RefPtr<Node> watched = Node::create();
    scene->addChild(watched.get());
    watched->startAction(FadeOut::create(0.6f));
    watched->startAction(Sequence::create(MoveBy::create(0.3f, {0, -10}), DetachTarget::create(),
                                          call([&] { after = true; })));
    stepFrames(18);
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_EQ(watched->getRunningActionCount(), 0u);
    EXPECT_FALSE(after);
    const uint8_t opacity = watched->getOpacity();
    // One frame of this fade is about 7 steps of opacity, so a tolerance of 2 also proves that the
    // fade still ran in the step that removed the node.
    EXPECT_NEAR(opacity, 128, 2);
    stepFrames(30);
    EXPECT_EQ(watched->getOpacity(), opacity);
    EXPECT_FALSE(after);

    // Nobody else holds it: the node goes at the end of the step that removed it.
    TrackedNode* lone = TrackedNode::create();
    scene->addChild(lone);
    lone->startAction(Sequence::create(Wait::create(0.1f), DetachTarget::create()));
    // Endless, so it would stay on if the removal did not stop the node's other actions as well.
    lone->startAction(RepeatEndlessly::create(RotateBy::create(1.0f, 90.0f)));
    stepFrames(6);
    EXPECT_EQ(TrackedNode::alive, 0);

    // Inside a forever-repeat: the removal ends the repeat too.
    TrackedNode* looping = TrackedNode::create();
    scene->addChild(looping);
    int rounds = 0;
    looping->startAction(RepeatEndlessly::create(
        Sequence::create(Wait::create(0.1f), call([&] { ++rounds; }), DetachTarget::create())));
    // Long enough for five rounds of 0.1 s, so a count of 1 shows that the repeat stopped.
    stepFrames(30);
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(TrackedNode::alive, 0);
}

TEST_F(actions, RemoveSelfWithoutCleanupKeepsTheNodesActions) {
    RefPtr<Node> kept = Node::create();
    scene->addChild(kept.get());
    bool after = false;
    // Passing false keeps the node's actions, so the part after the removal still runs, in the
    // same step, though the node has already left the scene.
    kept->startAction(Sequence::create(DetachTarget::create(false), call([&] { after = true; })));
    stepFrames(1);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_TRUE(after);
}

TEST_F(actions, CallbackMayRemoveTheAncestorOfItsTarget) {
    // The stopwatch: its hand's sequence ends in a call that removes the watch and carries on.
    TrackedNode* watch = TrackedNode::create();
    TrackedNode* hand = TrackedNode::create();
    scene->addChild(watch);
    watch->addChild(hand);
    bool finished = false;
    float rotationSeen = 0.0f;
    hand->startAction(Sequence::create(Wait::create(0.2f), RotateBy::create(3.0f, 360.0f), Wait::create(0.2f),
                                       CallWithNode::create([&](Node* target) {
                                           // Only the scene holds the watch, so this drops the
                                           // parent while its child's callback is running. The
                                           // hand must stay valid until the callback returns,
                                           // since its rotation and parent are read next.
                                           target->getParent()->detach();
                                           rotationSeen = target->getRotation();
                                           finished = target->getParent() == nullptr;
                                       })));
    // The parts last 0.2 + 3.0 + 0.2 = 3.4 s, or 204 frames, so after 203 the callback must not
    // have run.
    stepFrames(203);
    EXPECT_FALSE(finished);
    stepFrames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(rotationSeen, 360.0f);
    EXPECT_EQ(TrackedNode::alive, 0);
}

TEST_F(actions, CallbackMayStopOthersAndStartNewActions) {
    Node* other = Node::create();
    Node* late = Node::create();
    scene->addChild(other);
    scene->addChild(late);
    bool selfRan = false;
    // Started before the other node's move, so this callback gets its turn first in the step and
    // can stop that move before it has any effect.
    node->startAction(call([&] {
        other->stopAllActions();
        late->startAction(MoveBy::create(1.0f, {60, 0}));
        node->startAction(call([&] { selfRan = true; }));
    }));
    other->startAction(MoveBy::create(1.0f, {60, 0}));
    stepFrames(1);
    EXPECT_EQ(other->getPositionX(), 0.0f); // stopped before its turn in this step
    EXPECT_EQ(late->getPositionX(), 0.0f);  // started during the step: first moves in the next
    EXPECT_FALSE(selfRan);
    stepFrames(1);
    // One frame of a 60 unit move that lasts 1 s is 1 unit.
    EXPECT_NEAR(late->getPositionX(), 1.0f, 1e-4f);
    EXPECT_TRUE(selfRan);
}

TEST_F(actions, CallbackThatRestartsItsNodeEndsTheOldSequence) {
    // The guide hand: stop the node's actions and run new ones from inside a callback.
    bool oldRest = false;
    node->startAction(Sequence::create(call([&] {
                                           node->stopAllActions();
                                           node->startAction(MoveBy::create(0.1f, {10, 0}));
                                       }),
                                       call([&] { oldRest = true; })));
    // One step runs the callback and six more cover the 0.1 s move. The second call was due in the
    // first step too, but the stop has to cut it off.
    stepFrames(7);
    EXPECT_FALSE(oldRest);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(node->getRunningActionCount(), 0u);
}

// ---- Control ------------------------------------------------------------------------------------

TEST_F(actions, OffSceneNodesKeepTheirActionsPausedUntilTheyEnter) {
    RefPtr<Node> dialog = Node::create();
    // Covers 30 units in 30 frames once it runs, so x counts the frames that reached the action.
    dialog->startAction(MoveBy::create(0.5f, {30, 0}));
    stepFrames(10);
    EXPECT_EQ(dialog->getPositionX(), 0.0f);

    scene->addChild(dialog.get());
    stepFrames(10);
    const float moved = dialog->getPositionX();
    EXPECT_NEAR(moved, 10.0f, 1e-3f);

    // Removed without cleanup (a dialog hidden for later): paused, kept, and resumed when shown again.
    dialog->detach(false);
    stepFrames(10);
    EXPECT_EQ(dialog->getPositionX(), moved);
    EXPECT_EQ(dialog->getRunningActionCount(), 1u);
    scene->addChild(dialog.get());
    // Ten frames were used before the dialog was hidden, so these 20 finish the move only if its
    // progress was kept.
    stepFrames(20);
    EXPECT_EQ(dialog->getPositionX(), 30.0f);

    // Visibility does not pause anything.
    dialog->setVisible(false);
    dialog->startAction(MoveBy::create(0.1f, {5, 0}));
    stepFrames(6);
    EXPECT_EQ(dialog->getPositionX(), 35.0f);

    dialog->startAction(RepeatEndlessly::create(RotateBy::create(1.0f, 10.0f)));
    // Without the false argument detach also removes the actions, so the count falls to zero.
    dialog->detach();
    EXPECT_EQ(dialog->getRunningActionCount(), 0u);

    // A paused mark dies with its node, so a later node at the same address does not inherit it.
    ActionManager& manager = Stage::getInstance().getActionManager();
    const Node* address = nullptr;
    {
        RefPtr<Node> shortLived = Node::create();
        shortLived->pause();
        address = shortLived.get();
        EXPECT_TRUE(manager.isPausedFor(address));
        // Drops the reference from creation. The RefPtr is then the last owner, and the node dies
        // at the end of this block.
        FramePool::current().clear();
    }
    EXPECT_FALSE(manager.isPausedFor(address));
}

TEST_F(actions, TagsFindAndStopActions) {
    auto tagged = [](Action* action, int tag) {
        action->setTag(tag);
        return action;
    };
    EXPECT_EQ(Wait::create(1.0f)->getTag(), -1);
    // The tags are 1, 2, 1, 1 in starting order, and a search gives the earliest match. Stopping
    // by tag removes just that one, leaving three with the third action now found first; stopping
    // all with tag 1 leaves the one tagged 2.
    Action* first = node->startAction(tagged(Wait::create(1.0f), 1));
    node->startAction(tagged(Wait::create(1.0f), 2));
    Action* third = node->startAction(tagged(Wait::create(1.0f), 1));
    node->startAction(tagged(Wait::create(1.0f), 1));
    EXPECT_EQ(node->findActionByTag(1), first);
    EXPECT_EQ(node->findActionByTag(7), nullptr);

    node->stopActionByTag(1);
    EXPECT_EQ(node->getRunningActionCount(), 3u);
    EXPECT_EQ(node->findActionByTag(1), third);
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getRunningActionCount(), 1u);
    EXPECT_NE(node->findActionByTag(2), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getRunningActionCount(), 0u);

    Node* other = Node::create();
    scene->addChild(other);
    node->startAction(Wait::create(1.0f));
    other->startAction(Wait::create(1.0f));
    Stage::getInstance().getActionManager().removeAllActions();
    EXPECT_EQ(node->getRunningActionCount() + other->getRunningActionCount(), 0u);
}

TEST_F(actions, ARunningActionIsRefusedButItsCloneRuns) {
    std::vector<std::string> lines;
    const LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Node* other = Node::create();
    scene->addChild(other);
    Action* move = node->startAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), Hide::create()));
    move->setTag(4);
    // The action already runs on the first node, so the second start must leave no action there
    // and write one log line.
    other->startAction(move);
    EXPECT_EQ(other->getRunningActionCount(), 0u);
    EXPECT_EQ(lines.size(), 1u);

    Action* copy = other->startAction(move->clone());
    // The clone does not take over tag 4 but has the default of -1.
    EXPECT_EQ(copy->getTag(), -1);
    stepFrames(6);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 10.0f);
    EXPECT_FALSE(other->isVisible());
    // The sink writes to the local lines vector, so it must be replaced before the test returns.
    setLogSink(previous);
}

TEST_F(actions, StoredCallbackExecutesWithAChosenTarget) {
    std::vector<Node*> senders;
    RefPtr<Call> callback = CallWithNode::create([&](Node* sender) { senders.push_back(sender); });
    callback->execute(node);
    // Without an argument, execute passes the target set here to the function.
    callback->setTarget(scene);
    callback->execute();
    EXPECT_EQ(senders, (std::vector<Node*>{node, scene}));

    // A callback whose call drops the last reference to it.
    RefPtr<Call> self;
    bool ran = false;
    self = Call::create([&] {
        // This drops the last reference while the function is still running, so execute must keep
        // the callback alive until it returns; ran is written through its captures afterwards.
        self.reset();
        ran = true;
    });
    // Clears the frame pool's reference so that self is the only owner; otherwise the pool would
    // keep the callback alive and the test would prove nothing.
    FramePool::current().clear();
    ASSERT_EQ(self->getReferenceCount(), 1u);
    self->execute();
    EXPECT_TRUE(ran);
}

TEST_F(actions, FinishedAndStoppedActionsAreReleased) {
    auto sentinel = std::make_shared<int>(0);
    node->startAction(call([sentinel] {}));
    RefPtr<Node> offScene = Node::create();
    offScene->startAction(RepeatEndlessly::create(Sequence::create(Wait::create(1.0f), call([sentinel] {}))));
    Node* removed = Node::create();
    scene->addChild(removed);
    removed->startAction(RepeatEndlessly::create(Sequence::create(Wait::create(1.0f), call([sentinel] {}))));
    // One reference is the local one and three sit in the stored functions, so any extra copy kept
    // by an action would show up here.
    EXPECT_EQ(sentinel.use_count(), 4);

    stepFrames(1);
    // The instant call has finished and let go of its copy; the two endless ones still hold
    // theirs.
    EXPECT_EQ(sentinel.use_count(), 3);
    removed->detach();
    stepFrames(1);
    EXPECT_EQ(sentinel.use_count(), 2);
    // Actions of nodes kept off-scene go with the stage.
    offScene.reset();
    Stage::destroyInstance();
    EXPECT_EQ(sentinel.use_count(), 1);
}
