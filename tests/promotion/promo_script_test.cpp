// The checked-in promotion session played by the real program on our own ad clients.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::pair<int, std::string> RunScript(const std::string& script, const std::string& extra = "") {
  const std::string cmd =
      std::string(TRUCKGAME_BIN) + " --headless --store :memory: --offline " + extra + " --script " + script + " 2>&1";
  std::string out;
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, "popen failed"};
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(PromoScript, FirstSessionOnOurOwnAdClientsPasses) {
  const std::string script = std::string(TRUCK_TEST_DATA) + "/scripts/promo_session.script";
  auto [status, out] = RunScript(script);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Script " + script + " passed"), std::string::npos) << out;
  EXPECT_NE(out.find("------- Reward video result rewarded=True"), std::string::npos) << out;
}

// The level's time runs out and the pre-fail page's video, watched to the end over the standing game,
// continues it with 60 s: the real program, the real play scene, our own network's 15 s video.
TEST(PromoScript, APreFailVideoWatchedToTheEndContinuesTheLevel) {
  const std::string script = std::string(TRUCK_TEST_DATA) + "/scripts/prefail_continue.script";
  auto [status, out] = RunScript(script, "--scene GamePlay --seed 3");
  EXPECT_EQ(status, 0) << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  EXPECT_NE(out.find("Script " + script + " passed"), std::string::npos);
}

}  // namespace
