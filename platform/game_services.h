#pragma once
// Game-services client: player sign-in, achievements by id, one leaderboard of 64-bit scores, and the
// platform's two screens. Every result callback runs from the client's pump on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

struct GameServicesConfig {
  bool debugLog = false;
};

using SuccessCallback = std::function<void(bool success)>;

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  // Starts the client with the configuration and makes it the active social platform.
  virtual void Initialize(const GameServicesConfig& config) = 0;
  // The leaderboard the leaderboard screen opens on.
  virtual void SetDefaultLeaderboard(const std::string& leaderboardId) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Interactive shows the platform's sign-in; silent signs in only a player known from before.
  virtual void Authenticate(bool silent, SuccessCallback done) = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent, SuccessCallback done) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, SuccessCallback done) = 0;
  // The game's achievements with their titles, for a platform that draws its own screens.
  struct AchievementInfo {
    std::string id, title;
  };
  virtual void DescribeAchievements(const std::vector<AchievementInfo>& all) {}
  // Runs the callbacks that are due (the engine pump calls it once per frame).
  virtual void Poll() = 0;
};

// Shared queue of callbacks run by Poll.
class GameServicesBase : public GameServicesClient {
 public:
  void Poll() override;

 protected:
  void Later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
  std::vector<std::function<void()>> queue_;
};

// Desktop game services: a local player, the unlocked achievements and the best score kept in the
// store, and the two screens drawn as pages over the game.
std::shared_ptr<GameServicesClient> MakeLocalGameServices(engine::Engine& engine);

// Store keys of the desktop game services.
inline constexpr const char* kLocalPlayerKey = "platform.gs.player";                 // the signed-in name
inline constexpr const char* kLocalAchievementPrefix = "platform.gs.achievement.";   // + id: percent, text
inline constexpr const char* kLocalAchievementIndexKey = "platform.gs.achievements";  // ids, one a line
inline constexpr const char* kLocalBestScorePrefix = "platform.gs.best.";            // + id: score, text

}  // namespace platform
