// The few POSIX calls the shared tests make to set up their fixtures,
// given to the Windows build of the tests; the program itself uses none.
#pragma once

#ifdef _WIN32
#include <direct.h>
#include <io.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

inline int setenv(const char* name, const char* value, int) { return _putenv_s(name, value); }
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

inline char* mkdtemp(char* pattern) {
  if (_mktemp_s(pattern, std::strlen(pattern) + 1) != 0) return nullptr;
  return _mkdir(pattern) == 0 ? pattern : nullptr;
}

// Nobody is root: a file without write permission is read-only for all.
inline int geteuid() { return 1; }

// mingw's own truncate takes a 32-bit length.
inline int truncate(const char* path, long long length) {
  std::error_code error;
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(length), error);
  return error ? -1 : 0;
}

inline std::tm* localtime_r(const std::time_t* when, std::tm* out) {
  return localtime_s(out, when) == 0 ? out : nullptr;
}
#endif
