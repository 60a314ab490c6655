#include "base/math.h"
#include "bench.h"
#include "script/api.h"
#include "script/lua_refs.h"

namespace corvane {
namespace {

struct Mover : Object {
    void MoveTo(float x, float y, float z) { position = {x, y, z}; }

    Vector3 position{};
    float speed = 1;
};

/// Times a Lua statement, in a loop that the JIT compiler is free to compile.
void Binding(benchmark::State& state, const std::string& statement) {
    constexpr int kBatch = 100'000;
    [[maybe_unused]] static const auto declared = DeclareTypes()
                                                      .Class<Mover>("Mover")
                                                      .Constructor<>()
                                                      .Method<&Mover::MoveTo>("MoveTo")
                                                      .Field<&Mover::speed>("speed");
    BenchGame game;
    const LuaFunctionRef loop(game.Run(R"(
        local mover, difftime = Host.Mover(), os.difftime
        return function(count)
            local before, sum = collectgarbage("count"), 0
            for i = 1, count do )" + statement +
                                       R"( end
            return (collectgarbage("count") - before) * 1024
        end)"));
    for (int i = 0; i < 20; ++i) loop.Call(kBatch / 10);

    const size_t before = AllocationCount();
    double luaBytes = 0;
    while (state.KeepRunningBatch(kBatch)) luaBytes += std::abs(loop.CallReturning(kBatch).AsNumber());
    // Whole allocations and bytes for each call; the compiler's own few vanish in the division.
    state.counters["allocated"] =
        (AllocationCount() - before + static_cast<size_t>(luaBytes)) / state.iterations();
}

BENCHMARK_CAPTURE(Binding, plain, "sum = sum + difftime(i, 1)");
BENCHMARK_CAPTURE(Binding, method, "mover:MoveTo(i, 2, 3)");
BENCHMARK_CAPTURE(Binding, read, "sum = sum + mover.speed");
BENCHMARK_CAPTURE(Binding, write, "mover.speed = i");

const RatioTarget kRatios[] = {
    {"Bound method with three numbers / os.difftime", "Binding/method", "Binding/plain", 2},
    {"Reading a number field / os.difftime", "Binding/read", "Binding/plain", 2},
    {"Writing a number field / os.difftime", "Binding/write", "Binding/plain", 2},
};
const ZeroTarget kAllocations[] = {
    {"Allocations of a bound method call", "Binding/method", "allocated"},
    {"Allocations of a field read", "Binding/read", "allocated"},
    {"Allocations of a field write", "Binding/write", "allocated"},
};

}  // namespace
}  // namespace corvane
