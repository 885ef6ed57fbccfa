// Addresses from the configuration stay addresses: through every page that opens one, only http,
// https and market addresses reach the system opener, each as exactly one argument, with no shell in
// between; the share link is only copied. The opener is a fake "xdg-open" first on PATH that records
// its arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "game/promotion/lc_more_games.h"
#include "game/promotion/menu_ad_page.h"
#include "game/promotion/web_view_controller.h"
#include "platform/desktop_app_backend.h"
#include "promotion/promo_fixture.h"

namespace fs = std::filesystem;

namespace {

class HostileAddressTest : public promo_test::PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    char tmpl[] = "/tmp/truck-opener-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    record_ = dir_ / "argv";
    // One record file per start (the argument count, then each argument, NUL-terminated), written
    // aside and renamed into place: starts run at once and must not interleave their records.
    std::ofstream(dir_ / "xdg-open") << "#!/bin/sh\nf='" << record_.string() << ".'$$\n"
                                     << "{ printf '%s\\0' \"$#\"; printf '%s\\0' \"$@\"; } > \"$f.tmp\" && mv \"$f.tmp\" \"$f\"\n";
    fs::permissions(dir_ / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    backend_ = std::make_shared<platform::DesktopAppBackend>();
    engine.app().SetBackend(backend_);
    BootQuiet();
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
    PromoTest::TearDown();
  }

  // Every start of the opener: its arguments.
  std::vector<std::vector<std::string>> Starts() {
    std::string all;
    const std::string prefix = record_.filename().string() + ".";
    for (auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0 || (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      all += std::string{std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> fields;
    for (size_t at = 0, nul; (nul = all.find('\0', at)) != std::string::npos; at = nul + 1)
      fields.push_back(all.substr(at, nul - at));
    std::vector<std::vector<std::string>> out;
    for (size_t i = 0; i < fields.size();) {
      size_t n = std::stoul(fields[i++]);
      out.emplace_back(fields.begin() + long(i), fields.begin() + long(std::min(fields.size(), i + n)));
      i += n;
    }
    return out;
  }
  std::vector<std::vector<std::string>> WaitForStarts(size_t n) {
    for (int i = 0; i < 1500 && Starts().size() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // and no more than that
    return Starts();
  }

  fs::path dir_, record_;
  std::string oldPath_;
  std::shared_ptr<platform::DesktopAppBackend> backend_;
};

TEST_F(HostileAddressTest, OnlyWebAndStoreAddressesReachTheOpenerAsOneArgument) {
  const std::string pwned = (dir_ / "pwned").string();
  // Opened, each exactly as written: nothing in them means anything to the opener's caller.
  const std::vector<std::string> opened = {
      "https://example.com/?q=$(touch${IFS}" + pwned + ")",
      "http://example.com/;touch${IFS}" + pwned + ";",
      "https://example.com/`touch${IFS}" + pwned + "`|cat&&x>y<z",
      "market://details?id=a'b\"c\\d*?[x]",
      "HTTPS://EXAMPLE.COM/UPPER",
  };
  // Refused, with a log line: other schemes, option-like values, blanks and control characters.
  const std::vector<std::string> refused = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "intent://scan/#Intent;scheme=zxing;package=com.x;end",
      "-e",
      "--help",
      "-https://example.com",
      " https://example.com",
      "https://example.com/a b",
      "https://example.com/\ntouch " + pwned,
      "https://example.com/\t",
      "ftp://example.com",
      "data:text/html,<script>alert(1)</script>",
      "http:/",
      "",
  };

  // Every page that opens a configured address, given the address.
  // The web pages show an empty address without anything to open, so there is nothing to refuse.
  struct Page {
    const char* name;
    bool webPage;
    std::function<void(const std::string&)> open;
  };
  std::vector<Page> pages = {
      {"menu advertisement", false,
       [&](const std::string& a) {
         ad().MenuAdLinkTo = a;
         engine.CreateObject("MenuAd")->AddComponent<game::MenuAdPage>()->MenuAdClick();
       }},
      {"more-games strip", false,
       [&](const std::string& a) {
         ad().MgLinkToList = {"https://example.com/other", a};
         engine.CreateObject("MG")->AddComponent<game::LCMoreGames>()->MGBtnClick(1);
       }},
      {"more-games page", true,
       [&](const std::string& a) {
         ad().MgLink = a;
         game::WebViewController::instance->ShowMoreGames();
         bridge->OpenInBrowserClick();
         bridge->CloseWebViewClick();
       }},
      {"exit page", true,
       [&](const std::string& a) {
         ad().ExitLink = a;
         auto* web = game::WebViewController::instance;
         web->showWebView = false;
         web->showExitView = false;
         web->BackPressedAction();
         bridge->OpenInBrowserClick();
         bridge->CloseWebViewClick();
         web->showExitView = false;
       }},
  };
  ASSERT_NE(game::WebViewController::instance, nullptr);

  std::vector<std::vector<std::string>> expected;
  for (auto& [name, webPage, open] : pages) {
    SCOPED_TRACE(name);
    for (auto& a : opened) {
      open(a);
      expected.push_back({a});
    }
    for (auto& a : refused) {
      SCOPED_TRACE("refused: " + a);
      const int before = log.Count("Refused to open the address");
      open(a);
      if (!a.empty() || !webPage) { EXPECT_EQ(log.Count("Refused to open the address"), before + 1); }
    }
  }
  // The market page of a configured package id is built from it, and stays one argument.
  game::WebViewController::instance->OpenLink("com.x;touch${IFS}" + pwned);
  expected.push_back({"market://details?id=com.x;touch${IFS}" + pwned});
  game::WebViewController::instance->OpenLink("com.x --help");

  auto starts = WaitForStarts(expected.size());
  // Their order is the order the processes ran in; compare as sets.
  std::sort(starts.begin(), starts.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(starts, expected);
  EXPECT_FALSE(fs::exists(pwned)) << "a shell ran part of an address";
}

TEST_F(HostileAddressTest, TheShareLinkIsCopiedNeverOpened) {
  for (std::string link : {"https://example.com/s?$(x)", "file:///etc/passwd", "-rf"}) {
    ad().ShareUrl = link;
    ad().FacebookShare(0);
    EXPECT_EQ(backend_->clipboard, link);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(Starts().empty());
}

}  // namespace
