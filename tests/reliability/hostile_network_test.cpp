// The network is hostile: the real first scene fetches its configuration documents and pictures from
// servers of this test that misbehave (a trickle, a reset in the middle of the body, a body shorter
// than it says, redirects in a loop, errors, empty and wrong bodies, documents built to hurt the
// reader, pictures that lie about their size). Each time: no crash, every request over within the
// time limits, the line that says what went wrong, the values read before the fault (or the built-in
// ones), and the menu open by the start-up's 8-second fallback.
#include <gtest/gtest.h>
#include <netinet/in.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/launch_settings.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "promotion/promo_fixture.h"
#include "support/local_http_server.h"
#include "support/fake_web_client.h"

using Clock = std::chrono::steady_clock;
using testsupport::LocalHttpServer;

namespace {

constexpr double kTimeout = 0.6;  // the web client's total limit in these tests, seconds

// A server that speaks just enough HTTP to misbehave in ways a well-behaved library will not:
//   /trickle/...  a long body one byte every 20 ms
//   /reset/...    part of the body, then a TCP reset
//   /short/...    says 50000 bytes, sends 100 and closes
//   /silent/...   reads the request and never answers
//   /loop/...     redirects to itself
class RawServer {
 public:
  RawServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(fd_, 16);
    accept_ = std::thread([this] { AcceptLoop(); });
  }
  ~RawServer() {
    stop_ = true;
    accept_.join();
    for (auto& t : conns_) t.join();
    close(fd_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c >= 0) conns_.emplace_back([this, c] { Serve(c); });
    }
  }
  bool Send(int c, const std::string& s) { return send(c, s.data(), s.size(), MSG_NOSIGNAL) == ssize_t(s.size()); }
  void Hold(int c, double seconds) {
    for (auto until = Clock::now() + std::chrono::duration<double>(seconds); !stop_ && Clock::now() < until;) {
      char b[256];
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 10) > 0 && recv(c, b, sizeof b, 0) <= 0) return;  // the client gave up
    }
  }
  void Serve(int c) {
    std::string req;
    char buf[2048];
    while (!stop_ && req.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, size_t(n));
    }
    const size_t sp = req.find(' '), sp2 = req.find(' ', sp + 1);
    const std::string path = sp == std::string::npos ? "" : req.substr(sp + 1, sp2 - sp - 1);
    auto head = [](long length, const char* type = "text/xml") {
      return "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(type) + "\r\nContent-Length: " + std::to_string(length) +
             "\r\nConnection: close\r\n\r\n";
    };
    if (path.rfind("/trickle/", 0) == 0) {
      if (Send(c, head(100000) + "<GameData>"))
        for (int i = 0; i < 1000 && !stop_ && Send(c, " "); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (path.rfind("/reset/", 0) == 0) {
      Send(c, head(20000) + "<GameData><Coins RateCoins=\"1\"" + std::string(3000, ' '));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      linger l{1, 0};  // close with a reset, not a goodbye
      setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    } else if (path.rfind("/short/", 0) == 0) {
      Send(c, head(50000, "image/png") + std::string(100, 'x'));
    } else if (path.rfind("/silent/", 0) == 0) {
      Hold(c, 30);
    } else if (path.rfind("/loop/", 0) == 0) {
      Send(c, "HTTP/1.1 302 Found\r\nLocation: " + path + "x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    close(c);
  }

  int fd_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread accept_;
  std::vector<std::thread> conns_;
};

std::string ReadConfig(const std::string& name) {
  std::ifstream f(std::string(TRUCK_TEST_DATA) + "/config/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}
// A PNG header (signature and IHDR) that claims w x h pixels, with nothing after it.
std::string LyingPng(uint32_t w, uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int i = 3; i >= 0; --i) b += char((v >> (8 * i)) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  b += std::string(4, '\0');  // checksum, wrong on purpose
  return b;
}

std::string Png(int w, int h) {
  std::vector<unsigned char> px(size_t(w * h * 4), 180);
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append((char*)data, size_t(size)); }, &out,
      w, h, 4, px.data(), w * 4);
  return out;
}

// What the orchestrator holds from the scene's built-in settings, before any document.
struct Values {
  int32_t RateCoins = 0, ShareCoins = 0;
  std::string ShareDesc, MenuAdLinkTo;
  std::vector<int32_t> SharingPopInLevels;
  static Values Of(const game::AdManager& ad) {
    return {ad.RateCoins, ad.ShareCoins, ad.ShareDesc, ad.MenuAdLinkTo, ad.SharingPopInLevels};
  }
};

struct Case {
  const char* name;
  // Fills the servers; returns the configuration base the game fetches from.
  std::function<std::string(LocalHttpServer&, RawServer&)> serve;
  const char* logHas;  // a line (or part of one) that must be logged
  // The orchestrator's values afterwards; builtin is what an offline start holds.
  std::function<void(game::AdManager& ad, const Values& builtin)> check;
};

void KeepsBuiltIn(game::AdManager& ad, const Values& b) {
  EXPECT_EQ(ad.RateCoins, b.RateCoins);
  EXPECT_EQ(ad.ShareCoins, b.ShareCoins);
  EXPECT_EQ(ad.ShareDesc, b.ShareDesc);
  EXPECT_EQ(ad.MenuAdLinkTo, b.MenuAdLinkTo);
  EXPECT_EQ(ad.SharingPopInLevels, b.SharingPopInLevels);
}

// The two documents at base: the common one as given, the category one as served by the publisher.
std::string ServeDocs(LocalHttpServer& s, const std::string& base, const std::string& common, const std::string& category) {
  s.Set(base + "allcomman.xml", common);
  s.Set(base + "Driving.xml", category);
  return s.Url(base);
}
std::string Common(LocalHttpServer& s) { return Replace(ReadConfig("allcomman.xml"), "{{BASE}}", s.Url("")); }
std::string Category(LocalHttpServer& s) { return Replace(ReadConfig("Driving.xml"), "{{BASE}}", s.Url("")); }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Trickle", [](LocalHttpServer&, RawServer& r) { return r.Url("/trickle/"); }, "imed out", KeepsBuiltIn},
      {"ResetMidBody", [](LocalHttpServer&, RawServer& r) { return r.Url("/reset/"); }, "---------- error DoSomething",
       KeepsBuiltIn},
      {"RedirectLoop", [](LocalHttpServer&, RawServer& r) { return r.Url("/loop/"); }, "edirect", KeepsBuiltIn},
      {"ServerError",
       [](LocalHttpServer& s, RawServer&) {
         s.Set("/e/allcomman.xml", "oops", 500);
         s.Set("/e/Driving.xml", "oops", 500);
         return s.Url("/e/");
       },
       "HTTP 500", KeepsBuiltIn},
      {"EmptyBodies", [](LocalHttpServer& s, RawServer&) { return ServeDocs(s, "/empty/", "", ""); },
       "----------------Error loading", KeepsBuiltIn},
      {"HtmlInsteadOfXml",
       [](LocalHttpServer& s, RawServer&) {
         LocalHttpServer::Route html{200, "<!DOCTYPE html><html><body><p>Login<br></body></html>", "text/html"};
         s.Set("/html/allcomman.xml", html);
         s.Set("/html/Driving.xml", html);
         return s.Url("/html/");
       },
       "----------------Error loading", KeepsBuiltIn},
      {"DeeplyNested",
       [](LocalHttpServer& s, RawServer&) {
         std::string deep;
         for (int i = 0; i < 100000; ++i) deep += "<a>";  // 700 kB, under the document cap
         for (int i = 0; i < 100000; ++i) deep += "</a>";
         return ServeDocs(s, "/deep/", "<GameData>" + deep + "</GameData>", "<games>" + deep + "</games>");
       },
       "reading stopped", KeepsBuiltIn},
      {"EntityExpansionBomb",
       [](LocalHttpServer& s, RawServer&) {
         std::string dtd = "<!DOCTYPE GameData [<!ENTITY a \"aaaaaaaaaa\">";
         for (int i = 1; i < 10; ++i) {
           std::string prev = "&" + std::string(size_t(i), 'a') + ";";
           std::string ten;
           for (int k = 0; k < 10; ++k) ten += prev;
           dtd += "<!ENTITY " + std::string(size_t(i + 1), 'a') + " \"" + ten + "\">";
         }
         dtd += "]>";
         std::string common = Replace(Common(s), "<GameData>", dtd + "<GameData>");
         common = Replace(common, "Enjoying the road? Rate us five stars!", "&aaaaaaaaaa;");
         return ServeDocs(s, "/bomb/", common, Category(s));
       },
       "",
       [](game::AdManager& ad, const Values&) {
         // Nothing is expanded: the text stays short, whatever it became.
         EXPECT_LT(ad.RateDesc.size(), 1000u);
         EXPECT_LT(ad.ShareDesc.size(), 1000u);
       }},
      {"NumbersOutOf32Bits",
       [](LocalHttpServer& s, RawServer&) {
         std::string common = Replace(Common(s), "RateCoins=\"300\"", "RateCoins=\"4294967596\"");
         return ServeDocs(s, "/big/", common, Category(s));
       },
       "\"4294967596\" in \"RateCoins\"",
       [](game::AdManager& ad, const Values& b) {
         EXPECT_EQ(ad.SharingPopInLevels, (std::vector<int32_t>{3, 7}));  // read before the stop
         EXPECT_EQ(ad.RateCoins, b.RateCoins);
         EXPECT_EQ(ad.ShareDesc, b.ShareDesc);  // after it
       }},
      {"MegabyteTexts",
       [](LocalHttpServer& s, RawServer&) {
         std::string common = Replace(Common(s), "Share the game with your friends", std::string(900000, 'w'));
         return ServeDocs(s, "/mb/", common, Category(s));
       },
       "------------------------ loaded",
       [](game::AdManager& ad, const Values&) {
         EXPECT_EQ(ad.ShareDesc, std::string(119, 'w') + "\xE2\x80\xA6");  // what the share pop-up shows
         EXPECT_EQ(ad.RateCoins, 300);
       }},
      {"AddressesWithSpacesAndQuotes",
       [](LocalHttpServer& s, RawServer&) {
         std::string common = Replace(Common(s), s.Url("/img/mg1.png"), s.Url("/img/a b&quot;c'.png"));
         std::string category = Replace(Category(s), s.Url("/img/common_menuad.png"), "http://127.0.0.1:1/x y&quot;.png");
         category = Replace(category, "market://details?id=com.studio.bus", "market://x y&quot;;rm -rf ~");
         return ServeDocs(s, "/sq/", common, category);
       },
       "not loaded",
       [](game::AdManager& ad, const Values&) {
         EXPECT_EQ(ad.MenuAdLinkTo, "market://x y\";rm -rf ~");  // kept as text; the opener refuses it
         EXPECT_EQ(ad.RateCoins, 300);
       }},
      {"ImagesThatLie",
       [](LocalHttpServer& s, RawServer& r) {
         LocalHttpServer::Route huge{200, LyingPng(30000, 30000), "image/png"};
         LocalHttpServer::Route zero{200, LyingPng(0, 0), "image/png"};
         s.Set("/img/huge.png", huge);
         s.Set("/img/zero.png", zero);
         std::string common = Replace(Common(s), s.Url("/img/mg1.png"), s.Url("/img/huge.png"));
         common = Replace(common, s.Url("/img/mg2.png"), s.Url("/img/zero.png"));
         common = Replace(common, s.Url("/img/mg3.png"), r.Url("/short/mg3.png"));
         std::string category = Replace(Category(s), s.Url("/img/common_menuad.png"), r.Url("/trickle/menuad.png"));
         return ServeDocs(s, "/lie/", common, category);
       },
       "More-games image",
       [](game::AdManager& ad, const Values&) { EXPECT_EQ(ad.RateCoins, 300); }},
  };
  return cases;
}

