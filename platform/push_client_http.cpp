// Push requests posted over HTTP to the push service of the publisher settings.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/push_client.h"

namespace platform {

// This install's own push player id, made once and kept in the store.
std::string InstallPlayerId(engine::Engine& engine) {
  auto& store = engine.store();
  std::string id = store.GetString(kPushPlayerIdKey);
  // Only an id of our own making is used: it goes into every request, and a stored value is no proof.
  const bool ours = id.size() == 36 && std::all_of(id.begin(), id.end(), [](char c) {
    return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
  if (ours) return id;
  std::random_device rd;
  std::mt19937_64 gen((uint64_t(rd()) << 32) ^ rd());
  uint64_t a = gen(), b = gen();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-4%03x-%04x-%012llx", unsigned(a >> 32), unsigned((a >> 16) & 0xffff),
                unsigned(a & 0x0fff), unsigned(0x8000 | ((b >> 48) & 0x3fff)),
                (unsigned long long)(b & 0xffffffffffffULL));
  id = buf;
  store.SetString(kPushPlayerIdKey, id);
  return id;
}

namespace {

class HttpPushClient : public PushClientBase {
 public:
  HttpPushClient(engine::Engine& engine, std::shared_ptr<WebClient> web, HttpPushSettings s)
      : engine_(engine), web_(std::move(web)), settings_(std::move(s)) {}

  PushState GetPermissionSubscriptionState() override {
    return {true, started_ && !settings_.serviceUrl.empty(), InstallPlayerId(engine_)};
  }

  void IdsAvailable(std::function<void(const PushIds&)> done) override {
    std::string id = InstallPlayerId(engine_);
    // Without a service to deliver through, the device counts as unregistered (no token).
    PushIds ids{id, settings_.serviceUrl.empty() ? "" : id};
    Later([done = std::move(done), ids] { done(ids); });
  }

  void PostNotification(const std::string& json, std::function<void(const std::string&)> success,
                        std::function<void(const std::string&)> failure) override {
    auto j = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!j.is_object() || settings_.serviceUrl.empty()) {
      std::string why = settings_.serviceUrl.empty() ? "no push service address" : "request is not a JSON object";
      Later([failure = std::move(failure), why] {
        if (failure) failure(why);
      });
      return;
    }
    j["app_id"] = appId_;
    std::vector<std::string> headers{"Content-Type: application/json; charset=utf-8"};
    if (!settings_.restKey.empty()) headers.push_back("Authorization: Basic " + settings_.restKey);
    web_->Post(settings_.serviceUrl, j.dump(), headers,
               [success = std::move(success), failure = std::move(failure)](const WebResponse& r) {
                 // The service answers 200 with an "errors" member when it refuses a request.
                 auto answer = nlohmann::json::parse(r.body, nullptr, false);
                 bool refused = answer.is_object() && answer.contains("errors");
                 if (r.error.empty() && !refused) {
                   if (success) success(r.body);
                 } else if (failure) {
                   failure(r.error.empty() ? r.body : r.error);
                 }
               });
  }

  void ClearNotifications() override {}

 private:
  engine::Engine& engine_;
  std::shared_ptr<WebClient> web_;
  HttpPushSettings settings_;
};

}  // namespace

std::shared_ptr<PushClientBase> MakeHttpPushClient(engine::Engine& engine, std::shared_ptr<WebClient> web,
                                                   HttpPushSettings settings) {
  return std::make_shared<HttpPushClient>(engine, std::move(web), std::move(settings));
}

}  // namespace platform
