#pragma once

// A fuzz target is a function of outside bytes that must neither crash nor leak, whatever they are. Each runs
// under libFuzzer in its own program (`make fuzz`), and the inputs kept under fuzz/cases/<target>/ run again
// in the tests.

#include <map>
#include <string>
#include <string_view>

namespace corvane::fuzz {

using Target = void (*)(std::string_view data);

std::map<std::string, Target>& Targets();

struct Registration {
    Registration(const char* name, Target target) { Targets()[name] = target; }
};

/// Makes the headless game that targets run in, once; a test's own game serves when there is one.
void EnsureGame();

}  // namespace corvane::fuzz

/// Defines a target; its body sees the input as `data`. Errors that it throws count as handled input.
#define CORVANE_FUZZ_TARGET(name)                                                        \
    static void Fuzz_##name(std::string_view data);                                      \
    static const ::corvane::fuzz::Registration kRegistration_##name(#name, Fuzz_##name); \
    static void Fuzz_##name(std::string_view data)
