// The leaks of the system libraries below the targets (the font cache, Qt's process-wide
// objects), which no target can free, left out of LeakSanitizer's report: the same list the
// tests use (tests/lsan.supp), built into each target so that its command runs as it is
// written. Leaks of our own code are still reported.
extern "C" const char* __lsan_default_suppressions() { return VORLAN_LSAN_SUPRESIONES; }

// The suppressions are not listed at the end of a clean run.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
