/*
 * Stands in for the native side by turning named calls into toasts, a web page overlay and
 * clipboard copies. CallStatic records and dispatches each call; the page's close and exit buttons
 * answer through SendMessage, whose messages the game gets from Pump. At most one toast and one
 * page exist at a time, each held as a root object that is destroyed before its replacement is
 * built. Pump must keep running, since it also takes expired toasts down.
 */
#include "platform/native_bridge_host.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "engine/ui.h"
#include "platform/overlay_ui.h"

namespace platform {
namespace {
std::string Arg(const std::vector<std::string>& args, size_t i) { return i < args.size() ? args[i] : std::string(); }
}  // namespace

NativeBridgeHost::~NativeBridgeHost() = default;

int NativeBridgeHost::CallCount(const std::string& method) const {
  return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

void NativeBridgeHost::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  // Recorded before the dispatch, so CallCount also counts methods that turn out to be unknown.
  calls_.push_back({method, args});
  if (method == "SetToastObj") {
    toastReady_ = true;
  } else if (method == "ShowToastMessage") {
    Toast(Arg(args, 0));
  } else if (method == "LoadDummyExitView") {
    preloadedExit_ = Arg(args, 0);
  } else if (method == "LoadDummyMoreGamesView") {
    preloadedMoreGames_ = Arg(args, 0);
  } else if (method == "showMoreGamesView") {
    ShowWebView(WebView::MoreGames, Arg(args, 0));
  } else if (method == "showExitView") {
    ShowWebView(WebView::Exit, Arg(args, 0));
  } else if (method == "hideWebView") {
    HideWebView();
  } else if (method == "FBShare") {
    Share(Arg(args, 0));
  } else if (method == "shareIt") {
    Share(shareLink);
  } else {
    engine::LogWarning("Native bridge: no method \"" + method + "\"");
  }
}

void NativeBridgeHost::Toast(const std::string& msg) {
  // The text is kept even when no engine is current and nothing can be drawn.
  toasts_.push_back(msg);
  if (!engine::Engine::HasCurrent()) return;
  if (toastRoot_) engine_.Destroy(toastRoot_);
  // Sort order 1000 + 20 = 1020 puts a toast above an open web page, whose root uses the default
  // 1000.
  toastRoot_ = overlay::MakeRoot(engine_, "NativeToast", overlay::kOverlaySortOrder + 20);
  auto* t = overlay::MakeText(toastRoot_, "Message", msg, {0, -420}, 40);
  t->color = engine::Color{1, 1, 1, 1};
  // A new toast replaces the old one and restarts the full time: shown at wall time 10 with the
  // default 2.5 seconds, it goes at the first Pump from 12.5 on.
  toastUntil_ = engine_.time().wallTime + toastSeconds;
}

namespace {
// One line of the 1600-unit address line at size 36.
constexpr size_t kAddressShownChars = 90;
}  // namespace

void NativeBridgeHost::ShowWebView(WebView kind, const std::string& address) {
  // Clears the previous page first, so the kind and address have to be set after it.
  HideWebView();
  webView_ = kind;
  webViewAddress_ = address;
  webRoot_ = overlay::MakeRoot(engine_, kind == WebView::Exit ? "NativeExitView" : "NativeMoreGamesView");
  overlay::MakeBackdrop(webRoot_, 0.96f);
  overlay::MakeText(webRoot_, "Title", kind == WebView::Exit ? "Before you go" : "More games", {0, 300}, 64);
  // The address line shows as much of the address as fits in one line of the page; the page opens
  // the whole address.
  std::string shown = address.empty() ? "(no page address)" : engine::Escaped(address);
  engine::CutText(shown, kAddressShownChars, 1);
  overlay::MakeText(webRoot_, "Address", shown, {0, 150}, 36);
  overlay::MakeButton(webRoot_, "OpenBtn", "Open in browser", {0, 0}, "NativeBridgeHost.OpenInBrowserClick",
                      [this] { OpenInBrowserClick(); });
  if (kind == WebView::Exit) {
    overlay::MakeButton(webRoot_, "ExitBtn", "Exit", {-250, -200}, "NativeBridgeHost.ExitClick", [this] { ExitClick(); });
    overlay::MakeButton(webRoot_, "StayBtn", "Stay", {250, -200}, "NativeBridgeHost.CloseWebViewClick",
                        [this] { CloseWebViewClick(); });
  } else {
    overlay::MakeButton(webRoot_, "CloseBtn", "Close", {0, -200}, "NativeBridgeHost.CloseWebViewClick",
                        [this] { CloseWebViewClick(); });
  }
}

void NativeBridgeHost::HideWebView() {
  if (webRoot_) engine_.Destroy(webRoot_);
  // The null root lets this run again with no page open, as ShowWebView does for the first page.
  webRoot_ = nullptr;
  webView_ = WebView::None;
  webViewAddress_.clear();
}

void NativeBridgeHost::OpenInBrowserClick() {
  // Opens the stored address, not the shortened text on screen, and leaves the page up. An empty
  // address does nothing.
  if (!webViewAddress_.empty()) engine_.app().OpenURL(webViewAddress_);
}

void NativeBridgeHost::CloseWebViewClick() {
  HideWebView();
  // Only queued here: the handler runs at a Pump, by which time the page is already gone. A
  // hideWebView call from the game closes the page without this message.
  SendMessage("appHideWebView");
}

void NativeBridgeHost::ExitClick() {
  HideWebView();
  SendMessage("ExitApp");
}

void NativeBridgeHost::Share(const std::string& link) {
  if (link.empty()) {
    Toast("Nothing to share");
    return;
  }
  engine_.app().CopyToClipboard(link);
  Toast("Link copied to the clipboard");
}

void NativeBridgeHost::Pump() {
  // Expiry comes before the events, so a toast raised by a message handler in this Pump is not
  // checked until the next one.
  if (toastRoot_ && engine_.time().wallTime >= toastUntil_) {
    engine_.Destroy(toastRoot_);
    toastRoot_ = nullptr;
  }
  events_.Pump();
}

}  // namespace platform
