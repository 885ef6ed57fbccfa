#pragma once
// The app's native activity as the game sees it: static methods called by their exact names, and
// messages sent back to the bridge object ("OpenLink" with a package id, "ExitApp", "appHideWebView").
// Messages reach the game only when the main loop pumps the bridge.
#include <functional>
#include <string>
#include <vector>

#include "platform/event_queue.h"

namespace platform {

class NativeBridge {
 public:
  using MessageHandler = std::function<void(const std::string& message, const std::string& argument)>;

  virtual ~NativeBridge() = default;
  // Calls the native class's static method; unknown methods are logged and ignored.
  virtual void CallStatic(const std::string& method, const std::vector<std::string>& args) = 0;
  // Where messages go (the bridge component).
  void SetMessageHandler(MessageHandler h) { handler_ = std::move(h); }
  // The native side sends a message; it arrives at the next Pump.
  void SendMessage(const std::string& message, const std::string& argument = "") {
    events_.Post([this, message, argument] {
      if (handler_) handler_(message, argument);
    });
  }
  virtual void Pump() { events_.Pump(); }

 protected:
  EventQueue events_;
  MessageHandler handler_;
};

}  // namespace platform
