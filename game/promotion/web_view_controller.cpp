/*
 * Passes calls to the native side through bridge and routes the messages that come back by name.
 * Two flags track which web page is open: ShowMoreGames and BackPressedAction set them, and the
 * back key or the message appHideWebView clears them. Page addresses are read from AdManager at
 * the time of each call and are sent empty while there is none.
 */
#include "game/promotion/web_view_controller.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/promotion/ad_manager.h"
#include "platform/native_bridge.h"

namespace game {

WebViewController* WebViewController::instance = nullptr;

void WebViewController::OnCreate() {
  instance = this;
  if (bridge)
    bridge->SetMessageHandler([](const std::string& m, const std::string& a) {
      // Looks up instance instead of capturing this, so a message that arrives after the
      // controller is destroyed finds null and is dropped.
      if (instance) instance->OnNativeMessage(m, a);
    });
}

void WebViewController::Start() { CallNative("SetToastObj"); }

void WebViewController::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (bridge) bridge->SetMessageHandler(nullptr);
}

void WebViewController::CallNative(const std::string& method, const std::vector<std::string>& args) {
  if (bridge) bridge->CallStatic(method, args);
}

void WebViewController::ShowToastMsg(const std::string& message) {
  engine::Log("----------- callToShowToastMsg");
  CallNative("ShowToastMessage", {message});
}

void WebViewController::LoadDummyUrls() {
  auto* ad = AdManager::instance;
  CallNative("LoadDummyExitView", {ad ? ad->ExitLink : std::string()});
  CallNative("LoadDummyMoreGamesView", {ad ? ad->MgLink : std::string()});
}

void WebViewController::ShowMoreGames() {
  showWebView = true;
  CallNative("showMoreGamesView", {AdManager::instance ? AdManager::instance->MgLink : std::string(), PackageName});
}

void WebViewController::BackPressedAction() {
  // One press clears one flag. If both are set, the more-games flag goes first and the exit flag
  // takes a second press.
  if (showWebView) {
    CallNative("hideWebView");
    showWebView = false;
  } else if (showExitView) {
    CallNative("hideWebView");
    showExitView = false;
  } else {
    CallNative("showExitView", {AdManager::instance ? AdManager::instance->ExitLink : std::string(), PackageName});
    showExitView = true;
  }
}

void WebViewController::OpenLink(const std::string& packageId) {
  engine::Log("---------- OpenLink=" + engine::Escaped(packageId));
  engine().app().OpenURL("market://details?id=" + packageId);
}

void WebViewController::ExitApp() {
  engine::Log("----------ExitApp---");
  engine().app().Quit();
}

void WebViewController::appHideWebView() {
  // Only the flags change here; no hide call goes back to the native side.
  engine::Log("---------- appHideWebView");
  showWebView = false;
  showExitView = false;
}

void WebViewController::OnNativeMessage(const std::string& message, const std::string& argument) {
  if (message == "OpenLink")
    OpenLink(argument);
  else if (message == "ExitApp")
    ExitApp();
  else if (message == "appHideWebView")
    appHideWebView();
  else
    engine::LogWarning("---------- unknown native message " + engine::Escaped(message));
}

}  // namespace game
