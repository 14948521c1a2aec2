// The stage's worker: work in order off the main thread, answers only inside a step, and a teardown
// that finishes the files being written but runs none of their answers.
#include "engine/scheduler/Worker.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/MainThreadQueue.h"
#include "tests/support/StepUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

class WorkerFixture : public ::testing::Test {
protected:
    void TearDown() override {
        eng::Stage::destroyInstance();
        eng::MainThreadQueue::clear();
    }
};
using worker = WorkerFixture;

} // namespace

TEST_F(worker, WorkRunsInOrderOffTheMainThreadAndAnswersComeInsideAStep) {
    eng::Worker& jobs = eng::Stage::getInstance().getWorker();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> worked;   // written by the worker only
    std::vector<int> answered; // main thread only
    std::atomic<bool> offMain{true};
    for (int i = 0; i < 5; ++i) {
        jobs.post(
            [&, i] {
                offMain = offMain && std::this_thread::get_id() != main;
                worked.push_back(i);
            },
            [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                answered.push_back(i);
            });
    }
    jobs.waitUntilIdle();
    EXPECT_TRUE(jobs.isIdle());
    EXPECT_EQ(worked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(offMain);
    // Done is not told until the main thread steps.
    EXPECT_TRUE(answered.empty());
    eng::Stage::getInstance().step(1.0f / 60.0f);
    EXPECT_EQ(answered, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(worker, StepsGoOnWhileWorkRuns) {
    eng::Worker& jobs = eng::Stage::getInstance().getWorker();
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    bool answered = false;
    jobs.post([held] { held.wait(); }, [&] { answered = true; });
    for (int i = 0; i < 20; ++i) {
        eng::Stage::getInstance().step(1.0f / 60.0f);
    }
    EXPECT_EQ(eng::Stage::getInstance().getTotalFrames(), 20u);
    EXPECT_FALSE(jobs.isIdle());
    EXPECT_FALSE(answered);
    release.set_value();
    EXPECT_TRUE(testsupport::stepUntil([&] { return answered; }));
}

TEST_F(worker, TeardownFinishesPostedWorkAndRunsNoneOfItsAnswers) {
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    std::atomic<int> worked{0};
    int answered = 0;
    eng::Worker& jobs = eng::Stage::getInstance().getWorker();
    jobs.post([held, &worked] {
        held.wait();
        ++worked;
    });
    for (int i = 0; i < 3; ++i) {
        jobs.post([&worked] { ++worked; }, [&answered] { ++answered; });
    }
    std::thread opener([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    eng::Stage::destroyInstance();
    opener.join();
    EXPECT_EQ(worked, 4);
    // A later stage steps the queue: the old answers are dropped, not run.
    eng::Stage::getInstance().step(1.0f / 60.0f);
    EXPECT_EQ(answered, 0);
}
