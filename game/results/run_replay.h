#pragma once
// The run just finished, replayed. While a level is played the truck's and the trailer's poses are
// sampled a few times a second; the level-complete page's replay button opens the play scene on that
// level again, where the rig follows the samples (no physics, no zones, no traffic, no driving HUD),
// watched in turn from the chase camera and from the roadside. The level selection opens at the end,
// or at once on the skip button or any key.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Engine;
}

namespace game {

struct ReplaySample {
  float t = 0;  // seconds since the recording began
  engine::Vec3 truckPos{0};
  engine::Quat truckRot{1, 0, 0, 0};
  engine::Vec3 trailerPos{0};
  engine::Quat trailerRot{1, 0, 0, 0};
  bool secondMap = false;  // the level had switched to its second map
};

class RunReplay {
 public:
  static constexpr float kSampleSeconds = 0.05f;
  static constexpr float kCameraSeconds = 6;  // each camera's turn

  static void Begin(int level);  // a new run of the level: the last recording is dropped
  static void Record(const ReplaySample& s);
  static bool HasRecording(int level);
  static const std::vector<ReplaySample>& samples();
  // The pose at t seconds, between the samples either side.
  static ReplaySample At(float t);
  static bool playing();  // a replay was asked for or plays now
  // Opens the play scene on the recorded level for the replay.
  static void Start(engine::Engine& e, const std::string& playScene);
  // Ends the replay and opens the level selection.
  static void Finish(engine::Engine& e);
  static void Reset();  // no recording, not playing (a new process, or a test)
};

// In the play scene: samples the rig while the countdown runs (not during a replay).
class ReplayRecorder : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  float clock_ = 0, next_ = 0;
};

// In the play scene: plays the recording back when the scene was opened for a replay.
class ReplayDirector : public engine::Component {
 public:
  engine::GameObject* overlay = nullptr;  // the "Replay" caption and the skip button, shown while playing
  float time() const { return t_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void SkipBtnClicked();

 private:
  bool active_ = false;  // this scene was opened for the replay
  void TakeOver();
  void Pose(const ReplaySample& s);
  bool started_ = false, secondMap_ = false;
  float t_ = 0;
  int camera_ = -1;
};

}  // namespace game
