#pragma once
// Settings of our own ad network clients (the desktop stand-ins for the phone networks).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

struct SimAdSettings {
  double fillRate = 1.0;            // chance that a load fills, 0..1 (engine random source)
  double loadLatency = 1.5;         // seconds from a load request to its answer
  double interstitialSeconds = 5;   // countdown before an interstitial can be closed
  double videoSeconds = 15;         // watch time that earns a video's reward
  bool autoClose = false;           // ads close themselves at the end (unattended headless runs)
  bool showsFail = false;           // a filled ad then fails to play (show-failed events, failed results)
};

// Calls due after a delay of real time, run from the owner's pump.
class SimTimers {
 public:
  explicit SimTimers(engine::Engine& engine) : engine_(engine) {}
  void After(double seconds, std::function<void()> fn);
  void RunDue();
  double Now() const;

 private:
  engine::Engine& engine_;
  std::vector<std::pair<double, std::function<void()>>> pending_;
};

}  // namespace platform
