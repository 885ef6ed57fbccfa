#pragma once
// Scriptable network 3 for tests: support and readiness are switches; a show keeps its result callback
// until the test finishes it with Finish(result), delivered at the next Pump.
#include <string>
#include <vector>

#include "platform/ad_network3.h"

namespace platform {

class FakeAdNetwork3 : public AdNetwork3 {
 public:
  bool isSupported() override { return supported; }
  void Initialize(const std::string& gameId) override { initializedWith = gameId; }
  bool IsReady(const std::string& placementId) override { return ready; }
  void Show(const std::string& placementId, ResultCallback onResult) override {
    shownPlacements.push_back(placementId);
    pendingResult_ = std::move(onResult);
  }
  // Sends the result of the last show.
  void Finish(ShowResult result) {
    auto cb = std::move(pendingResult_);
    pendingResult_ = nullptr;
    events_.Post([cb, result] {
      if (cb) cb(result);
    });
  }
  bool showing() const { return bool(pendingResult_); }

  bool supported = true;
  bool ready = false;
  std::string initializedWith;
  std::vector<std::string> shownPlacements;

 private:
  ResultCallback pendingResult_;
};

}  // namespace platform
