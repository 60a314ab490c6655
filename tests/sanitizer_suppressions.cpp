// What the thread sanitizer cannot see through: the locks inside glibc's time zone code (libzip converts
// entry times on workers) and the Java VM's own synchronisation.
extern "C" const char* __tsan_default_suppressions() {
    return "race:tzset_internal\n"
           "called_from_lib:libjvm.so\n"
           "race:libjvm.so\n";
}
