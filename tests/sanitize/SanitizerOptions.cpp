// Linked into every program of the sanitizer build: reports go to files that
// scripts/sanitize.sh looks at, since the end-to-end runs have the terminal
// as their standard error and start the program with a cleared environment.
extern "C" const char* __asan_default_options() {
  return "log_path=" GRAVELANTERN_SANITIZER_LOG ":detect_leaks=1:strict_string_checks=1";
}

extern "C" const char* __ubsan_default_options() {
  return "log_path=" GRAVELANTERN_SANITIZER_LOG ":print_stacktrace=1:halt_on_error=1";
}
