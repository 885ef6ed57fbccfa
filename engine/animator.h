#pragma once
// Animator: enabled flag, boolean parameters and an inverse-kinematics pass. Each frame (step 8) an
// enabled animator asks its object's components for goals through OnAnimatorIK, then poses the limbs
// it was given: a two-bone limb reaches for its goal, bending towards its hint, and a flag's shapes
// show which way the flag is set (a hand open or closed).
#include <array>
#include <map>
#include <string>
#include <vector>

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
  // Bones run along their local +z: `lower` sits on upper's +z axis, `end` on lower's, each at the
  // bone's length. The pose turns upper and lower and gives end the goal's rotation.
  struct Limb {
    GameObject* upper = nullptr;  // turns at its own origin (a shoulder)
    GameObject* lower = nullptr;  // its child, at the joint (an elbow)
    GameObject* end = nullptr;    // lower's child, at the tip (a wrist)
    AvatarIKHint hint = AvatarIKHint::Count;  // which hint the joint bends towards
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

  // The character's rig: the limb that follows a goal, and the shapes shown for a flag.
  void SetLimb(AvatarIKGoal g, const Limb& limb);
  void SetFlagShapes(const std::string& flag, GameObject* whenSet, GameObject* whenClear);
  // The pass after the goals are in: limbs reach, flag shapes show. The engine runs it each frame.
  void ApplyPose();

 private:
  void Reach(Limb& limb, const Goal& goal, const Hint* hint);
  struct Rest {
    Quat upper{1, 0, 0, 0}, lower{1, 0, 0, 0}, end{1, 0, 0, 0};
  };
  struct FlagShapes {
    std::string flag;
    GameObject* whenSet;
    GameObject* whenClear;
  };
  std::map<std::string, bool> bools_;
  std::array<Goal, size_t(AvatarIKGoal::Count)> goals_{};
  std::array<Hint, size_t(AvatarIKHint::Count)> hints_{};
  std::array<Limb, size_t(AvatarIKGoal::Count)> limbs_{};
  std::array<Rest, size_t(AvatarIKGoal::Count)> rest_{};
  std::vector<FlagShapes> shapes_;
};

}  // namespace engine
