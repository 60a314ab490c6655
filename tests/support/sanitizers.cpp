// Settings for the sanitizers of the test program.

// The GL driver unloads its modules when the display closes, so what it keeps for the life of the process
// would be reported as leaks from unknown code. Keeping the modules loaded lets the report name them, and
// the suppressions below leave out what belongs to the driver.
extern "C" int dlclose(void*) {
    return 0;
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n"
           "leak:libLLVM\n"
           // The window system's session bus connection, which SDL opens and never closes.
           "leak:libdbus-1\n";
}

#include <cstdlib>

namespace {

// The software GL driver draws on the calling thread and keeps no shader cache on disk: threads of its own,
// still at work at exit, can upset the leak check. The tests' pictures are small anyway.
[[maybe_unused]] const bool kDriverOnOneThread =
    setenv("LP_NUM_THREADS", "0", 0) == 0 && setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

}  // namespace
