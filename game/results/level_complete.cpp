#include "game/results/level_complete.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/level_selection.h"
#include "game/menus/slide_in.h"
#include "game/promotion/ad_manager.h"

namespace game {

LevelComplete* LevelComplete::instance = nullptr;

const std::vector<int>& DefaultLevelScores() {
  // Each level pays its score plus the 1000 bonus: 1500 for level 1 rising by 100 a level, so the two
  // first levels buy the second truck (3000) and the whole game earns 33000.
  static const std::vector<int> scores = {0,    500,  600,  700,  800,  900,  1000, 1100,
                                          1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900};
  return scores;
}

namespace {
constexpr float kCountSeconds = 1.2f;

void SetLabel(engine::GameObject* o, int value) {
  if (!o) return;
  if (auto* t = o->GetComponent<engine::Text>()) t->text = std::to_string(value);
}
}  // namespace

void LevelComplete::OnCreate() {
  instance = this;
  homes_ = HomePositions(objToTween);
  btnHomes_ = HomePositions(AllBtns);
}

void LevelComplete::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelComplete::OnEnable() { SlideAllIn(objToTween, homes_, engine::Ease::EaseInOutBack); }

int LevelComplete::ScoreOfLevel(int level) const {
  if (level < 1 || level >= int(levelScore.size())) {
    engine::LogError("LevelComplete: no score for level " + std::to_string(level) + "; counting 0");
    return 0;
  }
  return levelScore[level];
}

int LevelComplete::RunTotal(int level) const { return ScoreOfLevel(level) + 1000 + 0; }

void LevelComplete::Start() {
  if (auto* sm = Sound_Manager::_instance) {
    sm->Stop_AllSounds();
    if (sm->Sound_Win) sm->Sound_Win->Play();
  }
  int level = LevelSelection::levelToLoad;
  int n = GameEnums::LevelsUnlocked();
  if (level >= n && level <= 15) GameEnums::SetLevelsUnlocked(n + 1);
  Invoke([this] { AssignLevelScore(); }, kCountSeconds, "AssignLevelScore");
  ReportPage(PageType::LC, level, RunTotal(level));
}

void LevelComplete::Count(int target, void (LevelComplete::*show)(int), void (LevelComplete::*next)()) {
  auto& tw = engine().tweens().Value(gameObject(), 0, float(target), kCountSeconds).SetEase(engine::Ease::Linear);
  tw.OnUpdate([this, show](float v) { (this->*show)(int(std::lround(v))); });
  tw.OnComplete([this, show, next, target] {
    (this->*show)(target);  // the count always ends exactly on its target
    (this->*next)();
  });
}

void LevelComplete::AssignLevelScore() {
  thisLevelScore = ScoreOfLevel(LevelSelection::levelToLoad);
  Count(thisLevelScore, &LevelComplete::LevelScoreUpdateCallBack, &LevelComplete::RemainingTimeScore);
}

void LevelComplete::RemainingTimeScore() {
  remainingTime = 1000;
  Count(remainingTime, &LevelComplete::RemainingTimeupdateCallback, &LevelComplete::DamageAndPenalityScore);
}

void LevelComplete::DamageAndPenalityScore() {
  penality = 0;
  Count(penality, &LevelComplete::DamageAndPenalityScoreUpdateCallback, &LevelComplete::TotalScore);
}

void LevelComplete::TotalScore() {
  totalScoreVal = thisLevelScore + remainingTime + penality;
  Count(totalScoreVal, &LevelComplete::TotalScoreUpdateCallback, &LevelComplete::MoveButtonsPos);
}

void LevelComplete::LevelScoreUpdateCallBack(int v) { SetLabel(levelScoreText, v); }
void LevelComplete::RemainingTimeupdateCallback(int v) { SetLabel(remainingTimeScoreText, v); }
void LevelComplete::DamageAndPenalityScoreUpdateCallback(int v) { SetLabel(penalityScoreText, v); }
void LevelComplete::TotalScoreUpdateCallback(int v) { SetLabel(totalScoretext, v); }

void LevelComplete::MoveButtonsPos() {
  for (size_t i = 0; i < AllBtns.size(); ++i) {
    if (!AllBtns[i]) continue;
    AllBtns[i]->SetActive(true);
    SlideInX(AllBtns[i], btnHomes_[i], engine::Ease::EaseInOutBack);
  }
  Invoke([this] { UpdateTotalCoins(); }, 1.5, "UpdateTotalCoins");
}

void LevelComplete::UpdateTotalCoins() {
  if (credited_) return;  // one credit per visit
  credited_ = true;
  // A damaged store value near the integer limit must not wrap into debt.
  int64_t sum = int64_t(GameEnums::TotalCoins()) + totalScoreVal;
  GameEnums::SetTotalCoins(int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
  engine::Log("Level complete: credited " + std::to_string(totalScoreVal) + " coins, total " +
              std::to_string(GameEnums::TotalCoins()));
}

void LevelComplete::HomeBtnClicked() {
  PlayButtonSound();
  if (loadingPage) loadingPage->SetActive(true);
  if (!IsInvoking("LoadMenu")) Invoke([this] { LoadMenu(); }, 2.0, "LoadMenu");
}

void LevelComplete::NextBtnClicked() {
  PlayButtonSound();
  if (loadingPage) loadingPage->SetActive(true);
  if (!IsInvoking("LoadLevelSelection")) Invoke([this] { LoadLevelSelection(); }, 2.0, "LoadLevelSelection");
}

void LevelComplete::LoadMenu() { engine().LoadScene("0_MenuScene"); }
void LevelComplete::LoadLevelSelection() { engine().LoadScene("0_LevelSelection"); }

}  // namespace game
