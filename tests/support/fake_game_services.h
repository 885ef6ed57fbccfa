/*
 * Keeps what callers pass in public fields for a test to read, with two switches that decide the
 * outcomes. A report is recorded whether it is set to succeed or fail, and without checking for a
 * sign-in.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_services.h"

namespace platform {

// A scripted client for tests: each call is recorded; sign-in and reports succeed or fail by setting.
class FakeGameServices : public GameServicesBase {
 public:
  bool signInSucceeds = true;
  bool reportsSucceed = true;
  // Turned on when a successful sign-in is delivered, not when it is asked for; a failed one
  // leaves it unchanged, and a test may set it directly.
  bool authenticated = false;
  bool initialized = false;
  GameServicesConfig config;
  std::string defaultLeaderboard;
  std::vector<bool> authCalls;  // the silent flag of each sign-in asked for
  struct Progress {
    std::string id;
    double percent;
  };
  std::vector<Progress> progress;
  struct Score {
    int64_t score;
    std::string leaderboard;
  };
  std::vector<Score> scores;
  int leaderboardShown = 0;
  int achievementsShown = 0;

  void Initialize(const GameServicesConfig& c) override {
    initialized = true;
    config = c;
  }
  void SetDefaultLeaderboard(const std::string& id) override { defaultLeaderboard = id; }
  bool IsAuthenticated() const override { return authenticated; }
  void Authenticate(bool silent, SuccessCallback done) override;
  void ShowLeaderboardUI() override { ++leaderboardShown; }
  void ShowAchievementsUI() override { ++achievementsShown; }
  void ReportProgress(const std::string& id, double percent, SuccessCallback done) override;
  void ReportScore(int64_t score, const std::string& lb, SuccessCallback done) override;
  // Each call replaces the previous list, unlike progress and scores, which grow with every
  // report.
  void DescribeAchievements(const std::vector<AchievementInfo>& all) override { described = all; }
  std::vector<AchievementInfo> described;
};

}  // namespace platform
