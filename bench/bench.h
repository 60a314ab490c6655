#pragma once

// Every speed target compares sides of the same run. Their batches are interleaved, a batch of each side in
// turn, round after round, so that whatever else the machine does falls on all of them alike; the figure
// is the median over the rounds, shown with its 10th and 90th percentiles. Targets on a counter (zero
// allocations, zero GL objects) are Google benchmarks. After the timings comes a table of both.
//
// corvane_bench [--targets=TEXT] [--rounds=N] [--batch_ms=MS] [Google benchmark flags]
// --targets runs only the speed targets whose title holds TEXT, and then no counter targets unless
// --benchmark_filter is given too.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game.h"
#include "script/value.h"
#include "support/system.h"

namespace corvane {

/// Named counters read before and after each timed batch, such as the JIT's traces and aborts.
using Counts = std::vector<std::pair<std::string, double>>;

/// One side of a speed target. `run(steps)` does `steps` steps of its work and nothing else; what it
/// needs is made before. The harness picks a number of steps that takes at least a batch's least time.
struct Side {
    std::string name;
    std::function<void(int64_t steps)> run;
    /// When set, the change of each count across every timed batch is shown, and batches whose change
    /// differs from the others' are flagged: the code they timed was not the same.
    std::function<Counts()> counts;
};

/// The figure of one round, from the seconds per step of each side in that round, in the order given.
using Figure = std::function<double(const std::vector<double>& secondsPerStep)>;

/// The second side's time per step over the first's.
double SecondOverFirst(const std::vector<double>& secondsPerStep);

struct SpeedTargetSpec {
    const char* title;
    double limit;
    /// Sides that share one process: all made once, baseline first, then warmed and timed by turns.
    std::function<std::vector<Side>()> make;
    /// Sides that cannot share a scene: one maker each, called afresh before every batch of its side, so
    /// that each batch runs in a new build after warm steps. The side made last is gone before the next.
    std::vector<std::function<Side()>> rebuild;
    Figure figure = SecondOverFirst;
    /// Further medians shown beside the figure, without a limit.
    std::vector<std::pair<std::string, Figure>> beside;
};

/// At namespace scope, declares that the median figure of a speed target must be at most its limit.
struct SpeedTarget {
    explicit SpeedTarget(SpeedTargetSpec spec);
};

/// At namespace scope, declares that a counter of a Google benchmark must be 0.
struct ZeroTarget {
    ZeroTarget(const char* title, const char* measured, const char* counter);
};

/// How often `operator new` has been called.
size_t AllocationCount();

/// A headless game with an empty package and a Lua environment. One at a time.
class BenchGame {
public:
    BenchGame();

    Value Run(const std::string& code);
    void Frame();

    TemporaryFolder package;
    TemporaryFolder data;

private:
    Game game_;
};

/// A side whose work is frames of a game that `build` fills; the game lives as long as the side.
Side GameSide(std::string name, const std::function<void(BenchGame&)>& build, int warmFrames = 3);

}  // namespace corvane
