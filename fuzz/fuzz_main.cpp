// The entry of one libFuzzer program; CORVANE_FUZZ_NAME picks its target.

#include <cstdint>

#include "base/error.h"
#include "fuzz_target.h"
#include "script/script_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const corvane::fuzz::Target target = corvane::fuzz::Targets().at(CORVANE_FUZZ_NAME);
    corvane::fuzz::EnsureGame();
    try {
        target({reinterpret_cast<const char*>(bytes), size});
    } catch (const corvane::Error&) {
        // Refusing bad input is what a target should do.
    }
    // Frames do this in a game: handles dropped since are let go, so memory stays flat over a long run.
    if (corvane::ScriptEnv* env = corvane::ScriptEnv::Current()) env->Tick();
    return 0;
}

// fontconfig keeps its caches of installed fonts where the leak check cannot follow them; a single run of
// any input shows nothing lost at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
