/*
 * Measures code against limits and prints the outcome. Constructors of namespace-scope objects
 * fill two registries before main starts; main then takes its own flags, runs the Google
 * benchmarks, runs each speed target whose title matches, and prints a closing table. The two
 * kinds of run append to separate result lists, and the table reads both. Results point into the
 * registries, so no target may be registered once running has begun. The replaced global operator
 * new feeds the allocation count that benchmarks read before and after their work.
 */
#include "bench.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "content/file_util.h"
#include "engine/scene/frame_loop.h"
#include "host/lua_env_util.h"

namespace corvane {
namespace {

// `measured` must equal the key that CounterReporter builds, such as "FishFrame/2000", and
// `counter` a name in that run's counters; otherwise the target gets no row.
struct ZeroSpec {
    std::string title;
    std::string measured;
    std::string counter;
};

// A static inside the function is built on first use, so a registering constructor in another
// source file finds it ready whatever order the files are initialized in.
std::vector<SpeedTargetSpec>& SpeedTargets() {
    static std::vector<SpeedTargetSpec> targets;
    return targets;
}

std::vector<ZeroSpec>& ZeroTargets() {
    static std::vector<ZeroSpec> targets;
    return targets;
}

// Constant-initialized, so allocations made by static constructors can already count here.
std::atomic<size_t> allocations;

struct BenchOptions {
    std::string targets;
    bool onlyTargets = false;
    // With 21 rounds the quantiles fall on whole indexes, 2, 10 and 18, so each one shown is a
    // measured value and not a blend of two.
    int rounds = 21;
    double batchSeconds = 0.005;
};

// Reads the first number, the one-minute average. Where the file cannot be opened the extraction
// leaves -1 in place.
double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

/// The q-th quantile of sorted values, between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return NAN;
    // For four values and q = 0.5, `at` is 1.5, so the result lies halfway between the values at
    // indexes 1 and 2.
    const double at = q * double(sorted.size() - 1);
    const size_t below = size_t(at);
    // The clamp keeps q = 1, or a single value, from reading past the end.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - double(below));
}

/// A time in the unit that suits it.
std::string Duration(double seconds) {
    // Each unit starts at a tenth of itself or less: 0.1 s prints as 0.100 s, but 0.05 s as 50.000
    // ms.
    if (seconds >= 0.1) return fmt::format("{:.3f} s", seconds);
    if (seconds >= 1e-4) return fmt::format("{:.3f} ms", seconds * 1e3);
    if (seconds >= 1e-7) return fmt::format("{:.3f} us", seconds * 1e6);
    return fmt::format("{:.2f} ns", seconds * 1e9);
}

struct Spread {
    double median = NAN, p10 = NAN, p90 = NAN;

    // Takes a copy to sort, so the caller's values keep their round order. No values give three
    // NANs.
    static Spread Of(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return {Quantile(values, 0.5), Quantile(values, 0.1), Quantile(values, 0.9)};
    }
};

/// The changes of one side's counts over its batches.
class CountLog {
public:
    // Pairs the counts by position and not by name, so a side must report the same counts in the
    // same order every time.
    void Add(const Counts& before, const Counts& after) {
        Counts change;
        for (size_t i = 0; i < after.size() && i < before.size(); ++i)
            change.emplace_back(after[i].first, after[i].second - before[i].second);
        batches_.push_back(std::move(change));
    }

    bool empty() const { return batches_.empty(); }

    static std::string Text(const Counts& counts) {
        std::string text;
        for (const auto& [name, value] : counts)
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", name, value);
        return text;
    }

    /// The most frequent change, and the batches that differ from it.
    std::pair<Counts, std::vector<size_t>> Usual() const {
        // Whole sets of changes are the keys, compared exactly: 19 batches of "traces 0, aborts 0"
        // outvote two with other numbers, whose indexes are returned. In a tie the set that sorts
        // first wins. There must be at least one batch, or max_element has nothing to point at.
        std::map<Counts, int> seen;
        for (const Counts& counts : batches_) ++seen[counts];
        const Counts usual = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) {
                                 return a.second < b.second;
                             })->first;
        std::vector<size_t> odd;
        for (size_t i = 0; i < batches_.size(); ++i) {
            if (batches_[i] != usual) odd.push_back(i);
        }
        return {usual, odd};
    }

    const Counts& at(size_t batch) const { return batches_[batch]; }

private:
    std::vector<Counts> batches_;
};

