#pragma once
// Player sign-in, ten achievements unlocked by completing chosen levels, and one leaderboard of level
// scores. Nothing here blocks play: without a signed-in player every report is skipped.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"

namespace platform {
class GameServicesClient;
}

namespace game {

class PlayServicesController : public engine::Component {
 public:
  static PlayServicesController* instance;

  // --- scene settings (publisher settings) ---
  std::string LeaderBoardId;                             // the only leaderboard
  std::array<std::string, 10> AchievementIdSettings;     // achievements 1 to 10
  std::vector<int32_t> UnlockAchievementsInLvls;         // element i: the level that unlocks achievement i + 1

  // --- run time ---
  std::array<std::string, 10> AchievementIds;  // filled when the scene starts
  bool IsCheckedSignIn = false;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  // Once per process: interactive the first time ever, silent once the player has signed in before.
  void CheckAutoSignIn();
  void SignIn();
  void SignInCallback(bool success);
  void ShowLeaderBoards();
  void ShowAchievements();
  void Check_UnlockAchievement(int32_t levelNumber);
  void SubmitScoreToLB(int32_t score);

 private:
  platform::GameServicesClient& client();
};

}  // namespace game
