#pragma once

// Every speed target is a ratio of two benchmarks of the same run. After the timings comes a table of them.

#include <benchmark/benchmark.h>

#include "app/game.h"
#include "script/value.h"
#include "support/system.h"

namespace corvane {

/// At namespace scope, declares that one benchmark may take at most `limit` times as long as another.
struct RatioTarget {
    RatioTarget(const char* title, const char* measured, const char* baseline, double limit);
};

/// At namespace scope, declares that a counter of a benchmark must be 0.
struct ZeroTarget {
    ZeroTarget(const char* title, const char* measured, const char* counter);
};

/// How often `operator new` has been called.
size_t AllocationCount();

/// A headless game with an empty package and a Lua environment.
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

}  // namespace corvane
