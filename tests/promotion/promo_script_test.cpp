// The checked-in promotion session played by the real program on our own ad clients.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(PromoScript, FirstSessionOnOurOwnAdClientsPasses) {
  const std::string script = std::string(TRUCK_TEST_DATA) + "/scripts/promo_session.script";
  const std::string cmd =
      std::string(TRUCKGAME_BIN) + " --headless --store :memory: --offline --script " + script + " 2>&1";
  std::string out;
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int st = pclose(p);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
  EXPECT_NE(out.find("Script " + script + " passed"), std::string::npos) << out;
  EXPECT_NE(out.find("------- Reward video result rewarded=True"), std::string::npos) << out;
}

}  // namespace
