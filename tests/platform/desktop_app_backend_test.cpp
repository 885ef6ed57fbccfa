// The desktop opener: the address reaches the opener as one argument, never through a shell.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "platform/desktop_app_backend.h"

namespace {

TEST(DesktopAppBackend, TheAddressIsOneArgumentOfTheOpener) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("opener_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "args.txt";
  const fs::path opener = dir / "opener.sh";
  {
    // The inner block closes the stream before the script is run. The script writes its argument
    // count and its first argument, one per line.
    std::ofstream s(opener);
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);

  engine::Engine engine;
  auto backend = std::make_shared<platform::DesktopAppBackend>();
  backend->opener = opener.string();
  engine.app().SetBackend(backend);
  // A shell would split this address at ; and & and run the text in $(...). As one argument it
  // arrives unchanged, and the count is 1.
  const std::string url = "https://example.com/a?x=1;touch$(echo%20pwned)&y='2'";
  ASSERT_TRUE(engine.app().OpenURL(url));
  // The opener runs beside the test, so its file is awaited for up to two seconds, 200 times 10
  // ms. The redirection creates the file before printf fills it, hence the further 50 ms.
  for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  fs::remove_all(dir);
}

TEST(DesktopAppBackend, AMissingOpenerIsLoggedNotThrown) {
  engine::Engine engine;
  auto backend = std::make_shared<platform::DesktopAppBackend>();
  backend->opener = "/nonexistent/opener";
  engine.app().SetBackend(backend);
  // The result is true even here, so it does not tell whether the opener could be started.
  EXPECT_TRUE(engine.app().OpenURL("https://example.com"));
}

}  // namespace
