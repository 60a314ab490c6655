#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvane::os {

uint32_t CurrentProcessId();

/// The process's arguments, the program first, as the program hands them over at its start.
const std::vector<std::string>& CommandLine();
void SetCommandLine(std::vector<std::string> arguments);

/// Calls `onExit` on a worker thread once the process `id` has ended, unless the game ends first. Throws an
/// `Error` when there is no such process.
void WatchProcessExit(int32_t id, std::function<void()> onExit);

/// Ends this process at once with `code`, with no cleaning up.
[[noreturn]] void ExitProcessNow(int code);

}  // namespace corvane::os
