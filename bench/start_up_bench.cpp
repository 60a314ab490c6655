#include <stdexcept>

#include "bench.h"

namespace corvane {
namespace {

/// A step runs a whole process, from its start to its exit.
Side Process(std::string name, const std::string& command) {
    return {std::move(name), [command](int64_t steps) {
                for (int64_t i = 0; i < steps; ++i) {
                    if (Shell(command).exitCode != 0) throw std::runtime_error("failed: " + command);
                }
            }};
}

const SpeedTarget kStartUp({
    .title = "A one-line game from start to exit / corvane --version",
    .limit = 1.5,
    .make =
        [] {
            auto package = std::make_shared<TemporaryFolder>(), data = std::make_shared<TemporaryFolder>();
            package->Write("assets/dev/platform/hall/script/main.lua.txt", "Host.Application.Quit(0)");
            // The baseline: the same program, with the same libraries, that only prints its version and ends.
            Side game =
                Process("a one-line game", "exec " + BuiltFile("corvane") + " --headless --package " +
                                               package->path() + " --data " + data->path() + " 2>/dev/null");
            game.run = [run = game.run, package, data](int64_t steps) { run(steps); };
            return std::vector<Side>{
                Process("corvane --version", "exec " + BuiltFile("corvane") + " --version >/dev/null"),
                std::move(game)};
        },
});

}  // namespace
}  // namespace corvane
