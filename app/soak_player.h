#pragma once
// `truckgame --soak`: a seeded random player for long runs. Every few frames it does what a restless
// player would: clicks one of the active, interactable buttons on screen, drives (throttle, brake,
// steering, handbrake), taps the back, pause and cockpit keys, starts the engine, changes the camera.
// It never clicks what ends the program (the exit buttons). Once a game minute it logs the scene and
// the resident memory; at the end it checks that the stored progress is consistent.
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include "app/frame_driver.h"

namespace engine {
class Engine;
}

namespace app {

class SoakPlayer : public FrameDriver {
 public:
  SoakPlayer(engine::Engine& engine, uint64_t seed, std::ostream& err);

  void Step() override;
  bool Done() const override { return false; }  // plays until the run's time limit
  int ExitStatus() const override { return failed_ ? 1 : 0; }
  void Stop(const std::string& reason) override;
  std::string Summary() const override;

  // Resident memory of this process in kB (VmRSS), 0 where unknown.
  static long ResidentKb();
  // What is wrong with the stored progress, "" when it is consistent.
  static std::string CheckProgress(engine::Engine& engine);

 private:
  void PressSomething();
  void Drive();

  engine::Engine& engine_;
  std::mt19937_64 rng_;
  std::ostream& err_;
  int64_t nextActionFrame_ = 0;
  double nextReport_ = 0;
  int64_t presses_ = 0, actions_ = 0;
  std::set<std::string> scenes_;
  bool failed_ = false, stopped_ = false;
  std::string failure_;
  double seconds_ = 0;
};

}  // namespace app
