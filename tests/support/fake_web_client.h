/*
 * Replies are keyed by address alone, so a Get and a Post to the same url share one. Starting a
 * request copies its reply into a flight, which Poll completes; a test reads the requests back
 * through sent.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_client.h"

namespace platform {

// A scripted client for tests: answers by address after a number of polls.
class FakeWebClient : public WebClient {
 public:
  struct Reply {
    WebResponse response;
    int afterPolls = 1;  // polls before the answer arrives; < 0 never answers
  };
  // Replaces any earlier reply for the address, but requests already in flight keep the one they
  // started with.
  void SetReply(const std::string& url, WebResponse r, int afterPolls = 1) { replies_[url] = {std::move(r), afterPolls}; }
  void SetBody(const std::string& url, std::string body, int afterPolls = 1) {
    SetReply(url, WebResponse{"", 200, std::move(body)}, afterPolls);
  }
  std::shared_ptr<WebRequest> Get(const std::string& url, FetchKind kind, WebCallback done = {}) override;
  std::shared_ptr<WebRequest> Post(const std::string& url, const std::string& body,
                                   const std::vector<std::string>& headers, WebCallback done = {}) override;
  void Poll() override;
  // Requests set never to answer stay counted here.
  size_t pending() const override { return inFlight_.size(); }

  struct Sent {
    std::string method, url, body;
    std::vector<std::string> headers;
  };
  const std::vector<Sent>& sent() const { return sent_; }
  int CountRequests(const std::string& url) const;

 private:
  struct Flight {
    // Shared with the caller, who can watch its done flag; the response is filled in from the
    // start, so only done tells that the answer has arrived.
    std::shared_ptr<WebRequest> req;
    WebCallback done;
    int left;
  };
  std::shared_ptr<WebRequest> Start(Sent s, WebCallback done);
  std::map<std::string, Reply> replies_;
  std::vector<Flight> inFlight_;
  std::vector<Sent> sent_;
};

}  // namespace platform
