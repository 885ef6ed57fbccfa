/*
 * Slides the pause page's buttons in and handles leaving the page. Resume, Retry and Restart first
 * cancel the time stop that GameManager may still have pending and then set the time scale back to
 * 1; in the other order of events a late stop could freeze the game.
 */
#include "game/level/pause_page.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/results/level_fail.h"

namespace game {

void PausePage::OnEnable() {
  auto& tweens = engine().tweens();
  // Home positions are recorded once, not on each opening: a page closed in mid-slide would
  // otherwise hand its half-way x on as the new home. Null entries store 0 to keep the indexes in
  // step.
  if (homeX_.size() != ObjToTween.size()) {
    homeX_.clear();
    for (auto* o : ObjToTween) homeX_.push_back(o ? o->localPosition().x : 0.f);
  }
  for (size_t i = 0; i < ObjToTween.size(); ++i) {
    auto* o = ObjToTween[i];
    if (!o) continue;
    // The old tween has to go before the position is reset, or it would go on moving the object
    // against the new one.
    tweens.Cancel(o);
    auto p = o->localPosition();
    p.x = homeX_[i];
    o->SetLocalPosition(p);
    tweens.MoveLocalXFrom(o, -1500, 1).SetEase(engine::Ease::EaseInOutBack);
  }
}

// The page's buttons make no click sound.
void PausePage::resumeBtnClicked() {
  CancelPendingStop();
  engine::Time::SetTimeScale(1);
  gameObject()->SetActive(false);
}

void PausePage::RetryBtnClicked() {
  // The page stays shown during the 0.2 s wait: a stop still pending would fire under it.
  CancelPendingStop();
  engine::Time::SetTimeScale(1);
  StartCoroutine(loadlf());
}

void PausePage::CancelPendingStop() {
  if (GameManager::instance) GameManager::instance->CancelStopTime();
}

engine::Task PausePage::loadlf() {
  co_await engine::WaitSeconds(0.2);
  // Set just before the load so that the fail scene finds this reason and not an earlier one.
  LevelFail::reason = LevelFail::Reason::GaveUp;
  engine().LoadScene("0_LevelFail");
}

void PausePage::RestartBtnClicked() {
  CancelPendingStop();
  // The time scale is global and would follow the player into the next scene if left at 0.
  engine::Time::SetTimeScale(1);
  Invoke([this] { engine().LoadScene("0_LevelSelection"); }, 0.2, "loadls");
}

void PausePage::SettingsBtnClicked() {
  PlayButtonSound();
  // Settings open without touching the time scale or the pending stop, so the game stays paused
  // behind them.
  if (settingsPage) settingsPage->SetActive(true);
}

void PausePage::SettingsBackBtnClicked() {
  PlayButtonSound();
  if (settingsPage) settingsPage->SetActive(false);
}

}  // namespace game
