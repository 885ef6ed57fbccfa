#pragma once
// Application services on a Linux desktop: web and store addresses open in the system's opener
// (xdg-open, started with an argument list, never through a shell), and reachability comes from the
// network interfaces.
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/application.h"

namespace platform {

class DesktopAppBackend : public engine::AppBackend {
 public:
  ~DesktopAppBackend() override;
  void OpenURL(const std::string& url) override;
  engine::NetworkReachability reachability() override;
  void CopyToClipboard(const std::string& text) override { clipboard = text; }

  std::string opener = "xdg-open";
  // Headless runs log the address instead of starting a browser nobody sees.
  bool startOpener = true;
  std::string clipboard;  // the frontend hands it to the window system

 private:
  void Reap();
  std::vector<pid_t> children_;
};

}  // namespace platform