class HostileNetworkTest : public promo_test::PromoTest, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    platform::WebSettings s;
    s.connectTimeoutSeconds = kTimeout;
    s.totalTimeoutSeconds = kTimeout;
    web_ = platform::MakeCurlWebClient(s);
    platform::InstallWebClient(engine, web_);
  }
  void TearDown() override {
    engine::Launch().configBase.clear();
    PromoTest::TearDown();
  }
  // Frames at about eight times real speed, so the network's real-time limits pass within game time.
  void RunGame(double gameSeconds) {
    for (int i = 0, n = int(gameSeconds * 60 + 0.5); i < n; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(2000));
    }
  }

  std::shared_ptr<platform::WebClient> web_;
};

TEST_P(HostileNetworkTest, StartUpSurvivesIt) {
  const Case& c = Cases()[GetParam()];
  LocalHttpServer server;
  RawServer raw;
  // The good pictures the documents name, so a fault is only where the case puts it.
  for (const char* p : {"/img/mg1.png", "/img/mg2.png", "/img/mg3.png", "/img/menuad.png", "/img/common_menuad.png"})
    server.Set(p, LocalHttpServer::Route{200, Png(4, 4), "image/png"});
  engine::Launch().configBase = c.serve(server, raw);

  const auto started = Clock::now();
  engine::Prefs::SetString(game::keys::kIsGotWelcomeGift, "true");
  engine.LoadScene(scenes::kFirstScene);
  engine.ApplyPendingLoad();
  const Values builtin = Values::Of(ad());  // nothing fetched before the first frame
  RunGame(8.05);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::kMenuScene) << "the menu is late";

  // Every request ends within its limits: nothing is left hanging.
  while (web_->pending() > 0 && Clock::now() - started < std::chrono::seconds(6)) RunGame(0.1);
  EXPECT_EQ(web_->pending(), 0u) << "a request outlived its time limits";
  if (*c.logHas) {
    std::string lines;
    for (auto& l : log.lines())
      if (l.find("onfiguration") != std::string::npos || l.find("Error loading") != std::string::npos ||
          l.find("image") != std::string::npos || l.find("enuAd") != std::string::npos)
        lines += l.substr(0, 300) + "\n";
    EXPECT_TRUE(log.Contains(c.logHas)) << "no line about the fault; configuration lines:\n" << lines;
  }
  c.check(ad(), builtin);
  RunGame(1);  // and the menu plays on
  EXPECT_EQ(engine.activeSceneIndex(), scenes::kMenuScene);
  // Let go of the connections before the servers stop (they would wait out the keep-alive).
  platform::InstallWebClient(engine, std::make_shared<platform::FakeWebClient>());
  web_.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileNetworkTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const auto& info) { return std::string(Cases()[info.param].name); });

}  // namespace
