#include "bench.h"

namespace corvane {
namespace {

/// A whole process, from its start to its exit.
void RunProcess(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (Shell(command).exitCode != 0) state.SkipWithError(("failed: " + command).c_str());
    }
}

/// The baseline: the same program, with the same libraries, that only prints its version and ends.
void EmptyProgram(benchmark::State& state) {
    RunProcess(state, "exec " + BuiltFile("corvane") + " --version >/dev/null");
}

void OneLineGame(benchmark::State& state) {
    const TemporaryFolder package, data;
    package.Write("assets/dev/platform/hall/script/main.lua.txt", "Host.Application.Quit(0)");
    RunProcess(state, "exec " + BuiltFile("corvane") + " --headless --package " + package.path() +
                          " --data " + data.path() + " 2>/dev/null");
}

BENCHMARK(EmptyProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(OneLineGame)->Unit(benchmark::kMillisecond);

const RatioTarget kStartUp("A one-line game from start to exit", "OneLineGame", "EmptyProgram", 1.5);

}  // namespace
}  // namespace corvane
