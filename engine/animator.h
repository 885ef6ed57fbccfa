#pragma once
// Animator: enabled flag, boolean parameters and an inverse-kinematics pass. Each frame (step 8) an
// enabled animator asks its object's components for goals through OnAnimatorIK.
#include <array>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand, Count };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow, Count };

class Animator : public Component {
 public:
  struct Goal {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct Hint {
    Vec3 position{0};
    float weight = 0;
  };

  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  void SetIKPosition(AvatarIKGoal g, Vec3 p) { goals_[size_t(g)].position = p; }
  void SetIKRotation(AvatarIKGoal g, Quat q) { goals_[size_t(g)].rotation = q; }
  void SetIKPositionWeight(AvatarIKGoal g, float w) { goals_[size_t(g)].positionWeight = w; }
  void SetIKRotationWeight(AvatarIKGoal g, float w) { goals_[size_t(g)].rotationWeight = w; }
  void SetIKHintPosition(AvatarIKHint h, Vec3 p) { hints_[size_t(h)].position = p; }
  void SetIKHintPositionWeight(AvatarIKHint h, float w) { hints_[size_t(h)].weight = w; }
  const Goal& goal(AvatarIKGoal g) const { return goals_[size_t(g)]; }
  const Hint& hint(AvatarIKHint h) const { return hints_[size_t(h)]; }
  // Seconds the animator has run while enabled (the renderer drives simple loops from it).
  double playTime = 0;

 private:
  std::map<std::string, bool> bools_;
  std::array<Goal, size_t(AvatarIKGoal::Count)> goals_{};
  std::array<Hint, size_t(AvatarIKHint::Count)> hints_{};
};

}  // namespace engine
