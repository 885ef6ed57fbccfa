#include "game/results/pre_level_fail.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"
#include "game/results/level_fail.h"

namespace game {

PreLevelFail* PreLevelFail::instance = nullptr;

void PreLevelFail::Start() {
  if (fillanim) fillanim->SetFillAmount(0);
}

void PreLevelFail::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PreLevelFail::OnEnable() {
  instance = this;
  isShowLF = false;
  showLFStarted_ = false;
  if (fillanim) fillanim->SetFillAmount(0);
  if (preLFObj) preLFObj->SetActive(true);
  ReportPage(PageType::PreLF, GameEnums::currentLevelNumber, 0);
}

void PreLevelFail::Update() {
  if (!fillanim) return;
  // Frames, not seconds: the ring keeps filling while the game's time is stopped.
  if (fillanim->fillAmount < 1) {
    // Snap the last step so 200 steps of 0.005 fill the ring exactly, whatever the float rounding.
    float f = fillanim->fillAmount + 0.005f;
    fillanim->SetFillAmount(f > 1 - 1e-4f ? 1 : f);
    if (!isShowLF) return;
  }
  if (fillanim->fillAmount >= 1 && !isShowLF) {
    if (preLFObj) preLFObj->SetActive(false);
    ReportPage(PageType::LF, GameEnums::currentLevelNumber, 0);
    isShowLF = true;
  }
  if (isShowLF && !showLFStarted_) {
    showLFStarted_ = true;
    if (loadingPage) loadingPage->SetActive(true);
    StartCoroutine(ShowLF());
  }
}

engine::Task PreLevelFail::ShowLF() {
  co_await engine::WaitSeconds(1.5);
  LevelFail::reason = LevelFail::Reason::TimeUp;
  engine().LoadScene("0_LevelFail");
}

void PreLevelFail::WatchVideoToContinue() {
  PlayButtonSound();
  if (isShowLF) return;  // too late: the level-fail scene is on its way
  if (!AdManager::instance) {
    engine::Log("Rewarded video is not available; the countdown goes on");
    return;
  }
  // The result may arrive after the play scene is gone: reach the page through its instance then.
  AdManager::instance->ShowRewardVideoWithCallback([](bool rewarded) {
    if (PreLevelFail::instance) PreLevelFail::instance->OnRewardVideoResult(rewarded);
  });
}

void PreLevelFail::OnRewardVideoResult(bool rewarded) {
  if (!rewarded) return;
  // A video watched to the end pays even if the ring filled meanwhile: hiding the page ends the
  // pending hand-over.
  if (continueLevel) continueLevel();
}

PreLevelFail* AttachPreLevelFail(const PreLevelFailParts& parts) {
  if (!parts.page) {
    engine::LogError("AttachPreLevelFail: no page object");
    return nullptr;
  }
  if (parts.preLFObj == parts.page)
    engine::LogWarning("AttachPreLevelFail: the panel hidden at the hand-over is the page itself");
  auto* c = parts.page->AddComponent<PreLevelFail>();
  c->fillanim = parts.fillanim;
  c->preLFObj = parts.preLFObj;
  c->loadingPage = parts.loadingPage;
  c->continueLevel = parts.continueLevel;
  if (parts.watchVideoBtn)
    parts.watchVideoBtn->Bind("PreLevelFail.WatchVideoToContinue", [c] { c->WatchVideoToContinue(); });
  return c;
}

}  // namespace game
