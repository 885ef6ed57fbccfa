#pragma once
// A test that needs something outside the project (a program, a display) skips when it is missing on a
// developer's machine, but fails under CI (CI set, as CI services do and .ci/run does), naming what is
// missing: there a skip would hide a broken set-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testsupport {

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::string(ci) != "0" && std::string(ci) != "false";
}

// What the desktop tests need: ./dev test starts a virtual display with xvfb-run when there is none.
inline constexpr const char* kDisplay = "a display (./dev test starts one with xvfb-run, package xvfb)";

}  // namespace testsupport

// Ends the test when `present` is false: a failure under CI, a skip elsewhere. `what` names the missing
// tool and the package that brings it.
#define TRUCK_REQUIRE(present, what)                                                              \
  do {                                                                                            \
    if (!(present)) {                                                                             \
      if (testsupport::UnderCi()) GTEST_FAIL() << "needs " << (what) << ", which is missing";     \
      GTEST_SKIP() << "needs " << (what) << ", which is missing (./dev deps installs it)";        \
    }                                                                                             \
  } while (0)
