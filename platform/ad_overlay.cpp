/*
 * Open builds the overlay's objects and then hands the options to the component that runs it. From
 * there Update drives everything: it reports the start once, counts down, reports completion once
 * and redraws the text. Close, reached from the button or from the countdown, destroys the overlay
 * and reports whether the countdown had finished.
 */
#include "platform/ad_overlay.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/overlay_ui.h"

namespace platform {

AdOverlay* AdOverlay::Open(engine::Engine& engine, Options options) {
  auto* root = overlay::MakeRoot(engine, "AdOverlay", overlay::kOverlaySortOrder + 10);
  overlay::MakeBackdrop(root, 0.95f);
  const std::string kind = options.rewarded ? "Rewarded video" : "Advertisement";
  overlay::MakeText(root, "Title", kind + " served by " + options.network, {0, 200}, 64);
  // It covers the game as a phone's advertisement covers the app: the game stands still under it.
  engine.AddCover(root);
  auto* view = root->AddComponent<AdOverlay>();
  // The options are moved only here, because the title above still reads the network name from
  // them.
  view->options = std::move(options);
  view->remaining_ = view->options.seconds;
  view->countdownText = overlay::MakeText(root, "Countdown", "", {0, 40}, 48);
  view->closeBtn = overlay::MakeButton(root, "CloseBtn", "Close", {0, -250}, "AdOverlay.Close", [view] { view->Close(); });
  if (view->options.rewarded) {
    // The video's own soundtrack: the one sound heard while it covers the game.
    auto* sound = root->AddComponent<engine::AudioSource>();
    sound->clip = "ad_video_menu_music";
    sound->loop = true;
    sound->volume = 0.6f;
    sound->Play();
  }
  // Fills in the countdown and button state now, so the overlay isn't blank before its first
  // Update.
  view->Refresh();
  return view;
}

void AdOverlay::Update() {
  if (closed_) return;
  if (!started_) {
    started_ = true;
    if (options.onStarted) options.onStarted();
  }
  if (!completed_) {
    // Unscaled time keeps the countdown running whatever the game's time scale is.
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 0) {
      remaining_ = 0;
      completed_ = true;
      if (options.onCompleted) options.onCompleted();
      if (options.autoClose) {
        Close();
        return;
      }
    }
  }
  Refresh();
}

void AdOverlay::Refresh() {
  // Rounded up, so 4.2 s left reads as 5 and 0 is reached only when the time is up.
  const int secs = int(std::ceil(remaining_));
  if (options.rewarded) {
    countdownText->text = completed_ ? "Reward earned" : "Reward in " + std::to_string(secs) + " s";
    closeBtn->gameObject()->SetActive(true);
    if (auto* label = closeBtn->gameObject()->Find("Label"))
      if (auto* t = label->GetComponent<engine::Text>()) t->text = completed_ ? "Close" : "Close (no reward)";
  } else {
    countdownText->text = completed_ ? "" : "You can close this in " + std::to_string(secs) + " s";
    closeBtn->gameObject()->SetActive(completed_);
  }
}

void AdOverlay::Close() {
  // A second call does nothing, so onClosed runs at most once.
  if (closed_) return;
  closed_ = true;
  // The callback and the result are copied out first, so the call after Destroy doesn't read this
  // component's members.
  auto onClosed = options.onClosed;
  bool done = completed_;
  engine().Destroy(gameObject());
  if (onClosed) onClosed(done);
}

}  // namespace platform
