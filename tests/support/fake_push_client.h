/*
 * Holds the ids, state and outcome that a test sets, and records the requests and clears made by
 * the code under test.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/push_client.h"

namespace platform {

// A scripted client for tests.
class FakePushClient : public PushClientBase {
 public:
  PushIds ids{"player-1", "token-1"};
  bool postSucceeds = true;
  // Independent of ids although both start with "player-1": changing one leaves the other as it
  // was.
  PushState state{true, true, "player-1"};
  std::vector<std::string> posted;  // every request, as posted
  int idsRequests = 0;
  int clears = 0;

  PushState GetPermissionSubscriptionState() override { return state; }
  void IdsAvailable(std::function<void(const PushIds&)> done) override;
  void PostNotification(const std::string& json, std::function<void(const std::string&)> success,
                        std::function<void(const std::string&)> failure) override;
  void ClearNotifications() override { ++clears; }
};

}  // namespace platform
