#pragma once
// The application services of the desktop window: full screen, clipboard and quit through SDL.
// Whatever the window does not do (opening web addresses, reachability, vibration) goes on to the
// backend that was set before it.
#include <functional>
#include <memory>

#include "engine/application.h"

struct SDL_Window;

namespace frontend {

class DesktopBackend : public engine::AppBackend {
 public:
  DesktopBackend(SDL_Window* window, std::shared_ptr<engine::AppBackend> next);
  void OpenURL(const std::string& url) override { next_->OpenURL(url); }
  void Quit() override;
  void Vibrate() override { next_->Vibrate(); }
  engine::NetworkReachability reachability() override { return next_->reachability(); }
  void SetFullScreen(bool on) override;
  void CopyToClipboard(const std::string& text) override;
  // Within what the display can show; the window keeps its place on the screen.
  void SetWindowSize(int width, int height) override;
  void ShowControls() override {
    if (showControls) showControls();
  }
  std::function<void()> showControls;
  bool quitAsked() const { return quit_; }
  const std::shared_ptr<engine::AppBackend>& next() const { return next_; }

 private:
  SDL_Window* window_;
  std::shared_ptr<engine::AppBackend> next_;
  bool quit_ = false;
};

}  // namespace frontend
