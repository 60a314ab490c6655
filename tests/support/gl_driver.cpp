// How the test program runs the software GL driver.

#include <cstdlib>

namespace {

// On the calling thread, and without a shader cache on disk: threads of the driver's own, still at work at
// exit, can upset the leak check of the address-checked tests. The tests' pictures are small anyway.
[[maybe_unused]] const bool kDriverOnOneThread =
    setenv("LP_NUM_THREADS", "0", 0) == 0 && setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0;

}  // namespace
