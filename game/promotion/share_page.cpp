/*
 * Runs the share pop-up: it hides itself on creation, drops in with the configured text when there
 * is one, and on a share tap records the share, pays any coins and closes.
 */
#include "game/promotion/share_page.h"

#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/pop_in.h"

namespace game {

SharePage* SharePage::instance = nullptr;

void SharePage::OnCreate() {
  instance = this;
  gameObject()->SetActive(false);
}

void SharePage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SharePage::Open() {
  gameObject()->SetActive(true);
  if (AdManager::instance && !AdManager::instance->ShareDesc.empty() && Desc) Desc->text = AdManager::instance->ShareDesc;
  popin::DropIn(PopUp);
  popin::ScaleIn(CloseBtn, 0.5f, 2.5f);
}

void SharePage::ShareClick() {
  PlayButtonSound();
  engine::Prefs::SetString(keys::kIsFBShared, "true");
  if (auto* ad = AdManager::instance) {
    ad->FacebookShare(0);
    // The coroutine runs on the orchestrator, not on this page, which Close deactivates just
    // below.
    if (ad->ShareCoins > 0)
      ad->StartCoroutine(ad->AddCoinsWithDelay(2, ad->ShareCoins, AdManager::RewardDescType::Sharing));
  }
  Close();
}

void SharePage::Close() { gameObject()->SetActive(false); }

}  // namespace game
