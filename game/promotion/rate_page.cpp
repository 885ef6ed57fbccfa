/*
 * Runs the rating pop-up from stars to result. Open clears the stars and hides both buttons,
 * StarClick reveals the button that fits the count, and either button saves the rated flag,
 * notifies listeners and closes the page.
 */
#include "game/promotion/rate_page.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/pop_in.h"

namespace game {

RatePage* RatePage::instance = nullptr;
// Static, so rate buttons can listen whether or not a page exists.
Notification RatePage::RateSuccessCallBack;

namespace {
void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void RatePage::OnCreate() {
  instance = this;
  gameObject()->SetActive(false);
}

void RatePage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RatePage::Open() {
  engine::Log("Show ratepopup");
  gameObject()->SetActive(true);
  for (auto* s : FillStars) Show(s, false);
  Show(ThankYouBtn, false);
  Show(RateBtn, false);
  if (AdManager::instance && !AdManager::instance->RateDesc.empty() && Desc) Desc->text = AdManager::instance->RateDesc;
  popin::DropIn(PopUp);
}

void RatePage::StarClick(int StarCount) {
  PlayButtonSound();
  Show(RateBtn, false);
  Show(ThankYouBtn, false);
  // Three stars fill indices 0 to 2 and bring up the thank-you button; a fourth brings up the rate
  // button instead.
  for (size_t i = 0; i < FillStars.size(); ++i) Show(FillStars[i], int(i) < StarCount);
  Show(StarCount < 4 ? ThankYouBtn : RateBtn, true);
}

void RatePage::RateClick() {
  PlayButtonSound();
  engine::Prefs::SetString(keys::kIsRated, "true");
  auto* ad = AdManager::instance;
  if (ad) {
    engine().app().OpenURL("market://details?id=" + ad->PackageName);
    // The coroutine is started on AdManager because this page deactivates itself a few lines
    // below, before the delayed coins are due.
    if (ad->RateCoins > 0)
      ad->StartCoroutine(ad->AddCoinsWithDelay(2, ad->RateCoins, AdManager::RewardDescType::Rating));
  }
  // Listeners run at once, inside this call, so the rate buttons are disabled before the page
  // closes.
  RateSuccessCallBack.Raise();
  Close();
}

void RatePage::ThankYouClick() {
  PlayButtonSound();
  engine::Prefs::SetString(keys::kIsRated, "true");
  RateSuccessCallBack.Raise();
  Close();
}

void RatePage::Close() { gameObject()->SetActive(false); }

}  // namespace game
