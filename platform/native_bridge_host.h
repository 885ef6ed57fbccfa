#pragma once
// The native side on desktop and headless: toasts, the more-games and exit web pages as in-game
// overlays (showing the address, with a button that opens it in the system browser), and the share
// actions, which copy the link to the clipboard and say so in a toast. Every call is recorded.
#include <string>
#include <vector>

#include "platform/native_bridge.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace platform {

class NativeBridgeHost : public NativeBridge {
 public:
  enum class WebView { None, MoreGames, Exit };
  struct Call {
    std::string method;
    std::vector<std::string> args;
  };

  explicit NativeBridgeHost(engine::Engine& engine) : engine_(engine) {}
  ~NativeBridgeHost() override;
  void CallStatic(const std::string& method, const std::vector<std::string>& args) override;
  void Pump() override;

  // What "shareIt" shares (the publisher's share link).
  std::string shareLink;
  double toastSeconds = 2.5;

  const std::vector<Call>& calls() const { return calls_; }
  int CallCount(const std::string& method) const;
  const std::vector<std::string>& toasts() const { return toasts_; }
  WebView webView() const { return webView_; }
  const std::string& webViewAddress() const { return webViewAddress_; }
  const std::string& preloadedExit() const { return preloadedExit_; }
  const std::string& preloadedMoreGames() const { return preloadedMoreGames_; }
  engine::GameObject* webViewRoot() const { return webRoot_; }

  // The overlay's buttons (scripts press them by handler name).
  void OpenInBrowserClick();
  void CloseWebViewClick();  // the player closes the page: appHideWebView goes back
  void ExitClick();          // exit page: ExitApp goes back

 private:
  void Toast(const std::string& msg);
  void ShowWebView(WebView kind, const std::string& address);
  void HideWebView();
  void Share(const std::string& link);

  engine::Engine& engine_;
  std::vector<Call> calls_;
  std::vector<std::string> toasts_;
  bool toastReady_ = false;
  WebView webView_ = WebView::None;
  std::string webViewAddress_, preloadedExit_, preloadedMoreGames_;
  engine::GameObject* webRoot_ = nullptr;
  engine::GameObject* toastRoot_ = nullptr;
  double toastUntil_ = 0;
};

}  // namespace platform
