#pragma once
// Tweens: move, move-from, rotate, scale, scale-from, punch-scale and value counters, on game or real
// time, with a delay, a loop type and a named ease. They run in step 7 of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
struct TimeState;

enum class Ease { Default, Linear, EaseInOutBack, EaseOutBack, Spring, Punch, EaseOutQuad, EaseInOutQuad };
enum class LoopType { None, Loop, PingPong };

// Eased fraction for t in [0, 1]. Every ease gives 0 at t = 0; all but Punch give 1 at t = 1, Punch
// returns to 0 (it shakes around the start and settles there).
float Evaluate(Ease ease, float t);
// Ease by name: "linear", "easeInOutBack", "easeOutBack", "spring", "punch"; anything else Default.
Ease EaseByName(const std::string& name);

class Tween {
 public:
  enum class Kind { Move, MoveLocal, Rotate, RotateLocal, Scale, PunchScale, Value };

  Tween& SetEase(Ease e) { ease = e; return *this; }
  Tween& SetDelay(float s) { delay = s; return *this; }
  // count < 0 loops forever; for PingPong one count is one way.
  Tween& SetLoop(LoopType t, int count = -1) { loop = t; loopCount = count; return *this; }
  // Real time: runs while the time scale is 0.
  Tween& SetIgnoreTimeScale(bool real = true) { realTime = real; return *this; }
  Tween& OnUpdate(std::function<void(float)> fn) { onUpdate = std::move(fn); return *this; }
  Tween& OnComplete(std::function<void()> fn) { onComplete = std::move(fn); return *this; }
  // Only these axes move (move tweens): the others keep their value at each step.
  Tween& SetAxes(bool x, bool y, bool z) { axes = {x, y, z}; return *this; }

  int id = 0;
  Kind kind = Kind::Value;
  GameObject* target = nullptr;
  Vec3 from{0}, to{0};
  bool hasFrom = false;
  float duration = 1;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::Default;
  LoopType loop = LoopType::None;
  int loopCount = -1;
  bool realTime = false;
  bool reversed = false;
  bool started = false;
  bool finished = false;
  glm::bvec3 axes{true, true, true};
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

class TweenManager {
 public:
  explicit TweenManager(TimeState& time) : time_(time) {}

  // World position to `to`.
  Tween& Move(GameObject* o, Vec3 to, float seconds);
  Tween& MoveLocal(GameObject* o, Vec3 to, float seconds);
  Tween& MoveLocalX(GameObject* o, float x, float seconds);
  Tween& MoveLocalY(GameObject* o, float y, float seconds);
  // Jumps to `from` (local), then moves back to where the object stands now.
  Tween& MoveLocalFrom(GameObject* o, Vec3 from, float seconds);
  Tween& MoveLocalXFrom(GameObject* o, float x, float seconds);
  Tween& MoveLocalYFrom(GameObject* o, float y, float seconds);
  // Euler degrees.
  Tween& RotateLocal(GameObject* o, Vec3 toDegrees, float seconds);
  Tween& Rotate(GameObject* o, Vec3 toDegrees, float seconds);
  Tween& Scale(GameObject* o, Vec3 to, float seconds);
  Tween& ScaleFrom(GameObject* o, Vec3 from, float seconds);
  // Scale swings by `amount` around the current scale and settles back on it.
  Tween& PunchScale(GameObject* o, Vec3 amount, float seconds);
  // Counts from `from` to `to`, calling onUpdate each frame with the value (o may be null).
  Tween& Value(GameObject* o, float from, float to, float seconds);

  bool IsTweening(const GameObject* o) const;
  bool IsRunning(int id) const;
  void Cancel(const GameObject* o);
  void Cancel(int id);
  void CancelAll();
  // Drops finished tweens (the engine calls it after a scene load).
  void Sweep();
  // Step 7.
  void Run();
  size_t count() const { return tweens_.size(); }

 private:
  Tween& Add(Tween::Kind kind, GameObject* o, float seconds);
  void Apply(Tween& t, float frac);
  // Takes a finished tween back for reuse, so a tween restarted every frame allocates nothing.
  void Recycle(std::unique_ptr<Tween> t);
  TimeState& time_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> spare_;
  int nextId_ = 1;
};

}  // namespace engine
