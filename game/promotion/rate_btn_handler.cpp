/*
 * Keeps a rate button in step with the saved rated flag. Start reads the flag once, and while
 * enabled the button also listens for RatePage's notification, so it greys out as soon as the
 * player rates.
 */
#include "game/promotion/rate_btn_handler.h"

#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/rate_page.h"

namespace game {

void RateBtnHandler::Start() {
  auto* b = GetComponent<engine::Button>();
  if (!b) return;
  if (engine::Prefs::GetString(keys::kIsRated, "false") == "true") {
    b->interactable = false;
  } else {
    b->interactable = true;
    b->Bind("RateBtnHandler.RateClicked", [this] { RateClicked(); });
  }
}

void RateBtnHandler::OnEnable() {
  // The token must be kept for OnDisable: the listener list is static and outlives this component,
  // whose pointer the callback holds.
  token_ = RatePage::RateSuccessCallBack.Add([this] { SuccessCallBack(); });
}

void RateBtnHandler::OnDisable() {
  RatePage::RateSuccessCallBack.Remove(token_);
  // Tokens start at 1, so 0 matches no listener.
  token_ = 0;
}

void RateBtnHandler::RateClicked() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->ShowRatePopUp();
}

void RateBtnHandler::SuccessCallBack() {
  if (auto* b = GetComponent<engine::Button>()) b->interactable = false;
}

}  // namespace game
