#pragma once
// A real HTTP server on 127.0.0.1 at a free port, for tests of the web clients. Routes answer with a
// status and body, optionally after a delay; a "hang" route answers only when the server stops.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml";
    bool hang = false;
    int delayMs = 0;  // the answer waits this long, as a real host's would
  };
  struct Received {
    std::string method, path, body;
    std::multimap<std::string, std::string> headers;
  };

  LocalHttpServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      Route route;
      {
        std::lock_guard<std::mutex> lock(mu_);
        received_.push_back({req.method, req.path, req.body, {req.headers.begin(), req.headers.end()}});
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
          res.status = 404;
          res.set_content("not found", "text/plain");
          return;
        }
        route = it->second;
      }
      if (route.hang) {
        // Holds the connection without a byte until the test ends.
        for (int i = 0; i < 3000 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return;
      }
      if (route.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(route.delayMs));
      res.status = route.status;
      res.set_content(route.body, route.contentType.c_str());
    };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  void Set(const std::string& path, Route r) {
    std::lock_guard<std::mutex> lock(mu_);
    routes_[path] = std::move(r);
  }
  void Set(const std::string& path, std::string body, int status = 200) { Set(path, Route{status, std::move(body)}); }
  void Hang(const std::string& path) { Set(path, Route{200, "", "text/plain", true}); }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  std::vector<Received> received() {
    std::lock_guard<std::mutex> lock(mu_);
    return received_;
  }
  int Count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    int n = 0;
    for (auto& r : received_) n += r.path == path;
    return n;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mu_;
  std::map<std::string, Route> routes_;
  std::vector<Received> received_;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace testsupport
