/*
 * Answers id requests and posts through Later, recording the request itself straight away.
 */
#include "support/fake_push_client.h"

namespace platform {

void FakePushClient::IdsAvailable(std::function<void(const PushIds&)> done) {
  ++idsRequests;
  // Reads ids on delivery, so a change made while the request waits reaches the callback;
  // postSucceeds is instead copied at the call.
  Later([this, done = std::move(done)] { done(ids); });
}

void FakePushClient::PostNotification(const std::string& json, std::function<void(const std::string&)> success,
                                      std::function<void(const std::string&)> failure) {
  posted.push_back(json);
  bool ok = postSucceeds;
  Later([ok, success = std::move(success), failure = std::move(failure)] {
    if (ok) {
      if (success) success("{\"id\":\"fake\",\"recipients\":1}");
    } else if (failure) {
      failure("{\"errors\":[\"scripted failure\"]}");
    }
  });
}

}  // namespace platform
