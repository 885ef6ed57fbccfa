/*
 * Holds the client's settings and defers notification handlers through a queue. Open and Receive
 * queue a call with copies of the handler and notification, and Poll runs what was queued before
 * it began. Without a handler, opened notifications are kept until one is set, while received ones
 * are dropped.
 */
#include "platform/push_client.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace platform {

void PushClientBase::StartInit(const std::string& appId, const std::string& senderId) {
  appId_ = appId;
  senderId_ = senderId;
  started_ = true;
}

void PushClientBase::SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) {
  logLevel_ = logLevel;
  visualLevel_ = visualLevel;
}

void PushClientBase::Poll() {
  // Callbacks queued by callbacks wait for the next poll, so a chain of posts advances frame by frame.
  auto due = std::move(queue_);
  // A moved-from vector has no guaranteed contents, so it is emptied before callbacks add to it.
  queue_.clear();
  for (auto& fn : due) fn();
}

void PushClientBase::SetNotificationOpenedHandler(NotificationHandler h) {
  opened_ = std::move(h);
  // Setting an empty handler keeps the early notifications for a later one.
  if (!opened_) return;
  for (auto& n : openedEarly_) Later([h = opened_, n] { h(n); });
  openedEarly_.clear();
}

void PushClientBase::Open(const PushNotification& n) {
  if (opened_)
    Later([h = opened_, n] { h(n); });
  else
    openedEarly_.push_back(n);
}

void PushClientBase::Receive(const PushNotification& n) {
  if (received_) Later([h = received_, n] { h(n); });
}

PushNotification PushClientBase::FromRequest(const std::string& json) {
  PushNotification n;
  auto j = nlohmann::json::parse(json, nullptr, false);
  // Parsing does not throw here; malformed text fails this test and gives an empty notification.
  if (!j.is_object()) return n;
  if (auto c = j.find("contents"); c != j.end() && c->is_object())
    if (auto en = c->find("en"); en != c->end() && en->is_string()) n.body = en->get<std::string>();
  if (auto d = j.find("data"); d != j.end() && d->is_object()) {
    n.hasAdditionalData = true;
    // Strings are stored without quotes, other values as JSON text: 5 becomes "5".
    for (auto& [k, v] : d->items()) n.additionalData[k] = v.is_string() ? v.get<std::string>() : v.dump();
  }
  return n;
}

}  // namespace platform
