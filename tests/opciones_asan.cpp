// The address sanitizer's defaults for the test programs (ASAN_OPTIONS still overrides them).
// Freed memory is held back 32 MB deep instead of 256 MB: a use after free is still caught
// within the last 32 MB freed, and a test that opens many databases does not page in a fresh
// quarter gigabyte over and over (each prepared statement's parser is a fresh block otherwise).
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
