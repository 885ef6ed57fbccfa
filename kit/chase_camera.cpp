#include "kit/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render.h"
#include "kit/camera_config.h"
#include "kit/drive_controller.h"
#include "kit/hood_camera.h"
#include "kit/vehicle_views.h"
#include "kit/vehicle_wheel.h"
#include "kit/wheel_camera.h"

namespace kit {

using engine::Vec3;

namespace {
constexpr float kMinPitch = -10, kMaxPitch = 85;

bool InRig(const engine::GameObject* rig, const engine::GameObject* o) {
  for (; o; o = o->parent())
    if (o == rig) return true;
  return false;
}
// The direction a camera looks along at a yaw (degrees, 0 along +z, positive to the right) and a
// pitch (degrees, positive looking down).
Vec3 ViewDirection(float yawDeg, float pitchDeg) {
  float y = glm::radians(yawDeg), p = glm::radians(pitchDeg);
  return Vec3(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
}
float HeadingYaw(const engine::GameObject* t) {
  Vec3 f = t->forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

const char* CameraModeName(CameraMode m) {
  switch (m) {
    case CameraMode::ThirdPerson: return "ThirdPerson";
    case CameraMode::FirstPerson: return "FirstPerson";
    case CameraMode::Wheel: return "Wheel";
    case CameraMode::Fixed: return "Fixed";
    case CameraMode::Cinematic: return "Cinematic";
    case CameraMode::Top: return "Top";
    case CameraMode::FreeOrbit: return "FreeOrbit";
  }
  return "?";
}

ChaseCamera* ChaseCamera::Build(engine::Engine& e, engine::GameObject* parent) {
  auto* root = e.CreateObject(kRootName, parent);
  auto* pivot = e.CreateObject(kPivotName, root);
  pivot->tag = "MainCamera";
  pivot->AddComponent<engine::Camera>();
  return root->AddComponent<ChaseCamera>();
}

engine::GameObject* ChaseCamera::pivot() const { return gameObject()->GetChild(0); }

engine::GameObject* ChaseCamera::target() const {
  if (playerCar && !playerCar->destroyed()) return playerCar;
  auto* dc = DriveController::activePlayerVehicle();
  return dc ? dc->gameObject() : nullptr;
}

void ChaseCamera::SetMode(CameraMode m) {
  cameraMode = m;
  fixedPlaced_ = false;
  snapped_ = false;
  if (auto* p = pivot()) {
    p->SetLocalPosition(Vec3(0));
    p->SetLocalRotation(engine::kIdentity);
  }
}

void ChaseCamera::ChangeCamera() {
  // Alternates third-person orbit and driver view; a truck without a hood camera passes straight
  // through to third-person (so the click runs twice).
  for (int pass = 0; pass < 3; ++pass) {
    if (onCameraChangeClick) onCameraChangeClick();
    int before = cameraSwitchCount++;
    if (cameraSwitchCount >= 2) {
      cameraSwitchCount = 0;
      useOrbitInTPS = true;
      SetMode(CameraMode::ThirdPerson);
      return;
    }
    if (before == 0 && cameraSwitchCount == 1) {
      auto* t = target();
      bool hood = t && t->GetComponentInChildren<HoodCamera>(true);
      if (useHoodCameraMode && hood) {
        SetMode(CameraMode::FirstPerson);
        // The root goes to the seat first, so a hook that places the pivot at a world pose (the
        // driver-view anchor) leaves it there relative to the seat, not to where the chase view was.
        PlaceAtHood(t);
        if (onDriverView) onDriverView();
        return;
      }
      continue;
    }
    if (before == -1 && cameraSwitchCount == 0) {
      useOrbitInTPS = true;
      SetMode(CameraMode::ThirdPerson);
    }
    return;
  }
}

bool ChaseCamera::ToggleOrbit() {
  cameraSwitchCount = 0;
  orbitX = orbitY = 0;
  if (cameraMode == CameraMode::FreeOrbit) {
    SetMode(CameraMode::ThirdPerson);
    return false;
  }
  // The orbit view shows the truck from outside, which the driver view's own switch does not undo.
  bool fromCab = cameraMode == CameraMode::FirstPerson;
  SetMode(CameraMode::FreeOrbit);
  if (auto* t = target(); t && fromCab)
    if (auto* v = t->GetComponent<VehicleViews>()) v->DisableDriverView();
  return true;
}

void ChaseCamera::Update() {
  auto& c = engine().controls();
  // The camera key asks as the record's edge does (the desktop presses it; a script's `key C` too).
  if (c.changeCamera || engine().input().GetKeyDown(engine::Key::C)) {
    c.changeCamera = false;
    ChangeCamera();
  }
}

void ChaseCamera::PlaceAt(Vec3 pos, Vec3 lookAt) {
  gameObject()->SetPosition(pos);
  gameObject()->LookAt(lookAt);
}

void ChaseCamera::PlaceAtHood(engine::GameObject* t) {
  if (auto* h = t->GetComponentInChildren<HoodCamera>(true))
    gameObject()->SetPositionAndRotation(h->gameObject()->position(), h->gameObject()->rotation());
}

// The rig's middle from its solid colliders, and how far back along the framing pitch it fills
// frameShare of the screen height.
void ChaseCamera::Frame(engine::GameObject* t) {
  framed_ = t;
  framedChildren_ = t->childCount();
  corners_.clear();
  Vec3 lo(1e30f), hi(-1e30f);
  // The corners of a box of an object of the rig, in the truck's space.
  auto box = [&](engine::GameObject* o, Vec3 centre, Vec3 half) {
    for (int k = 0; k < 8; ++k) {
      Vec3 corner = centre + Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z);
      corners_.push_back(t->InverseTransformPoint(o->TransformPoint(corner)));
      lo = glm::min(lo, corners_.back());
      hi = glm::max(hi, corners_.back());
    }
  };
  for (auto* b : t->GetComponentsInChildren<engine::BoxCollider>())
    if (!b->isTrigger) box(b->gameObject(), b->center, b->size * 0.5f);
  // What is drawn counts too: a tall trailer body or a load stands above the colliders.
  for (auto* r : t->GetComponentsInChildren<engine::MeshRenderer>()) {
    if (!r->enabled() || !r->mesh || r->mesh->vertices.empty()) continue;
    Vec3 mlo(1e30f), mhi(-1e30f);
    for (const Vec3& v : r->mesh->vertices) {
      mlo = glm::min(mlo, v);
      mhi = glm::max(mhi, v);
    }
    box(r->gameObject(), (mlo + mhi) * 0.5f, (mhi - mlo) * 0.5f);
  }
  if (corners_.empty()) {  // nothing solid: a car-sized guess
    lo = Vec3(-1, 0, -2), hi = Vec3(1, 2, 2);
    for (int k = 0; k < 8; ++k) corners_.push_back(Vec3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z));
  }
  rigCentre_ = (lo + hi) * 0.5f;
  auto* cam = pivot() ? pivot()->GetComponent<engine::Camera>() : nullptr;
  float fov = lensDriver_ ? lensFov_ : cam ? cam->fieldOfView : 60.0f;
  float tanHalf = std::tan(glm::radians(std::clamp(fov, 1.0f, 179.0f)) * 0.5f);
  float p = glm::radians(framePitch);
  Vec3 f(0, -std::sin(p), std::cos(p)), u(0, std::cos(p), std::sin(p));
  auto share = [&](float d) {
    float top = -1e30f, bottom = 1e30f;
    for (Vec3 c : corners_) {
      Vec3 q = c - rigCentre_;
      float z = glm::dot(q, f) + d;
      if (z < 0.1f) return 2.0f;  // a corner behind the camera: far too close
      float y = glm::dot(q, u) / (z * tanHalf);
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
    return (top - bottom) * 0.5f;
  };
  float nearD = 0.5f, farD = 2000;
  for (int i = 0; i < 40; ++i) {
    float mid = (nearD + farD) * 0.5f;
    (share(mid) > frameShare ? nearD : farD) = mid;
  }
  autoDistance_ = std::max(farD, TPSDistance);
}

Vec3 ChaseCamera::Focus(engine::GameObject* t) {
  if (framed_ != t || framedChildren_ != t->childCount()) Frame(t);
  return t->TransformPoint(rigCentre_);
}

float ChaseCamera::ViewDistance(engine::GameObject* t) {
  auto* cfg = t->GetComponent<CameraConfig>();
  if (cfg && !cfg->automatic) return std::hypot(cfg->distance, cfg->height);
  if (framed_ != t || framedChildren_ != t->childCount()) Frame(t);
  return autoDistance_;
}

void ChaseCamera::FramingOf(engine::GameObject* t, float& distance, float& height) {
  Frame(t);
  distance = autoDistance_ * std::cos(glm::radians(framePitch));
  height = autoDistance_ * std::sin(glm::radians(framePitch));
}

float ChaseCamera::ViewPitch(engine::GameObject* t) {
  auto* cfg = t->GetComponent<CameraConfig>();
  if (cfg && !cfg->automatic) return glm::degrees(std::atan2(cfg->height, cfg->distance));
  return framePitch;
}

bool ChaseCamera::FirstObstacle(engine::GameObject* t, Vec3 from, Vec3 dir, float length,
                                engine::RaycastHit& hit) const {
  float travelled = 0;
  // The rig's own colliders are stepped over (a few: truck, trailer, cargo).
  for (int i = 0; i < 6 && length > travelled; ++i) {
    if (!engine::Physics::Raycast(from + dir * travelled, dir, hit, length - travelled, obstacleLayers,
                                  engine::QueryTriggers::Ignore))
      return false;
    if (!InRig(t, hit.gameObject) && !InRig(t, hit.object())) {
      hit.distance += travelled;
      return true;
    }
    travelled += hit.distance + 0.02f;
  }
  return false;
}

Vec3 ChaseCamera::Unobstructed(engine::GameObject* t, Vec3 from, Vec3 to) const {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len < 1e-3f) return to;
  Vec3 dir = d / len;
  engine::RaycastHit hit;
  Vec3 p = to;
  if (FirstObstacle(t, from, dir, len + obstacleMargin, hit))
    p = from + dir * std::max(0.5f, hit.distance - obstacleMargin);
  // Not in the ground: keep the margin above whatever lies just under the camera.
  if (FirstObstacle(t, p + Vec3(0, obstacleMargin, 0), Vec3(0, -1, 0), 2 * obstacleMargin, hit))
    p.y += 2 * obstacleMargin - hit.distance;
  return p;
}

void ChaseCamera::FollowRig(engine::GameObject* t, float dt, bool orbit, bool snap) {
  // Unseen, the view need not keep out of walls: its obstacle rays are most of its cost.
  if (!engine().watched()) return;
  Vec3 focus = Focus(t);
  float yaw = HeadingYaw(t) + (orbit ? orbitX : 0);
  float pitch = std::clamp(ViewPitch(t) + (orbit ? orbitY : 0), kMinPitch, kMaxPitch);
  Vec3 desired = focus - ViewDirection(yaw, pitch) * ViewDistance(t);
  Vec3 cur = gameObject()->position();
  float k = snapped_ && !snap ? 1 - std::exp(-followSharpness * dt) : 1.0f;
  snapped_ = true;
  PlaceAt(Unobstructed(t, focus, cur + (desired - cur) * k), focus);
}

// Whatever game code put the pivot at (an anchor after coupling) eases back to the root, so the
// view glides from the anchor into its framing.
void ChaseCamera::SettlePivot(float dt) {
  auto* p = pivot();
  if (!p) return;
  Vec3 lp = p->localPosition();
  engine::Quat lr = p->localRotation();
  if (glm::dot(lp, lp) < 1e-8f && std::abs(std::abs(lr.w) - 1) < 1e-7f) return;
  float keep = std::exp(-followSharpness * dt);
  p->SetLocalPosition(lp * keep);
  p->SetLocalRotation(glm::slerp(engine::kIdentity, lr, keep));
}

void ChaseCamera::SetLens(bool driver) {
  auto* cam = pivot() ? pivot()->GetComponent<engine::Camera>() : nullptr;
  if (!cam || driver == lensDriver_) return;
  if (driver) {
    lensFov_ = cam->fieldOfView;
    lensNear_ = cam->nearClip;
    cam->fieldOfView = driverFieldOfView;
    cam->nearClip = driverNearClip;
  } else {
    cam->fieldOfView = lensFov_;
    cam->nearClip = lensNear_;
  }
  lensDriver_ = driver;
}

void ChaseCamera::LateUpdate() {
  auto& controls = engine().controls();
  controls.orbitView = cameraMode == CameraMode::FreeOrbit;
  engine::GameObject* t = target();
  if (!t) return;
  float dt = engine::Time::deltaTime();
  Vec3 tp = t->position();
  bool hood = cameraMode == CameraMode::FirstPerson && t->GetComponentInChildren<HoodCamera>(true);
  SetLens(hood);
  switch (cameraMode) {
    case CameraMode::ThirdPerson:
      SettlePivot(dt);
      FollowRig(t, dt, useOrbitInTPS, false);
      break;
    case CameraMode::FirstPerson:
      if (hood) PlaceAtHood(t);
      else FollowRig(t, dt, false, false);
      break;
    case CameraMode::Wheel: {
      engine::GameObject* at = nullptr;
      if (auto* wc = t->GetComponentInChildren<WheelCamera>(true)) at = wc->gameObject();
      else if (auto* w = t->GetComponentInChildren<VehicleWheel>()) at = w->gameObject();
      if (at) gameObject()->SetPositionAndRotation(at->position(), t->rotation());
      break;
    }
    case CameraMode::Fixed: {
      if (!fixedPlaced_ || glm::distance(fixedPos_, tp) > fixedRange) {
        fixedPos_ = tp + t->forward() * (fixedRange * 0.5f) + t->right() * 8.0f + Vec3(0, 3, 0);
        fixedPlaced_ = true;
      }
      PlaceAt(fixedPos_, tp + Vec3(0, 1, 0));
      break;
    }
    case CameraMode::Cinematic: {
      cinematicAngle_ = std::fmod(cinematicAngle_ + 12 * dt, 360.0f);
      float a = glm::radians(cinematicAngle_);
      PlaceAt(tp + Vec3(std::sin(a), 0, std::cos(a)) * cinematicRadius + Vec3(0, 6, 0), tp + Vec3(0, 1, 0));
      break;
    }
    case CameraMode::Top: {
      float yaw = t->eulerAngles().y;
      gameObject()->SetPositionAndRotation(tp + Vec3(0, topHeight, 0), engine::EulerDegrees(90, yaw, 0));
      break;
    }
    case CameraMode::FreeOrbit: {
      orbitX = engine::DeltaAngle(0, orbitX + controls.lookYaw * lookSpeed);
      // Pitch stays between just under the rig's middle and nearly straight down.
      float base = ViewPitch(t);
      orbitY = std::clamp(orbitY - controls.lookPitch * lookSpeed, kMinPitch - base, kMaxPitch - base);
      controls.lookYaw = controls.lookPitch = 0;
      SettlePivot(dt);
      FollowRig(t, dt, true, true);
      break;
    }
  }
  // The truck's own views follow the mode, at the end of every camera update.
  if (auto* v = t->GetComponent<VehicleViews>()) {
    switch (cameraMode) {
      case CameraMode::FirstPerson: v->EnableDriverView(); break;
      case CameraMode::ThirdPerson:
      case CameraMode::Fixed:
      case CameraMode::Cinematic:
      case CameraMode::Top: v->DisableDriverView(); break;
      default: break;
    }
  }
}

}  // namespace kit
