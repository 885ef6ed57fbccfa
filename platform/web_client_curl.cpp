// The real web client over libcurl's multi interface, driven from the frame loop.
#include <curl/curl.h>

#include <mutex>

#include "engine/launch_settings.h"
#include "engine/log.h"
#include "platform/web_client.h"

namespace platform {
namespace {

void GlobalInit() {
  // libcurl's global setup is shared by the whole process, so further clients must not repeat it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlWebClient : public WebClient {
 public:
  explicit CurlWebClient(const WebSettings& s) : settings_(s) {
    GlobalInit();
    multi_ = curl_multi_init();
  }
  // Requests still in flight are dropped without a callback, and their done flag stays false. Each
  // easy handle leaves the multi handle before it is freed, and its header list is freed only
  // after it.
  ~CurlWebClient() override {
    for (auto& t : transfers_) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
      if (t->headers) curl_slist_free_all(t->headers);
    }
    curl_multi_cleanup(multi_);
  }

  std::shared_ptr<WebRequest> Get(const std::string& url, FetchKind kind, WebCallback done) override {
    return Start(url, nullptr, {}, kind == FetchKind::Image ? settings_.imageCapBytes : settings_.documentCapBytes,
                 std::move(done));
  }
  std::shared_ptr<WebRequest> Post(const std::string& url, const std::string& body,
                                   const std::vector<std::string>& headers, WebCallback done) override {
    return Start(url, &body, headers, settings_.documentCapBytes, std::move(done));
  }

  void Poll() override {
    // The list is moved out first, so a callback that starts another offline request adds to the
    // emptied offline_ instead of the vector being walked. That request is answered at the next
    // poll.
    auto refused = std::move(offline_);
    offline_.clear();
    for (auto& t : refused) {
      t->req->done = true;
      if (t->done) t->done(t->req->response);
    }
    if (transfers_.empty()) return;
    int running = 0;
    // Does what can be done now without waiting for the network, so the frame is not held up.
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Handle and result are passed as values because Finish removes the handle, after which msg
      // may no longer be read.
      Finish(msg->easy_handle, msg->data.result);
    }
  }

  size_t pending() const override { return transfers_.size() + offline_.size(); }

 private:
  // State of one request. libcurl keeps raw pointers to this object, its errbuf and its postBody,
  // so it lives on the heap and keeps its address when the vector holding it grows or shifts.
  struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    size_t cap = 0;
    bool overCap = false;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::shared_ptr<WebRequest> req;
    WebCallback done;
  };

  static size_t OnData(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    // A body of exactly cap bytes passes. With a cap of 1048576 and 1040000 bytes stored, a block
    // of 16384 would make 1056384, so none of that block is kept.
    if (t->req->response.body.size() + bytes > t->cap) {
      t->overCap = true;
      return 0;  // aborts the transfer with a write error
    }
    t->req->response.body.append(data, bytes);
    return bytes;
  }

  std::shared_ptr<WebRequest> Start(const std::string& url, const std::string* body,
                                    const std::vector<std::string>& headers, size_t cap, WebCallback done) {
    auto t = std::make_unique<Transfer>();
    t->req = std::make_shared<WebRequest>();
    t->req->url = url;
    t->cap = cap;
    t->done = std::move(done);
    if (settings_.offline || engine::Launch().offline) {
      // Offline runs never connect; the answer still comes from the next poll, like any other.
      t->req->response.error = "offline";
      offline_.push_back(std::move(t));
      return offline_.back()->req;
    }
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlWebClient::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a configuration address must not reach files or other protocols.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(settings_.connectTimeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(settings_.totalTimeoutSeconds * 1000));
    // Refuses early when the server announces too large a size; OnData catches bodies whose size
    // was not announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(cap));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "truckgame/1.0");
    for (auto& h : headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (body) {
      // CURLOPT_POSTFIELDS does not copy the data, so the body is kept here until the transfer
      // ends. The explicit size lets it contain zero bytes.
      t->postBody = *body;
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->postBody.size()));
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(multi_, e);
    // Copied before t is moved into transfers_, which leaves t empty.
    auto req = t->req;
    transfers_.push_back(std::move(t));
    return req;
  }

  // Ends one transfer: fills in the response, frees the libcurl handles, then calls back. The
  // entry leaves transfers_ first, so a callback may start new requests and pending() no longer
  // counts this one.
  void Finish(CURL* easy, CURLcode result) {
    Transfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    std::unique_ptr<Transfer> owned;
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it)
      if (it->get() == t) {
        owned = std::move(*it);
        transfers_.erase(it);
        break;
      }
    if (!owned) return;
    WebResponse& r = owned->req->response;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested before the general failure, because a stop by OnData arrives as a write error that
    // would hide the real reason.
    if (owned->overCap || result == CURLE_FILESIZE_EXCEEDED) {
      r.error = "body over the " + std::to_string(owned->cap) + "-byte cap";
    } else if (result != CURLE_OK) {
      // errbuf has the more detailed text but may be empty, in which case the generic text for the
      // code is used.
      r.error = owned->errbuf[0] ? owned->errbuf : curl_easy_strerror(result);
    } else if (r.status >= 400) {
      r.error = "HTTP " + std::to_string(r.status);
    }
    // A failed request hands on no partial data or error page, though status keeps the HTTP code,
    // such as 404.
    if (!r.error.empty()) r.body.clear();
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    if (owned->headers) curl_slist_free_all(owned->headers);
    owned->req->done = true;
    // r refers into the request that owned keeps alive until this call returns.
    if (owned->done) owned->done(r);
  }

  WebSettings settings_;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::unique_ptr<Transfer>> offline_;
};

}  // namespace

std::shared_ptr<WebClient> MakeCurlWebClient(const WebSettings& settings) {
  return std::make_shared<CurlWebClient>(settings);
}

}  // namespace platform
