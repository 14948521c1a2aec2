// Cold start: from nothing to the first drawn frame of the home screen, headless at 768 x 1280, the
// way `nailspa --headless` starts (a new GL context, the real start-up, the generated resources, empty
// caches). Exit is never timed.
//
// ColdStartToHome/in_process: launches in this process, again and again (the program and the GL driver
//   are loaded already).
// ColdStartToHome/new_process: starts this program anew each time (exec, dynamic loading, the GL
//   driver's loading and its first context), timed from the spawn until the child has drawn.
// Argument returning: 0 a first launch (a fresh writable folder each time), 1 a returning player's (the
// folder one untimed launch left, reused).
// Counters per start, ms: exec_ms (spawn to main, new process only), context_ms (the GL context),
// startup_ms (the game's start-up, the home scene built), first_frame_ms (the first frame, drawn to
// completion), cpu_ms (this thread, in process only), process_cpu_ms (every thread of the process: in
// process during the start, in a new one from exec to the drawn frame). Each start is checked: the
// home scene is on screen and was drawn.
#include "StartupBench.h"

#include "LaunchedGame.h"

#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

namespace {

constexpr const char* kChildVariable = "NAILSPA_BENCH_COLD_START_CHILD";

double seconds(clockid_t clock = CLOCK_MONOTONIC) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// When each step of a start ended, CLOCK_MONOTONIC seconds.
struct StartTimes {
    double begun = 0.0;
    double context = 0.0;
    double started = 0.0;
    double drawn = 0.0;
    // CPU seconds of every thread of the process (the rasteriser's too) when the frame was drawn.
    double processCpu = 0.0;
    bool home = false;
};

// A start on this thread: context, start-up, first frame drawn to completion. The game is returned so
// that its exit happens after the clock stops.
std::unique_ptr<LaunchedGame> coldStart(StartTimes& times, const std::filesystem::path& writable) {
    times.begun = seconds();
    std::unique_ptr<eng::GLContext> context = eng::HeadlessContext::create(kFrameWidth, kFrameHeight);
    times.context = seconds();
    auto game = std::make_unique<LaunchedGame>(std::move(context), writable);
    times.started = seconds();
    game->finishedFrame();
    times.drawn = seconds();
    times.processCpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const eng::Scene* scene = eng::Stage::getInstance().getScene();
    times.home = game->started() && scene != nullptr && scene->getName() == "HomeScene" &&
                 game->renderer().getDrawCallsLastFrame() > 0;
    return game;
}

// The writable folder of a returning player: what one launch left there. Empty for first launches.
class PlayerFolder {
public:
    explicit PlayerFolder(bool returning) {
        if (!returning) {
            return;
        }
        _path =
            std::filesystem::temp_directory_path() / ("nailspa_bench_player_" + std::to_string(::getpid()));
        LaunchedGame first(nullptr, _path);
        first.frames(kSettleFrames);
    }
    ~PlayerFolder() {
        std::error_code ignored;
        if (!_path.empty()) {
            std::filesystem::remove_all(_path, ignored);
        }
    }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Sums of the steps over the starts, reported per start.
struct StepTotals {
    double exec = 0.0;
    double context = 0.0;
    double startup = 0.0;
    double firstFrame = 0.0;
    double processCpu = 0.0;

    void add(const StartTimes& t) {
        context += t.context - t.begun;
        startup += t.started - t.context;
        firstFrame += t.drawn - t.started;
    }
    void report(benchmark::State& state, bool withExec) const {
        const double perStartMs = 1000.0 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        if (withExec) {
            state.counters["exec_ms"] = exec * perStartMs;
        }
        state.counters["context_ms"] = context * perStartMs;
        state.counters["startup_ms"] = startup * perStartMs;
        state.counters["first_frame_ms"] = firstFrame * perStartMs;
        state.counters["process_cpu_ms"] = processCpu * perStartMs;
    }
};

void InProcess(benchmark::State& state) {
    const PlayerFolder folder(state.range(0) != 0);
    StepTotals totals;
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpu0 = seconds(CLOCK_THREAD_CPUTIME_ID);
        const double processCpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        StartTimes times;
        std::unique_ptr<LaunchedGame> game = coldStart(times, folder.path());
        cpu += seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        state.SetIterationTime(times.drawn - times.begun);
        totals.add(times);
        totals.processCpu += times.processCpu - processCpu0;
        if (!times.home) {
            state.SkipWithError("the first frame did not draw the home screen");
            break;
        }
    }
    totals.report(state, false);
    state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// Runs this program as a cold-start child; false with the reason in `error` when it failed.
bool spawnChild(const std::filesystem::path& writable, double& spawned, StartTimes& times,
                std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.push_back(*e);
    }
    // The variable's value is the writable folder; empty for a fresh one.
    std::string flag = std::string(kChildVariable) + "=" + writable.string();
    env.push_back(flag.data());
    env.push_back(nullptr);
    char name[] = "game_bench";
    char* argv[] = {name, nullptr};
    pid_t pid = 0;
    spawned = seconds();
    const int spawnError = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n = 0; spawnError == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (spawnError != 0) {
        error = "cannot start the child";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error =
            "the child failed with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            addMissingResource("cold start child: a resource was missing (see above)");
        }
        return false;
    }
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf", &times.begun, &times.context, &times.started,
                    &times.drawn, &times.processCpu) != 5) {
        error = "the child printed no times";
        return false;
    }
    times.home = true;
    return true;
}

void NewProcess(benchmark::State& state) {
    const PlayerFolder folder(state.range(0) != 0);
    StepTotals totals;
    for (auto _ : state) {
        double spawned = 0.0;
        StartTimes times;
        std::string error;
        if (!spawnChild(folder.path(), spawned, times, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(times.drawn - spawned);
        totals.exec += times.begun - spawned;
        totals.add(times);
        totals.processCpu += times.processCpu;
    }
    totals.report(state, true);
}

} // namespace

int runColdStartChildIfAsked() {
    const char* writable = std::getenv(kChildVariable);
    if (writable == nullptr) {
        return -1;
    }
    const double begun = seconds();
    watchForMissingResources();
    StartTimes times;
    std::unique_ptr<LaunchedGame> game = coldStart(times, writable);
    std::printf("%.9f %.9f %.9f %.9f %.9f\n", begun, times.context, times.started, times.drawn,
                times.processCpu);
    std::fflush(stdout);
    if (!missingResources().empty()) {
        return 3;
    }
    return times.home ? 0 : 1;
}

} // namespace bench

BENCHMARK(bench::InProcess)
    ->Name("ColdStartToHome/in_process")
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(bench::NewProcess)
    ->Name("ColdStartToHome/new_process")
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
