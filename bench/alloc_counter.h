#pragma once
// A counting global operator new for one benchmark program: include this header in exactly one .cpp
// of the program. Bullet allocates through malloc (btAlignedAlloc), so what this counts is the
// allocations of our own code and of the standard library containers it uses.
//
// AllocTrace(true) also prints a short backtrace of every counted allocation to stderr, for finding
// where a per-frame allocation comes from (build with -g for names). StackTally(true) instead counts
// the allocations by call stack in a fixed table, and PrintStackTally prints the most frequent ones,
// each frame named by addr2line.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace bench {
inline std::atomic<uint64_t> g_allocs{0};
inline bool g_trace = false;
inline uint64_t Allocs() { return g_allocs.load(std::memory_order_relaxed); }
inline void AllocTrace(bool on) { g_trace = on; }

struct Stack {
  static constexpr int kDepth = 10;
  void* pcs[kDepth];
  int depth;
  uint64_t count;
};
inline Stack g_stacks[4096];
inline bool g_tally = false;
inline void StackTally(bool on) {
  if (on) std::memset(g_stacks, 0, sizeof g_stacks);
  g_tally = on;
}

inline void TallyStack() {
  g_tally = false;  // backtrace's first call loads a library
  void* f[Stack::kDepth + 2];
  int k = backtrace(f, Stack::kDepth + 2) - 2;  // without this function and CountedAlloc
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < k; ++i) h = (h ^ uint64_t(f[i + 2])) * 1099511628211ull;
  for (size_t probe = 0; probe < std::size(g_stacks); ++probe) {
    Stack& s = g_stacks[(h + probe) % std::size(g_stacks)];
    if (s.count == 0) {
      std::memcpy(s.pcs, f + 2, sizeof(void*) * size_t(k));
      s.depth = k;
    } else if (s.depth != k || std::memcmp(s.pcs, f + 2, sizeof(void*) * size_t(k)) != 0) {
      continue;
    }
    ++s.count;
    break;
  }
  g_tally = true;
}

// The `top` most frequent stacks of the tally, to stderr; call with the tally off.
inline void PrintStackTally(int top) {
  std::vector<const Stack*> order;
  for (const Stack& s : g_stacks)
    if (s.count) order.push_back(&s);
  std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->count > b->count; });
  if (order.size() > size_t(top)) order.resize(size_t(top));
  for (const Stack* s : order) {
    std::fprintf(stderr, "== %llu allocations\n", (unsigned long long)s->count);
    for (int i = 0; i < s->depth; ++i) {
      Dl_info info{};
      if (!dladdr(s->pcs[i], &info) || !info.dli_fname) continue;
      // The return address points after the call: one byte back names the calling line.
      auto offset = (unsigned long)((char*)s->pcs[i] - (char*)info.dli_fbase) - 1;
      char line[512];
      std::snprintf(line, sizeof line, " 0x%lx", offset);
      std::string cmd = "addr2line -Cfip -e '" + std::string(info.dli_fname) + "'" + line;
      if (FILE* p = popen(cmd.c_str(), "r")) {
        while (fgets(line, sizeof line, p)) std::fprintf(stderr, "  %s", line);
        pclose(p);
      }
    }
  }
}

inline void* CountedAlloc(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (g_tally) TallyStack();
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
