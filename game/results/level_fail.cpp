#include "game/results/level_fail.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/menus/level_selection.h"
#include "game/promotion/ad_manager.h"

namespace game {

LevelFail* LevelFail::instance = nullptr;
LevelFail::Reason LevelFail::reason = LevelFail::Reason::TimeUp;

std::string LevelFail::ReasonText(Reason r) {
  switch (r) {
    case Reason::GaveUp: return "You gave the level up. Try again!";
    case Reason::Wrecked: return "Your truck was wrecked. Try again!";
    case Reason::TimeUp: break;
  }
  return "Time ran out. Try again!";
}

void LevelFail::OnCreate() { instance = this; }
void LevelFail::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelFail::Start() {
  if (reasonText) reasonText->text = ReasonText(reason);
  reason = Reason::TimeUp;  // the next fail says its own
  if (auto* sm = Sound_Manager::_instance) {
    sm->Stop_AllSounds();
    if (sm->Sound_Fail) sm->Sound_Fail->Play();
  }
  ReportPage(PageType::LF, LevelSelection::levelToLoad - 1, 0);
}

void LevelFail::HomeBtnClicked() {
  PlayButtonSound();
  if (loadingPage) loadingPage->SetActive(true);
  if (!IsInvoking("LoadMenu")) Invoke([this] { LoadMenu(); }, 2.0, "LoadMenu");
}

void LevelFail::RetryBtnClicked() {
  PlayButtonSound();
  if (loadingPage) loadingPage->SetActive(true);
  if (!IsInvoking("LoadLevelSelection")) Invoke([this] { LoadLevelSelection(); }, 2.0, "LoadLevelSelection");
}

void LevelFail::LoadMenu() { engine().LoadScene("0_MenuScene"); }
void LevelFail::LoadLevelSelection() { engine().LoadScene("0_LevelSelection"); }

}  // namespace game
