// The libcurl web client against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <filesystem>
#include <cstdlib>
#include <unistd.h>

#include "engine/launch_settings.h"
#include "platform/web_client.h"
#include "support/local_http_server.h"
#include "support/required_tool.h"

using namespace platform;
using testsupport::LocalHttpServer;

namespace {

// Polls until the request is done (bounded by real time).
WebResponse Wait(WebClient& web, const std::shared_ptr<WebRequest>& req, double limitSeconds = 10) {
  // The steady clock does not jump when the system time is adjusted, so the limit holds.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  // The request only advances while Poll is called, so this loop drives the transfer as well as
  // waiting for it. The short sleep keeps it from spinning.
  while (!req->done && std::chrono::steady_clock::now() < until) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A timeout is a non-fatal failure: the response is still returned as it stands, and the
  // caller's own checks run on it.
  EXPECT_TRUE(req->done) << req->url;
  return req->response;
}

}  // namespace

TEST(CurlWebClient, AnswersAndFailuresCarryTheirErrorString) {
  LocalHttpServer server;
  server.Set("/doc.xml", "<GameData/>");
  server.Set("/big.bin", std::string(2048, 'x'));
  server.Hang("/hang");
  WebSettings s;
  // The 2048-byte body lies between the two caps, so the same URL fails as a document (1024) and
  // succeeds as an image (4096).
  s.documentCapBytes = 1024;
  s.imageCapBytes = 4096;
  // Ends the hanging request long before Wait's own 10-second limit, so the error seen is the
  // client's.
  s.totalTimeoutSeconds = 0.3;
  auto web = MakeCurlWebClient(s);

  // errorHas is matched as a substring. Some entries leave off the first letter so that, for
  // example, "Connect" and "connect" both match.
  struct Case {
    std::string url;
    FetchKind kind;
    std::string errorHas;  // "" = success
    std::string body;
  } cases[] = {
      {server.Url("/doc.xml"), FetchKind::Document, "", "<GameData/>"},
      {server.Url("/missing"), FetchKind::Document, "HTTP 404", ""},
      {server.Url("/big.bin"), FetchKind::Document, "cap", ""},          // over the document cap
      {server.Url("/big.bin"), FetchKind::Image, "", std::string(2048, 'x')},  // within the image cap
      {"http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/x", FetchKind::Document, "onnect", ""},
      {server.Url("/hang"), FetchKind::Document, "imed out", ""},
      {"file:///etc/hostname", FetchKind::Document, "rotocol", ""},  // only the web is fetched
  };
  // The cases share one client and run one after another, so a failed request must not spoil the
  // next one.
  for (auto& c : cases) {
    auto r = Wait(*web, web->Get(c.url, c.kind));
    if (c.errorHas.empty()) {
      EXPECT_EQ(r.error, "") << c.url;
      EXPECT_EQ(r.body, c.body) << c.url;
    } else {
      EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.url << " gave \"" << r.error << "\"";
      // A failure leaves no partial body, even when the server had data to send, as in the
      // over-cap case.
      EXPECT_EQ(r.body, "") << c.url;
    }
  }
}

TEST(CurlWebClient, DefaultCapsAreOneMebibyteForDocumentsAndEightForImages) {
  LocalHttpServer server;
  // 1 << 20 is 1048576 bytes. The cap is inclusive: a document of exactly that size passes and one
  // byte more fails.
  server.Set("/exact", std::string(1 << 20, 'a'));
  server.Set("/over", std::string((1 << 20) + 1, 'a'));
  auto web = MakeCurlWebClient();
  EXPECT_EQ(Wait(*web, web->Get(server.Url("/exact"), FetchKind::Document)).error, "");
  EXPECT_NE(Wait(*web, web->Get(server.Url("/over"), FetchKind::Document)).error, "");
  EXPECT_EQ(Wait(*web, web->Get(server.Url("/over"), FetchKind::Image)).error, "");
  WebSettings d;
  EXPECT_EQ(d.connectTimeoutSeconds, 5);
  EXPECT_EQ(d.totalTimeoutSeconds, 15);
}

TEST(CurlWebClient, CallbacksRunFromPollAndPostsCarryBodyAndHeaders) {
  LocalHttpServer server;
  server.Set("/post", "{\"id\":\"1\"}");
  auto web = MakeCurlWebClient();
  int calls = 0;
  auto req = web->Post(server.Url("/post"), "{\"a\":1}", {"Content-Type: application/json", "X-Test: yes"},
                       [&](const WebResponse& r) {
                         ++calls;
                         EXPECT_EQ(r.body, "{\"id\":\"1\"}");
                       });
  EXPECT_EQ(calls, 0);  // never from inside the call
  // Wait calls Poll, and the callback runs from there, which takes the count from 0 to 1.
  Wait(*web, req);
  EXPECT_EQ(calls, 1);
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, "{\"a\":1}");
  EXPECT_EQ(got[0].headers.find("X-Test")->second, "yes");
}

TEST(CurlWebClient, OfflineRunsAnswerWithoutConnecting) {
  // The whole run offline (--offline), or one client that must never connect (the checker's sandbox).
  for (bool wholeRun : {true, false}) {
    // A fresh server for each pass starts its request count at zero.
    LocalHttpServer server;
    server.Set("/doc.xml", "<GameData/>");
    // This setting belongs to the whole process. On the second pass it is false and only the
    // client's own setting is on, so each switch is shown to be enough by itself.
    engine::Launch().offline = wholeRun;
    WebSettings settings;
    settings.offline = !wholeRun;
    auto web = MakeCurlWebClient(settings);
    auto r = Wait(*web, web->Get(server.Url("/doc.xml"), FetchKind::Document));
    // Put back before the checks, so that later tests in the same process are online again.
    engine::Launch().offline = false;
    EXPECT_EQ(r.error, "offline") << "whole run " << wholeRun;
    // The error text alone would not prove that nothing was sent; the server's own count does.
    EXPECT_EQ(server.Count("/doc.xml"), 0) << "whole run " << wholeRun;
  }
}

TEST(CurlWebClient, RefusesAServerWhoseCertificateIsNotTrusted) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("truck_tls_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Makes a self-signed certificate valid for one day. With -nodes the key is written without a
  // passphrase, so the server can load it unattended.
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                    (dir / "key.pem").string() + "' -out '" + (dir / "cert.pem").string() + "' >/dev/null 2>&1";
  // Must come before the server is built, as its constructor reads the two files made here.
  TRUCK_REQUIRE(std::system(cmd.c_str()) == 0, "openssl (package openssl) to make a certificate");
  httplib::SSLServer server((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
  server.Get("/doc.xml", [](const httplib::Request&, httplib::Response& res) { res.set_content("<GameData/>", "text/xml"); });
  // Binding on this thread gives the port number before the server thread starts.
  int port = server.bind_to_any_port("127.0.0.1");
  // listen_after_bind blocks until the server is stopped, so it needs its own thread. The wait
  // below makes sure the server is up before the request is sent.
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto web = MakeCurlWebClient();
  auto r = Wait(*web, web->Get("https://127.0.0.1:" + std::to_string(port) + "/doc.xml", FetchKind::Document));
  // Stop before join, or join would wait forever on the listening thread. Both come before the
  // checks, so the thread and the directory are gone whatever these find.
  server.stop();
  t.join();
  fs::remove_all(dir);
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;  // a self-signed one is not trusted
  EXPECT_EQ(r.body, "");
}
