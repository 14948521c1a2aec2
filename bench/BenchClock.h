// FrameClock: what a run of frames cost, per frame, for the benchmarks' counters.
//
// Wall time, this thread's CPU time (the engine's own work on the main thread) and the whole process's
// CPU time (the rasteriser's threads too) from construction to report().
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>

namespace bench {

class FrameClock {
public:
    FrameClock()
        : _wall(now(CLOCK_MONOTONIC))
        , _thread(now(CLOCK_THREAD_CPUTIME_ID))
        , _process(now(CLOCK_PROCESS_CPUTIME_ID)) {}

    void addFrames(int frames) { _frames += frames; }

    // Sets frame_ms, cpu_ms and process_cpu_ms (per frame) and frames per second as items per second.
    void report(benchmark::State& state) const {
        if (_frames == 0) {
            return;
        }
        const double perFrameMs = 1000.0 / static_cast<double>(_frames);
        state.counters["frame_ms"] = (now(CLOCK_MONOTONIC) - _wall) * perFrameMs;
        state.counters["cpu_ms"] = (now(CLOCK_THREAD_CPUTIME_ID) - _thread) * perFrameMs;
        state.counters["process_cpu_ms"] = (now(CLOCK_PROCESS_CPUTIME_ID) - _process) * perFrameMs;
        state.SetItemsProcessed(_frames);
    }

private:
    static double now(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    double _wall;
    double _thread;
    double _process;
    int64_t _frames = 0;
};

} // namespace bench
