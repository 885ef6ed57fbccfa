#pragma once
// The level-complete page of "0_LevelComplete": opens the next level, counts up the run's score in a
// chain of counters and credits the total in coins at the end of the chain.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class LevelComplete : public engine::Component {
 public:
  static LevelComplete* instance;

  std::vector<int> levelScore;                // by level number 1..15; element 0 unused
  std::vector<engine::GameObject*> objToTween;  // slide in when the page opens
  std::vector<engine::GameObject*> AllBtns;     // inactive until the chain ends
  engine::GameObject* levelScoreText = nullptr;
  engine::GameObject* remainingTimeScoreText = nullptr;
  engine::GameObject* penalityScoreText = nullptr;
  engine::GameObject* totalScoretext = nullptr;
  engine::GameObject* loadingPage = nullptr;
  int thisLevelScore = 0;
  int remainingTime = 1000;  // the time bonus is the same for every run
  int penality = 0;          // the game has no fines or damage deductions
  int totalScoreVal = 0;

  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // The chain, each step started by the one before.
  void AssignLevelScore();
  void RemainingTimeScore();
  void DamageAndPenalityScore();
  void TotalScore();
  void MoveButtonsPos();
  void UpdateTotalCoins();
  void LevelScoreUpdateCallBack(int value);
  void RemainingTimeupdateCallback(int value);
  void DamageAndPenalityScoreUpdateCallback(int value);
  void TotalScoreUpdateCallback(int value);

  void HomeBtnClicked();
  void NextBtnClicked();
  void LoadMenu();
  void LoadLevelSelection();

  // The level score of a level number; 0 with a log line for a number the table does not cover.
  int ScoreOfLevel(int level) const;
  // The whole run's score: level score + time bonus + penalty.
  int RunTotal(int level) const;

 private:
  void Count(int target, void (LevelComplete::*show)(int), void (LevelComplete::*next)());
  std::vector<engine::Vec3> homes_;
  std::vector<engine::Vec3> btnHomes_;
  bool credited_ = false;
};

// The compiled-in level scores (16 entries, element 0 unused).
const std::vector<int>& DefaultLevelScores();

}  // namespace game
