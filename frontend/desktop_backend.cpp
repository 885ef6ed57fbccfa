#include "frontend/desktop_backend.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/log.h"

namespace frontend {

DesktopBackend::DesktopBackend(SDL_Window* window, std::shared_ptr<engine::AppBackend> next)
    : window_(window), next_(next ? std::move(next) : std::make_shared<engine::AppBackend>()) {}

void DesktopBackend::Quit() {
  quit_ = true;
  next_->Quit();
}

void DesktopBackend::SetFullScreen(bool on) {
  // Desktop full screen keeps the display mode, so switching is instant and the canvas letterboxes.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    engine::LogWarning(std::string("Full screen could not be switched: ") + SDL_GetError());
  next_->SetFullScreen(on);
}

void DesktopBackend::SetWindowSize(int w, int h) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 &&
      usable.h > 0) {
    // Too big for the screen: the largest size of the same shape that fits.
    double fit = std::min({1.0, double(usable.w) / w, double(usable.h) / h});
    w = int(w * fit);
    h = int(h * fit);
  }
  SDL_SetWindowSize(window_, std::max(w, 320), std::max(h, 180));
  next_->SetWindowSize(w, h);
}

void DesktopBackend::CopyToClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    engine::LogWarning(std::string("The clipboard could not be set: ") + SDL_GetError());
  next_->CopyToClipboard(text);
}

}  // namespace frontend
