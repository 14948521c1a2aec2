// The frames around a photo save, in the launched game: level four finished and its camera's turn, the
// photo taken as the photo screen takes it (flash, the level drawn and read back, then encoded and
// written on the worker while the game draws on). Each iteration is one save, from the shoot until the
// level may shoot again; every frame is drawn to completion and timed alone.
// Counters: rest_ms, the median frame of the same screen with no save; longest_ms, the longest frame
// of the save; longest_over_rest, their ratio (the aim: at most 2); save_frames, frames per save.
// The album copy goes to the pictures folder a headless launch keeps inside its writable folder.
#include "LaunchedGame.h"

#include "game/level/LevelBaseLayer.h"

#include "engine/render/GLContext.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kLevel = 4;
constexpr int kRestFrames = 90;
// After the save is answered: the level's own wait before it may shoot again, and a few more.
constexpr int kAfterFrames = 12;

double timedFrame(bench::LaunchedGame& game) {
    const auto start = std::chrono::steady_clock::now();
    game.finishedFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
    for (int i = 0; i < kRestFrames; ++i) {
        rest.push_back(timedFrame(game));
    }
    const double restMs = median(rest);
    double longest = 0.0;
    long saveFrames = 0;
    eng::Worker& worker = eng::Stage::getInstance().getWorker();
    for (auto _ : state) {
        level->cameraCallBack();
        int after = 0;
        while (after < kAfterFrames) {
            longest = std::max(longest, timedFrame(game));
            ++saveFrames;
            after += !level->isSaving() && worker.isIdle() ? 1 : 0;
        }
    }
    state.counters["rest_ms"] = restMs;
    state.counters["longest_ms"] = longest;
    state.counters["longest_over_rest"] = restMs > 0 ? longest / restMs : 0.0;
    state.counters["save_frames"] = static_cast<double>(saveFrames) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(PhotoSaveFrames)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
