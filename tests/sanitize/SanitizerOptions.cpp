// Linked into every program of the sanitizer build: reports go to files that
// scripts/sanitize.sh looks at, since the end-to-end runs have the terminal
// as their standard error and start the program with a cleared environment.
#ifndef GRAVELANTERN_SYMBOLIZER
#define GRAVELANTERN_SYMBOLIZER ""
#endif

#define SHARED_OPTIONS \
  "log_path=" GRAVELANTERN_SANITIZER_LOG ":external_symbolizer_path=" GRAVELANTERN_SYMBOLIZER

extern "C" const char* __asan_default_options() {
  return SHARED_OPTIONS ":detect_leaks=1:strict_string_checks=1:print_suppressions=0";
}

extern "C" const char* __ubsan_default_options() {
  return SHARED_OPTIONS ":print_stacktrace=1:halt_on_error=1";
}

// The C library's newlocale keeps the search list it builds from LOCPATH
// (a test makes its 8-bit locale there): none of the program's memory.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }
