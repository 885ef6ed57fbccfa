#pragma once
// The desktop face of a shown advertisement: a full-screen overlay naming the network that serves it,
// with a countdown. An interstitial can be closed once its countdown ends; a rewarded video can be
// closed at any time, and earns its reward only when watched to the end. It covers the game (the
// engine runs covered frames while it is open) and counts real time.
#include <functional>
#include <string>

#include "engine/component.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace platform {

class AdOverlay : public engine::Component {
 public:
  struct Options {
    std::string network;  // "network 1"
    bool rewarded = false;
    double seconds = 5;
    bool autoClose = false;           // closes itself when the countdown ends
    std::function<void()> onStarted;  // first frame on screen
    std::function<void()> onCompleted;  // countdown reached zero
    std::function<void(bool completed)> onClosed;
  };

  // Builds the overlay on a top canvas; it removes itself when closed.
  static AdOverlay* Open(engine::Engine& engine, Options options);

  void Update() override;
  // The close button.
  void Close();
  bool completed() const { return completed_; }
  double remaining() const { return remaining_; }

  Options options;
  engine::Text* countdownText = nullptr;
  engine::Button* closeBtn = nullptr;

 private:
  void Refresh();
  double remaining_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool closed_ = false;
};

}  // namespace platform