struct SpeedResult {
    // Points into SpeedTargets(), so the table can read title and limit from it later.
    const SpeedTargetSpec* spec;
    Spread figure;
    std::vector<Spread> beside;
    double load;
    bool unsteady;
};

struct ZeroResult {
    const ZeroSpec* spec;
    double figure;
};

std::vector<SpeedResult> speedResults;
std::vector<ZeroResult> zeroResults;

double SecondsOf(Side& side, int64_t steps, CountLog* log) {
    Counts before;
    // Counters are read outside the two clock readings, so their cost stays out of the time. A
    // null log skips them altogether.
    if (log && side.counts) before = side.counts();
    const auto start = std::chrono::steady_clock::now();
    side.run(steps);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (log && side.counts) log->Add(before, side.counts());
    return took.count();
}

/// The steps that take at least a batch's least time; finding them also warms the side.
int64_t Calibrate(Side& side, double batchSeconds) {
    int64_t steps = 1;
    for (;;) {
        const double seconds = SecondsOf(side, steps, nullptr);
        if (seconds >= batchSeconds) return steps;
        // Aims a quarter past the goal so that the next try is likely to be enough: for 5 ms, one
        // step of 1 ms gives a factor of 6.25 and then 6 steps. A reading of zero gives no rate,
        // so it grows tenfold.
        const double grow = seconds > 0 ? batchSeconds * 1.25 / seconds : 10;
        // At least doubling guarantees progress, and the cap of 100 keeps one tiny first reading
        // from causing a huge leap.
        steps = std::max(steps * 2, int64_t(double(steps) * std::min(grow, 100.0)));
    }
}

void RunSpeedTarget(const SpeedTargetSpec& spec, const BenchOptions& options) {
    fmt::print("{}\n", spec.title);
    std::fflush(stdout);
    // A non-empty `rebuild` decides the mode, and `make` is then not called.
    const bool rebuilt = !spec.rebuild.empty();
    std::vector<std::optional<Side>> sides;
    std::vector<int64_t> steps;
    if (rebuilt) {
        for (const auto& make : spec.rebuild) {
            Side side = make();
            steps.push_back(Calibrate(side, options.batchSeconds));
            sides.emplace_back();  // Each build is gone before the next is made.
        }
    } else {
        for (Side& side : spec.make()) sides.emplace_back(std::move(side));
        for (auto& side : sides) steps.push_back(Calibrate(*side, options.batchSeconds));
    }
    const size_t count = sides.size();
    std::vector<std::string> names(count);
    // Rebuilt sides do not exist at this point; their names are filled in when the rounds make
    // them.
    for (size_t s = 0; s < count; ++s) names[s] = sides[s] ? sides[s]->name : "";

    std::vector<CountLog> logs(count);
    std::vector<std::vector<double>> perStep(count);
    // Warm rounds until the code settles: long enough for the JIT compiler to have compiled the exits that
    // every batch takes, within a quarter of a second unless two rounds take longer.
    const auto start = std::chrono::steady_clock::now();
    // -1 means still warming. Rebuilt sides start at 0 because each new build gets its own warm
    // batch below.
    int warmRounds = rebuilt ? 0 : -1;
    for (int round = 0; warmRounds < 0 || round < warmRounds + options.rounds; ++round) {
        // Checked as a round starts, and the round that ends the warming is itself timed: if that
        // is round 5, rounds 5 to 25 are the 21 timed ones.
        if (warmRounds < 0 && round >= 2 &&
            (round >= 16 || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(250)))
            warmRounds = round;
        const bool timed = warmRounds >= 0 && round >= warmRounds;
        for (size_t s = 0; s < count; ++s) {
            if (rebuilt) {
                if (!timed) continue;
                // Drops the side made just before, which for side 0 is the last one of the
                // previous round, before the maker runs; two games must not exist together.
                sides[(s + count - 1) % count].reset();
                sides[s].emplace(spec.rebuild[s]());
                names[s] = sides[s]->name;
                SecondsOf(*sides[s], steps[s], nullptr);
            }
            const double seconds = SecondsOf(*sides[s], steps[s], timed ? &logs[s] : nullptr);
            if (timed) perStep[s].push_back(seconds / double(steps[s]));
        }
    }
    // Frees the games before the next target makes its own. What follows needs only the recorded
    // times, names and logs.
    sides.clear();

    std::vector<double> figures;
    std::vector<std::vector<double>> besides(spec.beside.size());
    for (int round = 0; round < options.rounds; ++round) {
        std::vector<double> times(count);
        for (size_t s = 0; s < count; ++s) times[s] = perStep[s][round];
        // The figure is taken within each round and the median afterwards. If load doubles both
        // sides, from 10 and 15 ns to 20 and 30 ns, both rounds still give 1.5.
        figures.push_back(spec.figure(times));
        for (size_t b = 0; b < spec.beside.size(); ++b) besides[b].push_back(spec.beside[b].second(times));
    }

    SpeedResult result{&spec, Spread::Of(figures), {}, LoadAverage(), false};
    for (size_t s = 0; s < count; ++s) {
        const Spread time = Spread::Of(perStep[s]);
        fmt::print("  {:<40} {:>12} a step  ({} to {}), {} steps a batch\n", names[s], Duration(time.median),
                   Duration(time.p10), Duration(time.p90), steps[s]);
        // A side without `counts` logs nothing, and Usual() needs at least one batch.
        if (logs[s].empty()) continue;
        const auto [usual, odd] = logs[s].Usual();
        fmt::print("  {:<40} {} in each batch", "", CountLog::Text(usual));
        if (!odd.empty()) {
            result.unsteady = true;
            fmt::print(", but");
            // Batches are numbered from 1 and count timed rounds only.
            for (size_t batch : odd)
                fmt::print(" batch {}: {};", batch + 1, CountLog::Text(logs[s].at(batch)));
            fmt::print(" unsteady");
        }
        fmt::print("\n");
    }
    for (size_t b = 0; b < spec.beside.size(); ++b) {
        result.beside.push_back(Spread::Of(besides[b]));
        fmt::print("  {:<40} {:>12.3f}  ({:.3f} to {:.3f})\n", spec.beside[b].first, result.beside[b].median,
                   result.beside[b].p10, result.beside[b].p90);
    }
    fmt::print("  {:<40} {:>12.2f}x ({:.2f}x to {:.2f}x) over {} rounds, load {:.2f}\n\n", "figure",
               result.figure.median, result.figure.p10, result.figure.p90, options.rounds, result.load);
    std::fflush(stdout);
    speedResults.push_back(std::move(result));
}

