#pragma once
// Advertisement network 3: a service that loads by itself. It says whether it is supported, is started
// with a game id, says whether a placement is ready, and shows a placement with a result callback.
#include <functional>
#include <string>

#include "platform/event_queue.h"

namespace platform {

class AdNetwork3 {
 public:
  enum class ShowResult { Failed, Skipped, Finished };
  using ResultCallback = std::function<void(ShowResult)>;

  virtual ~AdNetwork3() = default;
  virtual bool isSupported() = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  // "" asks about the default placement.
  virtual bool IsReady(const std::string& placementId = "") = 0;
  // "" shows the default placement; the result arrives through a later Pump.
  virtual void Show(const std::string& placementId, ResultCallback onResult) = 0;
  virtual void Pump() { events_.Pump(); }

 protected:
  EventQueue events_;
};

}  // namespace platform
