/*
 * Connects the player to the platform's game services and reports finished levels and scores
 * there. Start sets up the client, copies the scene's achievement ids into the run-time array,
 * describes them and then tries to sign in. Sign-in results come back through SignInCallback,
 * which stores the preference that decides whether the next automatic attempt is silent. Each
 * request checks authentication anew: the two Show methods start a sign-in when it is missing,
 * while the report methods just return.
 */
#include "game/services/play_services_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "platform/service_slots.h"

namespace game {

PlayServicesController* PlayServicesController::instance = nullptr;

void PlayServicesController::OnCreate() {
  instance = this;
  IsCheckedSignIn = false;
}

void PlayServicesController::OnDestroy() {
  // A newer controller may already have taken the pointer in its OnCreate, so an older one
  // destroyed later must not clear it.
  if (instance == this) instance = nullptr;
}

platform::GameServicesClient& PlayServicesController::client() { return platform::GameServices(engine()); }

void PlayServicesController::Start() {
  auto& c = client();
  c.Initialize(platform::GameServicesConfig{true});
  c.SetDefaultLeaderboard(LeaderBoardId);
  engine::Log(std::string("Game services: local player authenticated=") + (c.IsAuthenticated() ? "True" : "False"));
  AchievementIds = AchievementIdSettings;
  std::vector<platform::GameServicesClient::AchievementInfo> all;
  for (size_t i = 0; i < AchievementIds.size(); ++i) {
    std::string title = "Achievement " + std::to_string(i + 1);
    if (i < UnlockAchievementsInLvls.size()) title = "Complete level " + std::to_string(UnlockAchievementsInLvls[i]);
    // An empty id is skipped but keeps its number. With unlock levels {3, 7}, slot 0 is titled
    // "Complete level 3" and slot 2 falls back to "Achievement 3".
    if (!AchievementIds[i].empty()) all.push_back({AchievementIds[i], title});
  }
  c.DescribeAchievements(all);
  // Signing in when the game starts lets the first completed level report at once.
  CheckAutoSignIn();
}

void PlayServicesController::CheckAutoSignIn() {
  if (IsCheckedSignIn) return;
  if (engine::Prefs::GetString(keys::kIsGoogleAuthenticate, "false") == "false") {
    SignIn();
  } else {
    client().Authenticate(true, [](bool ok) {
      // Goes through the static pointer instead of capturing this, so a reply that arrives after
      // OnDestroy finds null and is dropped.
      if (instance) instance->SignInCallback(ok);
    });
  }
  IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
  if (client().IsAuthenticated()) return;
  client().Authenticate(false, [](bool ok) {
    if (instance) instance->SignInCallback(ok);
  });
}

void PlayServicesController::SignInCallback(bool success) {
  if (success) {
    // Only success writes the preference; a failed attempt leaves the stored value as it was.
    engine::Prefs::SetString(keys::kIsGoogleAuthenticate, "true");
    engine::Log("Game services: signed in");
  } else {
    engine::Log("Game services: sign-in failed");
  }
}

void PlayServicesController::ShowLeaderBoards() {
  if (client().IsAuthenticated()) {
    client().ShowLeaderboardUI();
  } else {
    // The request itself is not kept: once signed in, the player has to ask for the leaderboard
    // again.
    SignIn();
    engine::Log("Cannot show leaderboard: not authenticated");
  }
}

void PlayServicesController::ShowAchievements() {
  if (client().IsAuthenticated()) {
    client().ShowAchievementsUI();
  } else {
    SignIn();
    engine::Log("Cannot show Achievements, not logged in");
  }
}

void PlayServicesController::Check_UnlockAchievement(int32_t n) {
  auto it = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), n);
  if (it == UnlockAchievementsInLvls.end()) return;
  // The level's place in the list is the achievement's index: with {3, 7}, level 7 gives i = 1,
  // the second achievement. A level listed twice reports only its first place.
  size_t i = size_t(it - UnlockAchievementsInLvls.begin());
  if (i >= AchievementIds.size()) return;  // more levels listed than there are achievements
  if (!client().IsAuthenticated()) return;
  client().ReportProgress(AchievementIds[i], 100.0, [](bool ok) {
    engine::Log(std::string("Achievement unlocked") + (ok ? "True" : "False"));
  });
}

void PlayServicesController::SubmitScoreToLB(int32_t score) {
  if (!client().IsAuthenticated()) return;
  client().ReportScore(int64_t(score), LeaderBoardId, [](bool ok) {
    engine::Log(std::string("Score submitted to LB") + (ok ? "True" : "False"));
  });
}

}  // namespace game
