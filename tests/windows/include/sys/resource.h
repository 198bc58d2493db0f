// Windows has no per-process file size limit: the shared tests compile with
// these, and the one case that needs the limit is left out of their run.
#pragma once

using rlim_t = unsigned long long;
struct rlimit {
  rlim_t rlim_cur;
  rlim_t rlim_max;
};
constexpr int RLIMIT_FSIZE = 1;
constexpr int SIGXFSZ = 25;

inline int getrlimit(int, rlimit* limit) {
  limit->rlim_cur = limit->rlim_max = ~0ULL;
  return 0;
}
inline int setrlimit(int, const rlimit*) { return -1; }
