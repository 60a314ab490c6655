// The defaults that the sanitizers read in sanitized builds of each program; other builds never call them.

// What the thread sanitizer cannot see through: the locks inside glibc's time zone code (libzip converts
// entry times on workers), the software GL driver's own threads and the Java VM's synchronisation.
extern "C" const char* __tsan_default_suppressions() {
    return "race:tzset_internal\n"
           "called_from_lib:swrast_dri.so\n"
           "race:swrast_dri.so\n"
           "called_from_lib:libjvm.so\n"
           "race:libjvm.so\n";
}

// What the graphics stack keeps for the life of the process: the session bus connection that SDL's video
// opens, and the allocations of the GL driver, which is unloaded before the leak check can name it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libX\n"
           "leak:libxkbcommon.so\n";
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Libraries stay loaded in sanitized builds, so that the sanitizers can still name what the libraries that
// SDL and the GL driver load for themselves do.
extern "C" int dlclose(void*) {
    return 0;
}
#endif

// The leak check's walk of dynamic thread-local storage trips over the entries that the GL driver's modules
// leave behind; thread-local storage is not where the host keeps anything that could leak.
// A program may add its own, as CORVANE_ASAN_OPTIONS.
#ifndef CORVANE_ASAN_OPTIONS
#define CORVANE_ASAN_OPTIONS ""
#endif
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0" CORVANE_ASAN_OPTIONS;
}
