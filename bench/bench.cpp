#include "bench.h"

#include <fmt/core.h>

#include <atomic>
#include <cstdlib>

#include "content/file_util.h"
#include "engine/scene/frame_loop.h"
#include "host/lua_env_util.h"

namespace corvane {
namespace {

struct Target {
    std::string title;
    std::string measured;
    std::string baseline;
    std::string counter;
    double limit;
};

std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

std::atomic<size_t> allocations;

/// Keeps and shows each benchmark's fastest repetition, which is the one least disturbed.
class TargetReporter : public benchmark::ConsoleReporter {
public:
    TargetReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        const Run* fastest = nullptr;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && (!fastest || Seconds(run) < Seconds(*fastest)))
                fastest = &run;
        }
        if (!fastest) return;
        const auto& name = fastest->run_name;
        if (!fastest->error_occurred)
            results_[name.function_name + (name.args.empty() ? "" : "/" + name.args)] = *fastest;
        ConsoleReporter::ReportRuns({*fastest});
    }

    void Finalize() override {
        fmt::print("\n{:<72}{:>10}{:>10}\n", "Target", "Measured", "At most");
        for (const Target& target : Targets()) {
            const bool isRatio = target.counter.empty();
            if (!results_.contains(target.measured) || (isRatio && !results_.contains(target.baseline)))
                continue;
            Run& run = results_[target.measured];
            const double figure = isRatio ? Seconds(run) / Seconds(results_[target.baseline])
                                          : run.counters.at(target.counter).value;
            fmt::print("{:<72}{:>9.2f}{}{:>9}{}{}\n", target.title, figure, isRatio ? "x" : " ", target.limit,
                       isRatio ? "x" : " ", figure > target.limit ? "  missed" : "");
        }
    }

private:
    static double Seconds(const Run& run) {
        return run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    std::map<std::string, Run> results_;
};

}  // namespace

RatioTarget::RatioTarget(const char* title, const char* measured, const char* baseline, double limit) {
    Targets().push_back({title, measured, baseline, "", limit});
}

ZeroTarget::ZeroTarget(const char* title, const char* measured, const char* counter) {
    Targets().push_back({title, measured, "", counter, 0});
}

size_t AllocationCount() {
    return allocations;
}

BenchGame::BenchGame()
    : game_({.launcherArguments = {"corvane"},
             .package = package.path(),
             .data = data.path(),
             .headless = true}) {
    FileUtil::Init();
    LuaEnvUtil::Init();
}

Value BenchGame::Run(const std::string& code) {
    return LuaEnvUtil::LuaEnv()->RunChunk(code);
}

void BenchGame::Frame() {
    FrameLoop::RunFrame(Game::kHeadlessFrameTime);
}

}  // namespace corvane

[[gnu::noinline]] void* operator new(size_t size) {
    corvane::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size)) return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, size_t) noexcept {
    std::free(block);
}

int main(int argc, char** argv) {
    std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_min_time=0.1",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments(argv, argv + argc);
    for (std::string& flag : defaults) arguments.insert(arguments.begin() + 1, flag.data());
    argc = arguments.size();
    benchmark::Initialize(&argc, arguments.data());
    corvane::TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
