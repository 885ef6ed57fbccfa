/*
 * Looks up the scripted reply when a request starts, then lets Poll count it down and deliver it.
 */
#include "support/fake_web_client.h"

#include <algorithm>

namespace platform {

std::shared_ptr<WebRequest> FakeWebClient::Start(Sent s, WebCallback done) {
  auto req = std::make_shared<WebRequest>();
  req->url = s.url;
  auto it = replies_.find(s.url);
  // An address without a script still gets an answer, a failure on the next Poll.
  Reply r = it != replies_.end() ? it->second : Reply{WebResponse{"Couldn't resolve host name", 0, ""}, 1};
  req->response = r.response;
  sent_.push_back(std::move(s));
  inFlight_.push_back({req, std::move(done), r.afterPolls});
  return req;
}

std::shared_ptr<WebRequest> FakeWebClient::Get(const std::string& url, FetchKind, WebCallback done) {
  return Start({"GET", url, "", {}}, std::move(done));
}

std::shared_ptr<WebRequest> FakeWebClient::Post(const std::string& url, const std::string& body,
                                                const std::vector<std::string>& headers, WebCallback done) {
  return Start({"POST", url, body, headers}, std::move(done));
}

void FakeWebClient::Poll() {
  std::vector<Flight> finished;
  for (auto it = inFlight_.begin(); it != inFlight_.end();) {
    // With afterPolls 2, the first Poll leaves 1 and the second reaches 0 and finishes; 0 finishes
    // on the first Poll, just as 1 does.
    if (it->left >= 0 && --it->left <= 0) {
      finished.push_back(std::move(*it));
      it = inFlight_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run only after the scan, because one that starts a new request grows inFlight_ and
  // would invalidate the iterator.
  for (auto& f : finished) {
    f.req->done = true;
    if (f.done) f.done(f.req->response);
  }
}

int FakeWebClient::CountRequests(const std::string& url) const {
  return int(std::count_if(sent_.begin(), sent_.end(), [&](const Sent& s) { return s.url == url; }));
}

}  // namespace platform