/// Keeps each Google benchmark's counters for the zero targets.
class CounterReporter : public benchmark::ConsoleReporter {
public:
    CounterReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Leaves out aggregates such as the mean over repetitions, which would add rows for
            // the same benchmark, and runs that failed.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto& name = run.run_name;
            // Built from function and arguments alone, because the full name also carries settings
            // such as iterations and real time; UnzipEntry would not match with those.
            const std::string key = name.function_name + (name.args.empty() ? "" : "/" + name.args);
            for (const ZeroSpec& target : ZeroTargets()) {
                if (target.measured == key && run.counters.contains(target.counter))
                    zeroResults.push_back({&target, run.counters.at(target.counter).value});
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintTable() {
    fmt::print("\n{:<66}{:>9}{:>9}{:>9}{:>9}{:>7}\n", "Target", "Median", "P10", "P90", "At most", "Load");
    for (const SpeedResult& result : speedResults) {
        const SpeedTargetSpec& spec = *result.spec;
        // The unrounded median is compared, so 2.004 against a limit of 2 prints as 2.00x and
        // still counts as missed. Equal to the limit passes.
        fmt::print("{:<66}{:>8.2f}x{:>8.2f}x{:>8.2f}x{:>8}x{:>7.2f}{}{}\n", spec.title, result.figure.median,
                   result.figure.p10, result.figure.p90, spec.limit, result.load,
                   result.figure.median > spec.limit ? "  missed" : "", result.unsteady ? "  unsteady" : "");
        for (size_t b = 0; b < spec.beside.size(); ++b)
            fmt::print("  {:<64}{:>9.3f}{:>9.3f}{:>9.3f}\n", spec.beside[b].first, result.beside[b].median,
                       result.beside[b].p10, result.beside[b].p90);
    }
    if (zeroResults.empty()) return;
    fmt::print("\n{:<66}{:>9}{:>9}\n", "Counter target", "Measured", "At most");
    for (const ZeroResult& result : zeroResults) {
        fmt::print("{:<66}{:>9.2f}{:>9}{}\n", result.spec->title, result.figure, 0,
                   result.figure > 0 ? "  missed" : "");
    }
}

// Removes the flags it understands from the list, leaving the program name and the rest for Google
// benchmark to parse.
BenchOptions TakeOptions(std::vector<char*>& arguments) {
    BenchOptions options;
    bool filtered = false;
    std::erase_if(arguments, [&](char* argument) {
        const std::string_view text = argument;
        const auto value = [&](std::string_view flag) -> std::optional<std::string> {
            if (!text.starts_with(flag)) return std::nullopt;
            return std::string(text.substr(flag.size()));
        };
        if (text.starts_with("--benchmark_filter")) filtered = true;
        if (auto targets = value("--targets=")) {
            options.targets = *targets;
            options.onlyTargets = true;
        } else if (auto rounds = value("--rounds=")) {
            // Text that is not a number becomes 0 and is raised to 1, so there is always a round
            // to take quantiles of.
            options.rounds = std::max(1, std::atoi(rounds->c_str()));
        } else if (auto batch = value("--batch_ms=")) {
            // Milliseconds in, seconds stored, with a floor of 0.1 ms: 2 becomes 0.002.
            options.batchSeconds = std::max(0.1, std::atof(batch->c_str())) / 1000;
        } else {
            return false;
        }
        return true;
    });
    // Settled after all arguments are seen, so the order of the two flags does not matter.
    if (filtered) options.onlyTargets = false;
    return options;
}

}  // namespace

double SecondOverFirst(const std::vector<double>& secondsPerStep) {
    return secondsPerStep[1] / secondsPerStep[0];
}

SpeedTarget::SpeedTarget(SpeedTargetSpec spec) {
    SpeedTargets().push_back(std::move(spec));
}

ZeroTarget::ZeroTarget(const char* title, const char* measured, const char* counter) {
    ZeroTargets().push_back({title, measured, counter});
}

size_t AllocationCount() {
    return allocations;
}

// The folders are declared before `game_`, so they exist when their paths are passed to it and are
// removed only after it is destroyed. Keep that order of members.
BenchGame::BenchGame()
    : game_({.launcherArguments = {"corvane"},
             .package = package.path(),
             .data = data.path(),
             .headless = true}) {
    FileUtil::Init();
    LuaEnvUtil::Init();
}

// Goes through the process-wide Lua environment and not through a member, one reason why games
// cannot overlap.
Value BenchGame::Run(const std::string& code) {
    return LuaEnvUtil::LuaEnv()->RunChunk(code);
}

void BenchGame::Frame() {
    FrameLoop::RunFrame(Game::kHeadlessFrameTime);
}

// `build` and the warm frames run before this returns, so the reference to `build` is not kept.
// The game is shared because std::function needs a callable it can copy; it dies with the last
// copy of `run`.
Side GameSide(std::string name, const std::function<void(BenchGame&)>& build, int warmFrames) {
    auto game = std::make_shared<BenchGame>();
    build(*game);
    for (int i = 0; i < warmFrames; ++i) game->Frame();
    return {std::move(name), [game](int64_t steps) {
                for (int64_t i = 0; i < steps; ++i) game->Frame();
            }};
}

}  // namespace corvane

