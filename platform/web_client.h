#pragma once
// Web client: GET of text documents and images, POST of JSON, answered on the main thread.
//
// Requests run in the background of the frame loop: the client is pumped once per frame (frame step 2)
// and a request's callback runs from that pump, never from inside Get or Post. A finished request has
// an empty error string on success, otherwise a short reason ("HTTP 404", "timed out", ...).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

enum class FetchKind { Document, Image };

struct WebResponse {
  std::string error;  // empty on success
  long status = 0;    // HTTP status, 0 when no answer came
  std::string body;
};

// A request in flight; a timed step waits for `done`.
struct WebRequest {
  std::string url;
  bool done = false;
  WebResponse response;
};

using WebCallback = std::function<void(const WebResponse&)>;

struct WebSettings {
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 15;
  size_t documentCapBytes = size_t(1) << 20;  // 1 MiB
  size_t imageCapBytes = size_t(8) << 20;     // 8 MiB
  bool offline = false;  // never connect: every request ends with "offline" at the next poll
};

class WebClient {
 public:
  virtual ~WebClient() = default;
  // Starts a GET; the body is capped by kind.
  virtual std::shared_ptr<WebRequest> Get(const std::string& url, FetchKind kind, WebCallback done = {}) = 0;
  // Starts a POST of a body with extra header lines ("Name: value"); the answer is capped as a document.
  virtual std::shared_ptr<WebRequest> Post(const std::string& url, const std::string& body,
                                           const std::vector<std::string>& headers, WebCallback done = {}) = 0;
  // Moves finished requests to their callbacks (called once per frame by the engine pump).
  virtual void Poll() = 0;
  // Requests not finished yet.
  virtual size_t pending() const = 0;
};

// libcurl's multi interface: no threads, HTTPS with certificate and host checks, timeouts and caps
// from the settings.
std::shared_ptr<WebClient> MakeCurlWebClient(const WebSettings& settings = {});

}  // namespace platform
