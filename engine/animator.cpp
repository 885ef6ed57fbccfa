#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace engine {

void Animator::SetLimb(AvatarIKGoal g, const Limb& limb) {
  limbs_[size_t(g)] = limb;
  Rest& r = rest_[size_t(g)];
  if (limb.upper) r.upper = limb.upper->localRotation();
  if (limb.lower) r.lower = limb.lower->localRotation();
  if (limb.end) r.end = limb.end->localRotation();
}

void Animator::SetFlagShapes(const std::string& flag, GameObject* whenSet, GameObject* whenClear) {
  shapes_.push_back({flag, whenSet, whenClear});
}

void Animator::ApplyPose() {
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Limb& l = limbs_[i];
    if (!l.upper || !l.lower || !l.end) continue;
    // From the rest pose each frame, so a goal whose weight falls to 0 lets the limb go back.
    l.upper->SetLocalRotation(rest_[i].upper);
    l.lower->SetLocalRotation(rest_[i].lower);
    l.end->SetLocalRotation(rest_[i].end);
    const Hint* h = l.hint != AvatarIKHint::Count ? &hints_[size_t(l.hint)] : nullptr;
    Reach(l, goals_[i], h);
  }
  for (auto& s : shapes_) {
    bool on = GetBool(s.flag);
    if (s.whenSet && s.whenSet->activeSelf() != on) s.whenSet->SetActive(on);
    if (s.whenClear && s.whenClear->activeSelf() == on) s.whenClear->SetActive(!on);
  }
}

// Two bones of fixed length: the joint lies where circles of the two lengths around the root and
// the (reachable) target meet, on the side of the hint.
void Animator::Reach(Limb& l, const Goal& goal, const Hint* hint) {
  const float a = glm::length(l.lower->localPosition() * l.upper->lossyScale());
  const float b = glm::length(l.end->localPosition() * l.lower->lossyScale());
  if (a < 1e-5f || b < 1e-5f) return;
  const Vec3 root = l.upper->position();
  const Vec3 rest = l.end->position();
  const Vec3 target = glm::mix(rest, goal.position, Clamp01(goal.positionWeight));
  Vec3 toTarget = target - root;
  float d = glm::length(toTarget);
  if (d < 1e-5f) return;
  const Vec3 n = toTarget / d;
  d = std::clamp(d, std::abs(a - b) + 1e-4f, a + b - 1e-4f);
  // The bend: towards the hint, else the way the joint already points.
  Vec3 towards = l.lower->position();
  if (hint && hint->weight > 0) towards = glm::mix(towards, hint->position, Clamp01(hint->weight));
  Vec3 side = (towards - root) - n * glm::dot(towards - root, n);
  if (glm::dot(side, side) < 1e-10f) {
    side = glm::cross(n, Vec3(1, 0, 0));
    if (glm::dot(side, side) < 1e-10f) side = glm::cross(n, Vec3(0, 1, 0));
  }
  side = glm::normalize(side);
  const float x = (a * a - b * b + d * d) / (2 * d);
  const float y = std::sqrt(std::max(0.0f, a * a - x * x));
  const Vec3 joint = root + n * x + side * y;
  const Vec3 tip = root + n * d;
  auto look = [](Vec3 dir, Vec3 up) {
    dir = glm::normalize(dir);
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f) up = Vec3(0, 1, 0);
    return glm::quatLookAtLH(dir, up);
  };
  l.upper->SetRotation(look(joint - root, side));
  l.lower->SetRotation(look(tip - joint, side));
  float rw = Clamp01(goal.rotationWeight);
  if (rw > 0) l.end->SetRotation(glm::slerp(l.end->rotation(), goal.rotation, rw));
}

}  // namespace engine
