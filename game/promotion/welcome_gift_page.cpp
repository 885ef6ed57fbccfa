/*
 * Shows the first-run gift and pays it on a claim. A claim disables the button, adds the coins
 * through CallbacksController and closes the page. Close also moves the start-up on by calling
 * LoadFirstScene, so hiding the page in another way would leave that step out.
 */
#include "game/promotion/welcome_gift_page.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/pop_in.h"

namespace game {

WelcomeGiftPage* WelcomeGiftPage::instance = nullptr;

void WelcomeGiftPage::OnCreate() {
  instance = this;
  gameObject()->SetActive(false);
}

void WelcomeGiftPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// XMLReader asks this before it opens the menu, so as not to do so while the gift is up.
bool WelcomeGiftPage::showing() const { return gameObject()->activeInHierarchy(); }

void WelcomeGiftPage::Open() {
  gameObject()->SetActive(true);
  // Undoes the disabling done by an earlier claim.
  if (ClaimBtn)
    if (auto* b = ClaimBtn->GetComponent<engine::Button>()) b->interactable = true;
  popin::DropIn(PopUp);
}

void WelcomeGiftPage::claimBtnClick() {
  PlayButtonSound();
  if (ClaimBtn) {
    auto* b = ClaimBtn->GetComponent<engine::Button>();
    if (b && !b->interactable) return;  // a second tap before the page closes pays nothing
    if (b) b->interactable = false;
  }
  if (CallbacksController::instance && AdManager::instance)
    CallbacksController::instance->AddCoins(AdManager::instance->WelcomeGiftReward,
                                            AdManager::RewardDescType::WelcomeGift, AdManager::RewardType::WelcomeGift);
  Close();
}

void WelcomeGiftPage::Close() {
  gameObject()->SetActive(false);
  if (AdManager::instance) AdManager::instance->LoadFirstScene();
}

}  // namespace game
