/*
 * Records requests such as quitting, vibrating or resizing, then passes them to the current
 * backend, so the state can be read back even under the default backend, which does nothing.
 */
#include "engine/application.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

bool IsOpenableUrl(const std::string& url) {
  std::string lower;
  lower.reserve(url.size());
  for (char c : url) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  bool scheme = false;
  for (const char* p : {"http://", "https://", "market://"}) {
    std::string_view pre(p);
    if (lower.size() > pre.size() && lower.compare(0, pre.size(), pre) == 0) scheme = true;
  }
  if (!scheme) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Compared as unsigned, so bytes from 0x80 up, as in UTF-8 text, do not count as negative and
    // pass.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

Application::Application() : backend_(std::make_shared<AppBackend>()) {}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    LogWarning("Refused to open the address \"" + Escaped(url) + "\": only http, https and market addresses are opened");
    return false;
  }
  opened_.push_back(url);
  backend_->OpenURL(url);
  return true;
}

void Application::Quit() {
  quit_ = true;
  backend_->Quit();
}

void Application::Vibrate() {
  ++vibrations_;
  backend_->Vibrate();
}

NetworkReachability Application::internetReachability() {
  return override_ ? reach_ : backend_->reachability();
}

void Application::SetFullScreen(bool on) {
  fullScreen_ = on;
  backend_->SetFullScreen(on);
}

void Application::SetWindowSize(int w, int h) {
  // A zero or negative size changes neither the kept size nor the backend's window.
  if (w <= 0 || h <= 0) return;
  windowWidth_ = w;
  windowHeight_ = h;
  backend_->SetWindowSize(w, h);
}

void Application::CopyToClipboard(const std::string& text) { backend_->CopyToClipboard(text); }

}  // namespace engine