[[gnu::noinline]] void* operator new(size_t size) {
    // Relaxed order is enough, as the count guards no other data. The default array form calls
    // this operator, so arrays are counted too.
    corvane::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size)) return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

// Must be replaced along with the others, since blocks come from malloc; free needs only the
// pointer.
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

int main(int argc, char** argv) {
    using namespace corvane;
    std::vector<char*> arguments(argv, argv + argc);
    const BenchOptions options = TakeOptions(arguments);
    std::string defaults[] = {"--benchmark_repetitions=1", "--benchmark_min_time=0.1"};
    // Placed right after the program name and so ahead of the user's flags, which win because a
    // later flag overrides an earlier one. The strings must outlive the list, which holds pointers
    // into them.
    for (std::string& flag : defaults) arguments.insert(arguments.begin() + 1, flag.data());
    argc = int(arguments.size());
    benchmark::Initialize(&argc, arguments.data());

    fmt::print("{} processors, load {:.2f} at the start\n\n", std::thread::hardware_concurrency(),
               LoadAverage());
    if (!options.onlyTargets) {
        CounterReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        fmt::print("\n");
    }
    for (const SpeedTargetSpec& spec : SpeedTargets()) {
        // Without --targets the text is empty and is found in every title, so all targets run.
        if (std::string_view(spec.title).find(options.targets) == std::string_view::npos) continue;
        // A side that throws ends only its own target. Its result is stored last in
        // RunSpeedTarget, so a failed target has no row in the table.
        try {
            RunSpeedTarget(spec, options);
        } catch (const std::exception& failure) {
            fmt::print("  failed: {}\n\n", failure.what());
        }
    }
    PrintTable();
}
