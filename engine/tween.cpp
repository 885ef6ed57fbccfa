/*
 * Animates objects and plain numbers over time. The starter methods queue a tween through Add and
 * return it, so callers can chain settings before Run first steps it. Run then advances each live
 * tween by its own clock, turns elapsed time into an eased fraction and has Apply write the result
 * to the target. Ending or cancelling only sets a flag; Sweep later drops flagged tweens and hands
 * them to a spare pool that Add draws from.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

// Input is clamped, but the result may leave 0 to 1: EaseOutBack gives about 1.09 at t = 0.5, and
// EaseInOutBack about -0.1 at t = 0.25.
float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  constexpr float kPi = 3.14159265f;
  constexpr float c1 = 1.70158f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::EaseOutQuad:
    case Ease::Default: return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::EaseOutBack: {
      float c3 = c1 + 1, u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::EaseInOutBack: {
      float c2 = c1 * 1.525f;
      if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2;
      return (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case Ease::Spring: {
      // Overshoots a few times and settles on 1.
      float v = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
      return t >= 1 ? 1 : v;
    }
    case Ease::Punch: {
      if (t >= 1) return 0;
      // Two full sine swings whose height shrinks as t grows: at t = 0.125 the sine peaks and
      // gives 1.1 * 0.875 = 0.9625.
      return 1.1f * std::sin(t * kPi * 4) * (1 - t);
    }
  }
  return t;
}

// The match is exact and case-sensitive. The two Quad eases have no name here, though Default
// follows the same curve as EaseOutQuad.
Ease EaseByName(const std::string& n) {
  if (n == "linear") return Ease::Linear;
  if (n == "easeInOutBack") return Ease::EaseInOutBack;
  if (n == "easeOutBack") return Ease::EaseOutBack;
  if (n == "spring") return Ease::Spring;
  if (n == "punch") return Ease::Punch;
  return Ease::Default;
}

// The returned reference stays good while the list grows, because the list holds pointers. Once
// the tween is swept, its object may be reused for another, so keep the id for later checks: each
// start takes a new one.
Tween& TweenManager::Add(Tween::Kind kind, GameObject* o, float seconds) {
  std::unique_ptr<Tween> t;
  if (spare_.empty()) {
    t = std::make_unique<Tween>();
  } else {
    t = std::move(spare_.back());
    spare_.pop_back();
    *t = Tween{};
  }
  t->id = nextId_++;
  t->kind = kind;
  t->target = o;
  t->duration = seconds;
  Tween& ref = *t;
  tweens_.push_back(std::move(t));
  return ref;
}

Tween& TweenManager::Move(GameObject* o, Vec3 to, float s) {
  Tween& t = Add(Tween::Kind::Move, o, s);
  t.to = to;
  return t;
}
Tween& TweenManager::MoveLocal(GameObject* o, Vec3 to, float s) {
  Tween& t = Add(Tween::Kind::MoveLocal, o, s);
  t.to = to;
  return t;
}
// The zeros for y and z are fillers; the axis mask makes Apply keep the object's current values
// there.
Tween& TweenManager::MoveLocalX(GameObject* o, float x, float s) {
  return MoveLocal(o, Vec3(x, 0, 0), s).SetAxes(true, false, false);
}
Tween& TweenManager::MoveLocalY(GameObject* o, float y, float s) {
  return MoveLocal(o, Vec3(0, y, 0), s).SetAxes(false, true, false);
}
// The current position must be read as the goal before the jump overwrites it. The jump happens at
// once, even if a delay is set afterwards, and hasFrom stops Run from capturing a start of its
// own.
Tween& TweenManager::MoveLocalFrom(GameObject* o, Vec3 from, float s) {
  Tween& t = Add(Tween::Kind::MoveLocal, o, s);
  t.to = o->localPosition();
  t.from = from;
  t.hasFrom = true;
  o->SetLocalPosition(from);
  return t;
}
// Unlike MoveLocalX, this sets no axis mask: y and z are written at every step with the values
// read here.
Tween& TweenManager::MoveLocalXFrom(GameObject* o, float x, float s) {
  Vec3 p = o->localPosition();
  return MoveLocalFrom(o, Vec3(x, p.y, p.z), s);
}
Tween& TweenManager::MoveLocalYFrom(GameObject* o, float y, float s) {
  Vec3 p = o->localPosition();
  return MoveLocalFrom(o, Vec3(p.x, y, p.z), s);
}
Tween& TweenManager::RotateLocal(GameObject* o, Vec3 to, float s) {
  Tween& t = Add(Tween::Kind::RotateLocal, o, s);
  t.to = to;
  return t;
}
Tween& TweenManager::Rotate(GameObject* o, Vec3 to, float s) {
  Tween& t = Add(Tween::Kind::Rotate, o, s);
  t.to = to;
  return t;
}
Tween& TweenManager::Scale(GameObject* o, Vec3 to, float s) {
  Tween& t = Add(Tween::Kind::Scale, o, s);
  t.to = to;
  return t;
}
Tween& TweenManager::ScaleFrom(GameObject* o, Vec3 from, float s) {
  Tween& t = Add(Tween::Kind::Scale, o, s);
  t.to = o->localScale();
  t.from = from;
  t.hasFrom = true;
  o->SetLocalScale(from);
  return t;
}
// Here `to` holds an offset, not a goal. The scale settles back only because the Punch ease ends
// at 0; with Linear set instead it would end at start plus amount.
Tween& TweenManager::PunchScale(GameObject* o, Vec3 amount, float s) {
  Tween& t = Add(Tween::Kind::PunchScale, o, s);
  t.to = amount;
  t.ease = Ease::Punch;
  return t;
}
// Only the x component is read when the number is reported.
Tween& TweenManager::Value(GameObject* o, float from, float to, float s) {
  Tween& t = Add(Tween::Kind::Value, o, s);
  t.from = Vec3(from);
  t.to = Vec3(to);
  t.hasFrom = true;
  return t;
}

bool TweenManager::IsTweening(const GameObject* o) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return !t->finished && t->target == o; });
}
bool TweenManager::IsRunning(int id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return !t->finished && t->id == id; });
}
// Flags only, so the list keeps its layout until the next Sweep. The target stays where the last
// step left it, and cancelling does not call onComplete. Null matches the tweens that have no
// target.
void TweenManager::Cancel(const GameObject* o) {
  for (auto& t : tweens_)
    if (t->target == o) t->finished = true;
}
void TweenManager::Cancel(int id) {
  for (auto& t : tweens_)
    if (t->id == id) t->finished = true;
}
void TweenManager::CancelAll() {
  for (auto& t : tweens_) t->finished = true;
  Sweep();
}
void TweenManager::Recycle(std::unique_ptr<Tween> t) {
  constexpr size_t kMaxSpare = 256;
  // With the pool full, the tween is freed when the parameter goes out of scope.
  if (spare_.size() >= kMaxSpare) return;
  // Callbacks may hold what their owner captured: let it go now, not at the next reuse.
  t->onUpdate = nullptr;
  t->onComplete = nullptr;
  spare_.push_back(std::move(t));
}
// Compacts in place and keeps the order: with A, B, C and B finished, B is recycled, C moves to
// slot 1 and the list shrinks to 2.
void TweenManager::Sweep() {
  size_t kept = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i]->finished) Recycle(std::move(tweens_[i]));
    else if (kept++ != i) tweens_[kept - 1] = std::move(tweens_[i]);
  }
  tweens_.resize(kept);
}

void TweenManager::Apply(Tween& t, float e) {
  GameObject* o = t.target;
  // Masked-out axes are reread from the object at each step, so other code can move them
  // meanwhile.
  auto mixAxes = [&](Vec3 cur) {
    Vec3 v = glm::mix(t.from, t.to, e);
    return Vec3(t.axes.x ? v.x : cur.x, t.axes.y ? v.y : cur.y, t.axes.z ? v.z : cur.z);
  };
  switch (t.kind) {
    case Tween::Kind::Move: o->SetPosition(mixAxes(o->position())); break;
    case Tween::Kind::MoveLocal: o->SetLocalPosition(mixAxes(o->localPosition())); break;
    case Tween::Kind::Rotate: o->SetEulerAngles(glm::mix(t.from, t.to, e)); break;
    case Tween::Kind::RotateLocal: o->SetLocalEulerAngles(glm::mix(t.from, t.to, e)); break;
    case Tween::Kind::Scale: o->SetLocalScale(glm::mix(t.from, t.to, e)); break;
    case Tween::Kind::PunchScale: o->SetLocalScale(t.from + t.to * e); break;
    case Tween::Kind::Value: break;
  }
  // Value tweens report the interpolated number, the other kinds the eased fraction, after the
  // target has been updated.
  if (t.onUpdate) t.onUpdate(t.kind == Tween::Kind::Value ? glm::mix(t.from.x, t.to.x, e) : e);
}

void TweenManager::Run() {
  // The count is fixed up front, so tweens started by callbacks wait for the next Run.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.finished) continue;
    float dt = float(t.realTime ? time_.unscaledDeltaTime : time_.deltaTime);
    if (t.delay > 0) {
      t.delay -= dt;
      if (t.delay > 0) continue;
      // Time left over after the delay counts towards the motion: a delay of 0.25 with a step of
      // 0.5 starts the tween 0.25 in.
      dt = -t.delay;
      t.delay = 0;
    }
    // The start value is captured on the first step after the delay, not at creation, so a delayed
    // tween begins from wherever the object is by then.
    if (!t.started) {
      t.started = true;
      if (!t.hasFrom && t.target) {
        switch (t.kind) {
          case Tween::Kind::Move: t.from = t.target->position(); break;
          case Tween::Kind::MoveLocal: t.from = t.target->localPosition(); break;
          case Tween::Kind::Rotate: t.from = t.target->eulerAngles(); break;
          case Tween::Kind::RotateLocal: t.from = t.target->localEulerAngles(); break;
          case Tween::Kind::Scale:
          case Tween::Kind::PunchScale: t.from = t.target->localScale(); break;
          case Tween::Kind::Value: break;
        }
        t.hasFrom = true;
      }
      // Shortest way round for rotations.
      if (t.kind == Tween::Kind::Rotate || t.kind == Tween::Kind::RotateLocal)
        for (int a = 0; a < 3; ++a) t.to[a] = t.from[a] + DeltaAngle(t.from[a], t.to[a]);
    }
    // A tween without a target ends here without calling onComplete; Value tweens need none.
    if (!t.target && t.kind != Tween::Kind::Value) {
      t.finished = true;
      continue;
    }
    t.elapsed += dt;
    // A duration of zero or less completes in one step and avoids the division.
    float frac = t.duration <= 0 ? 1 : Clamp01(t.elapsed / t.duration);
    Apply(t, Evaluate(t.ease, t.reversed ? 1 - frac : frac));
    if (frac < 1) continue;
    // A count of 3 plays three passes, dropping to 2, then 1, and finishing at the end of the
    // third. Counts below 1 never reach this exit.
    if (t.loop == LoopType::None || t.loopCount == 1) {
      t.finished = true;
      if (t.onComplete) {
        auto fn = t.onComplete;  // the callback may start tweens (storage may grow)
        fn();
      }
      continue;
    }
    if (t.loopCount > 0) --t.loopCount;
    // Keeps the overshoot so loops hold their pace: 1.25 elapsed of a 1 second duration carries on
    // from 0.25.
    t.elapsed = t.duration > 0 ? std::fmod(t.elapsed, t.duration) : 0;
    if (t.loop == LoopType::PingPong) t.reversed = !t.reversed;
  }
  Sweep();
}

}  // namespace engine
