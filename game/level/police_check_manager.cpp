/*
 * Runs one police check per showing of the page: enabling it starts a coroutine that sets
 * isPoliceChecking after 0.1 s, Update then fills the bar frame by frame, and ContinueBtnClicked
 * empties it for the next showing.
 */
#include "game/level/police_check_manager.h"

#include "game/core/sound_manager.h"

namespace game {

PoliceCheckManager* PoliceCheckManager::instance = nullptr;

void PoliceCheckManager::OnCreate() { instance = this; }

void PoliceCheckManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PoliceCheckManager::OnEnable() { StartCoroutine(StartPoliceChecking()); }

engine::Task PoliceCheckManager::StartPoliceChecking() {
  co_await engine::WaitSeconds(0.1);
  isPoliceChecking = true;
}

void PoliceCheckManager::Update() {
  if (!isPoliceChecking) return;
  policeCheckFillBar->SetValue(policeCheckFillBar->value() + 0.25f);
  // Steps of 0.25 are exact in floating point, so a bar going from 0 to 100 meets its maximum
  // after 400 updates.
  if (policeCheckFillBar->value() == policeCheckFillBar->maxValue) {
    isPoliceChecking = false;
    continueBtn->SetActive(true);
  }
}

void PoliceCheckManager::ContinueBtnClicked() {
  PlayButtonSound();
  policeCheckFillBar->SetValue(0);
  continueBtn->SetActive(false);
  gameObject()->SetActive(false);
}

}  // namespace game
