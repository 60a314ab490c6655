/*
 * Keeps the table of targets by name, and makes the one headless game they run in.
 */
#include "fuzz_target.h"

#include <unistd.h>

#include <memory>

#include "app/game.h"
#include "base/log.h"
#include "content/file_util.h"
#include "host/lua_env_util.h"

namespace corvane::fuzz {

// The table is built on first use, so Registration objects in other files can fill it during
// static initialization, in whatever order they run.
std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}

void EnsureGame() {
    if (ScriptEnv::Current()) return;
    static std::unique_ptr<Game> game;
    static char folder[] = "/tmp/corvane-fuzz-XXXXXX";
    // mkdtemp writes the final name into folder itself, which therefore has to be a writable
    // array.
    if (!mkdtemp(folder)) throw Error("cannot make a folder for the fuzzed game");
    Log::Redirect([](std::string_view) {});
    game = std::make_unique<Game>(Options{.launcherArguments = {"corvane"},
                                          .package = folder,
                                          .data = std::string(folder) + "/data",
                                          .headless = true});
    FileUtil::Init();
    LuaEnvUtil::Init();
}

}  // namespace corvane::fuzz
