#pragma once
// The whole journey of a player, headless: first scene, menu, level selection, garage, the play scene
// driven by the autopilot, level complete with its counters, and back to the level selection, for a
// number of levels in order; it buys the next truck whenever the coins allow. One line per scene goes
// to out; the summary gives the levels played, the coins and the trucks.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/frame_driver.h"

namespace engine {
class Engine;
}

namespace app {

class Journey : public FrameDriver {
 public:
  // Makes the driver of one level once its play scene is open (the autopilot); nullptr when there is
  // none, which ends the journey as failed.
  using PilotFactory = std::function<std::unique_ptr<FrameDriver>(engine::Engine&, int level)>;

  Journey(engine::Engine& engine, int levels, PilotFactory pilot, std::ostream& out);
  ~Journey() override;

  void Step() override;
  bool Done() const override { return done_ || failed_; }
  int ExitStatus() const override { return failed_ ? 1 : 0; }
  void Stop(const std::string& reason) override;
  std::string Summary() const override;

  int levelsCompleted() const { return levelsDone_; }
  int trucksBought() const { return bought_; }
  int coinsEarned() const { return earned_; }
  int coinsSpent() const { return spent_; }
  const std::string& failure() const { return failure_; }

 private:
  void Enter(const std::string& scene);
  void Fail(const std::string& why);
  // Presses the active button bound to handler; a missing one fails the journey when required.
  bool Press(const std::string& handler, const std::string& arg = {}, bool required = true);
  // Coins that came from elsewhere than levels and purchases (welcome gift, rewards).
  int OtherCoins() const;
  void Menu();
  void LevelSelection();
  void Garage();
  void Play();
  void LevelComplete();
  void LevelFail();
  void FirstScene();
  double InScene() const;

  engine::Engine& engine_;
  int levels_;
  PilotFactory pilotFactory_;
  std::ostream& out_;
  std::unique_ptr<FrameDriver> pilot_;
  std::string scene_;
  double enteredAt_ = 0;
  bool acted_ = false;
  bool done_ = false;
  bool failed_ = false;
  std::string failure_;
  int levelsDone_ = 0;
  int nextLevel_ = 1;
  int failsOfLevel_ = 0;
  int coinsAtEnter_ = 0;
  int earned_ = 0;
  int spent_ = 0;
  int bought_ = 0;
  int scenesSeen_ = 0;
  bool started_ = false;
  int startCoins_ = 0;
  bool giftClaimed_ = false;
};

// The journey of `truckgame --headless --autopilot` without --level: options.levels levels from the
// first, each level driven by RunAutopilot.
std::unique_ptr<FrameDriver> MakeJourney(engine::Engine& engine, const AppOptions& options, std::ostream& out);

}  // namespace app
