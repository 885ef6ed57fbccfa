#pragma once
// A counting global operator new for one benchmark program: include this header in exactly one .cpp
// of the program. Bullet allocates through malloc (btAlignedAlloc), so what this counts is the
// allocations of our own code and of the standard library containers it uses.
//
// AllocTrace(true) also prints a short backtrace of every counted allocation to stderr, for finding
// where a per-frame allocation comes from (build with -g for names).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> g_allocs{0};
inline bool g_trace = false;
inline uint64_t Allocs() { return g_allocs.load(std::memory_order_relaxed); }
inline void AllocTrace(bool on) { g_trace = on; }

inline void* CountedAlloc(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (g_trace) {
    g_trace = false;  // backtrace itself may allocate
    void* frames[12];
    int k = backtrace(frames, 12);
    backtrace_symbols_fd(frames, k, STDERR_FILENO);
    static const char sep[] = "--\n";
    (void)!write(STDERR_FILENO, sep, sizeof sep - 1);
    g_trace = true;
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace bench

void* operator new(std::size_t n) { return bench::CountedAlloc(n); }
void* operator new[](std::size_t n) { return bench::CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return bench::CountedAlloc(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
