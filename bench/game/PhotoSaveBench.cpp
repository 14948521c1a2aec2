// The frames around a photo save, in the launched game: level four finished and its camera's turn. Each
// iteration opens the photo screen as the camera button does and shoots as its shoot button does (the
// flash, the level drawn and read back a band a frame, then encoded and written on the worker while the
// game draws on). One save is timed from the shoot until the level may shoot again; every frame is drawn
// to completion and timed alone.
// Counters: rest_ms, the median frame of the same screen with no save; longest_ms, the longest frame
// of the save; longest_over_rest, their ratio (the aim: at most 2); flash_longest_ms and
// work_longest_ms split the longest between the shot's flash (the photo screen closing and the grey
// layer fading over the live level, before any photo work) and the frames after it, where the picture
// is made, written and answered; p99_over_rest, the 99th percentile of the save's frames over the rest
// (one frame the machine was busy elsewhere moves the longest, not this); save_frames, frames per save;
// rest_cpu_ms and longest_cpu_ms, the same for the main thread's CPU time alone (what the game's own
// code adds in a frame, whatever else the machine is doing).
// The album copy goes to the pictures folder a headless launch keeps inside its writable folder.
#include "LaunchedGame.h"

#include "game/level/LevelBaseLayer.h"

#include "engine/render/GLContext.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

constexpr int kLevel = 4;
constexpr int kRestFrames = 90;
// After the save is answered: the level's own wait before it may shoot again, and a few more.
constexpr int kAfterFrames = 12;
// The shot's flash fades over 0.3 s; the photo work starts after it.
constexpr int kFlashFrames = static_cast<int>(0.3f / bench::kFrameTime + 0.5f);

// One frame drawn to completion: its wall time and the main thread's CPU time, in ms.
struct FrameTime {
    double wall = 0.0;
    double cpu = 0.0;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

FrameTime timedFrame(bench::LaunchedGame& game) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    game.finishedFrame();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            threadCpuMs() - cpu};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void PhotoSaveFrames(benchmark::State& state) {
    bench::LaunchedGame game;
    LevelBaseLayer* level = game.started() ? (game.enterLevel(kLevel), game.level()) : nullptr;
    if (level == nullptr) {
        state.SkipWithError("cannot reach level four");
        return;
    }
    level->levelFinish();
    game.frames(bench::kSettleFrames);
    level->gameOver();
    game.frames(bench::kSettleFrames);

    std::vector<double> rest;
    std::vector<double> restCpu;
    for (int i = 0; i < kRestFrames; ++i) {
        const FrameTime frame = timedFrame(game);
        rest.push_back(frame.wall);
        restCpu.push_back(frame.cpu);
    }
    const double restMs = median(rest);
    const double restCpuMs = median(restCpu);
    double longest = 0.0;
    double longestCpu = 0.0;
    double flashLongest = 0.0;
    double workLongest = 0.0;
    std::vector<double> all;
    long saveFrames = 0;
    eng::Worker& worker = eng::Stage::getInstance().getWorker();
    for (auto _ : state) {
        state.PauseTiming();
        level->openPhotoScreen();
        // Drawn to completion too: the shoot's first frame must not wait for the settling.
        for (int i = 0; i < bench::kSettleFrames; ++i) {
            game.finishedFrame();
        }
        state.ResumeTiming();
        level->cameraCallBack();
        int after = 0;
        for (int index = 0; after < kAfterFrames; ++index) {
            const FrameTime frame = timedFrame(game);
            all.push_back(frame.wall);
            double& phase = index < kFlashFrames ? flashLongest : workLongest;
            phase = std::max(phase, frame.wall);
            longest = std::max(longest, frame.wall);
            longestCpu = std::max(longestCpu, frame.cpu);
            ++saveFrames;
            after += !level->isSaving() && worker.isIdle() ? 1 : 0;
        }
    }
    state.counters["rest_ms"] = restMs;
    state.counters["longest_ms"] = longest;
    state.counters["longest_over_rest"] = restMs > 0 ? longest / restMs : 0.0;
    state.counters["flash_longest_ms"] = flashLongest;
    state.counters["work_longest_ms"] = workLongest;
    std::sort(all.begin(), all.end());
    const double p99 = all.empty() ? 0.0 : all[all.size() * 99 / 100];
    state.counters["p99_over_rest"] = restMs > 0 ? p99 / restMs : 0.0;
    state.counters["rest_cpu_ms"] = restCpuMs;
    state.counters["longest_cpu_ms"] = longestCpu;
    state.counters["save_frames"] = static_cast<double>(saveFrames) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(PhotoSaveFrames)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
