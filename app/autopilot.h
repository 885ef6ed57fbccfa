#pragma once
// The autopilot: plays one level of the play scene as a careful player would, from the level's route
// data. It starts the engine, backs onto the trailer and couples it, follows the route with steering
// and speed control, answers every page (refuel, meal, room, police check, repair), restarts the engine
// after each stop, follows the truck onto the second map and drives into the finish. One log line per
// event, each beginning "autopilot:". It writes only the shared driving controls and presses buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "engine/math.h"
#include "scenes/levels/level_data.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}

namespace app {

struct AutopilotResult {
  int level = 0;
  int truck = 0;
  bool finished = false;        // the truck entered the finish zone
  bool trailerCoupled = false;  // the trailer was live when it did
  bool levelComplete = false;   // "0_LevelComplete" opened afterwards
  double timeLimit = 0;         // the level's time limit, seconds
  double finishTime = 0;        // countdown seconds used when the finish zone was entered
  std::string failure;          // why the run ended without the finish ("" when it reached it)
};

class Autopilot : public FrameDriver {
 public:
  // truck: the truck index to spawn, or -1 for the garage's choice (currentVehicleNum).
  Autopilot(engine::Engine& engine, int level, int truck = -1);
  ~Autopilot() override;

  void Step() override;
  bool Done() const override { return done_; }
  int ExitStatus() const override { return result_.levelComplete ? 0 : 1; }
  void Stop(const std::string& reason) override;
  std::string Summary() const override;
  const AutopilotResult& result() const { return result_; }
  // How a button is pressed: as a tap through this when it is set (a player on a touch screen), else
  // straight through the button. Returns whether the press reached it.
  std::function<bool(engine::Button&)> tap;
  // A driver who passes the pumps by: the pump's offer is cancelled while fuel is left, and the tank is
  // filled only when it has run dry (the prompt then insists).
  bool skipPumps = false;
  // Times the tank ran dry on the road.
  int dryStops() const { return dryStops_; }

 private:
  enum class Phase { Load, Settle, Start, Couple, Drive, Finished };
  void Fail(const std::string& why);
  void Event(const std::string& what);
  bool Press(const std::string& handler, const std::string& arg = {});
  bool HandlePages();
  void DriveRoute();
  // Top speed (m/s) that keeps clear of traffic in the road ahead.
  float YieldToTraffic(engine::GameObject* truck, float speed);
  void Reverse();
  void Hold();
  double Now() const;

  engine::Engine& engine_;
  Phase phase_ = Phase::Load;
  AutopilotResult result_;
  bool done_ = false;
  int requestedTruck_;
  int map_ = 1;
  scenes::Route route_;
  std::vector<float> stopsAhead_;  // route distances of the current map's stop zones
  float progress_ = 0;             // metres along the current route
  double phaseAt_ = 0;
  double lastPressAt_ = -10;
  double stuckSince_ = -1;
  double yieldingSince_ = -1;
  double playStartedAt_ = 0;
  bool engineEverStarted_ = false;
  int dryStops_ = 0;
};

// Drives one level with the autopilot from wherever the engine stands (it opens the play scene when
// needed), frame by frame with a fixed frame time, until the level is complete or the run fails.
// Returns 0 when "0_LevelComplete" opened after the finish, 1 otherwise.
int RunAutopilotLevel(engine::Engine& engine, int level, int truck = -1, AutopilotResult* result = nullptr,
                      double frameTime = 1.0 / 60.0);

}  // namespace app
