/*
 * Drives the visit through the Parts that the derived page hands over anew on each call. Showing
 * the page picks a price, Accept swaps the question for the progress panel and sets the filling
 * flag, Update fills the bar while that flag is set, and closing restores the question panel.
 */
#include "game/level/rest_stop_page.h"

#include <string>

#include "engine/random.h"
#include "game/core/sound_manager.h"

namespace game {

void RestStopPage::OnEnable() {
  Parts p = parts();
  if (p.prices.empty()) return;
  int i = engine::Random::Range(0, int(p.prices.size()));
  p.priceText->text = "$" + std::to_string(p.prices[i]);
}

void RestStopPage::Update() {
  Parts p = parts();
  if (!p.filling) return;
  p.bar->SetValue(p.bar->value() + 0.15f);
  if (p.bar->value() == p.bar->maxValue) {
    // filling is a reference, so this clears the derived page's own flag.
    p.filling = false;
    // Stays shown: a later visit in the level fills the bar with the close button already there.
    p.closeBtn->SetActive(true);
  }
}

void RestStopPage::Accept() {
  PlayButtonSound();
  Parts p = parts();
  p.prompt->SetActive(false);
  p.progress->SetActive(true);
  p.filling = true;
}

void RestStopPage::CancelBtnClicked() {
  PlayButtonSound();
  gameObject()->SetActive(false);
}

void RestStopPage::CloseBtnClicked() {
  PlayButtonSound();
  Parts p = parts();
  p.progress->SetActive(false);
  p.prompt->SetActive(true);
  p.bar->SetValue(0);
  gameObject()->SetActive(false);
}

}  // namespace game
