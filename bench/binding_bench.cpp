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

void DeclareMover() {
    [[maybe_unused]] static const auto declared = DeclareTypes()
                                                      .Class<Mover>("Mover")
                                                      .Constructor<>()
                                                      .Method<&Mover::MoveTo>("MoveTo")
                                                      .Field<&Mover::speed>("speed");
}

/// A loop over a Lua statement that the JIT compiler is free to compile, made in `game`. It returns the
/// bytes that the Lua heap grew by.
LuaFunctionRef Loop(BenchGame& game, const std::string& statement) {
    return LuaFunctionRef(game.Run(R"(
        local mover, difftime = Host.Mover(), os.difftime
        return function(count)
            local before, sum = collectgarbage("count"), 0
            for i = 1, count do )" +
                                   statement +
                                   R"( end
            return (collectgarbage("count") - before) * 1024
        end)"));
}

/// The compiler's traces and aborts so far, in the game's environment.
LuaFunctionRef TraceCounter(BenchGame& game) {
    return LuaFunctionRef(game.Run(R"(
        local traces, aborts = 0, 0
        jit.attach(function(what)
            if what == "stop" then traces = traces + 1 elseif what == "abort" then aborts = aborts + 1 end
        end, "trace")
        return function() return traces, aborts end)"));
}

/// The baseline statement and a bound one, each a step of its side, in one game.
std::vector<Side> BindingPair(const std::string& bound) {
    DeclareMover();
    auto game = std::make_shared<BenchGame>();
    const LuaFunctionRef traces = TraceCounter(*game);
    const auto side = [&](std::string name, const std::string& statement) {
        const LuaFunctionRef loop = Loop(*game, statement);
        return Side{std::move(name), [game, loop](int64_t steps) { loop.Call(double(steps)); },
                    [game, traces] {
                        Value counts[2];
                        traces.Invoke({}, counts);
                        return Counts{{"traces", counts[0].AsNumber()}, {"aborts", counts[1].AsNumber()}};
                    }};
    };
    return {side("os.difftime", "sum = sum + difftime(i, 1)"), side(bound, bound)};
}

const SpeedTarget kMethod({
    .title = "Bound method with three numbers / os.difftime",
    .limit = 2,
    .make = [] { return BindingPair("mover:MoveTo(i, 2, 3)"); },
});
const SpeedTarget kRead({
    .title = "Reading a number field / os.difftime",
    .limit = 2,
    .make = [] { return BindingPair("sum = sum + mover.speed"); },
});
const SpeedTarget kWrite({
    .title = "Writing a number field / os.difftime",
    .limit = 2,
    .make = [] { return BindingPair("mover.speed = i"); },
});

/// Allocations of a bound statement: whole allocations and Lua bytes for each call.
void Allocations(benchmark::State& state, const std::string& statement) {
    constexpr int kBatch = 100'000;
    DeclareMover();
    BenchGame game;
    const LuaFunctionRef loop = Loop(game, statement);
    for (int i = 0; i < 20; ++i) loop.Call(kBatch / 10);

    const size_t before = AllocationCount();
    double luaBytes = 0;
    while (state.KeepRunningBatch(kBatch)) luaBytes += std::abs(loop.CallReturning(kBatch).AsNumber());
    // The compiler's own few vanish in the division.
    state.counters["allocated"] =
        (AllocationCount() - before + static_cast<size_t>(luaBytes)) / state.iterations();
}

BENCHMARK_CAPTURE(Allocations, method, "mover:MoveTo(i, 2, 3)");
BENCHMARK_CAPTURE(Allocations, read, "sum = sum + mover.speed");
BENCHMARK_CAPTURE(Allocations, write, "mover.speed = i");

const ZeroTarget kAllocations[] = {
    {"Allocations of a bound method call", "Allocations/method", "allocated"},
    {"Allocations of a field read", "Allocations/read", "allocated"},
    {"Allocations of a field write", "Allocations/write", "allocated"},
};

}  // namespace
}  // namespace corvane
