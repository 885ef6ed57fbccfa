#pragma once
// The bridge to the app's native part (toasts, the more-games and exit web pages, native shares) and
// the receiver of its three messages. Persistent, in the first scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace platform {
class NativeBridge;
}

namespace game {

class WebViewController : public engine::Component {
 public:
  static WebViewController* instance;

  // --- scene settings ---
  std::shared_ptr<platform::NativeBridge> bridge;  // none: native calls change nothing but the flags
  std::string PackageName;                          // the app's package identifier

  bool showWebView = false;   // the more-games web view is showing
  bool showExitView = false;  // the exit web view is showing

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  void ShowToastMsg(const std::string& message);
  // Preloads the exit and more-games pages from the orchestrator's addresses.
  void LoadDummyUrls();
  void ShowMoreGames();
  // The back key with a web page configured: hides the open page, else shows the exit page.
  void BackPressedAction();
  // Calls a static method of the native activity class.
  void CallNative(const std::string& method, const std::vector<std::string>& args = {});

  // --- messages from the native side ---
  void OpenLink(const std::string& packageId);
  void ExitApp();
  void appHideWebView();
  // Routes a message by name; unknown ones are logged.
  void OnNativeMessage(const std::string& message, const std::string& argument);
};

}  // namespace game
