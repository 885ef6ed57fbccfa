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

// Automatic framing: far enough back to see the whole truck (and whatever it pulls) from its
// colliders' size, never closer than the camera's own distance and height.
void ChaseCamera::Frame(engine::GameObject* t) {
  framed_ = t;
  float length = 0, height = 0;
  for (auto* b : t->GetComponentsInChildren<engine::BoxCollider>()) {
    if (b->isTrigger) continue;
    Vec3 s = glm::abs(b->size * b->gameObject()->lossyScale());
    Vec3 c = t->InverseTransformPoint(b->gameObject()->TransformPoint(b->center));
    length = std::max(length, std::abs(c.z) * 2 + s.z);
    height = std::max(height, c.y + s.y * 0.5f);
  }
  autoDistance_ = std::max(TPSDistance, length * 1.4f);
  autoHeight_ = std::max(TPSHeight, height + 1.5f);
}

void ChaseCamera::FollowThirdPerson(engine::GameObject* t, float dt, bool orbit) {
  float dist = TPSDistance, height = TPSHeight;
  auto* cfg = t->GetComponent<CameraConfig>();
  if (cfg && !cfg->automatic) {
    dist = cfg->distance;
    height = cfg->height;
  } else {
    if (framed_ != t) Frame(t);
    dist = autoDistance_;
    height = autoHeight_;
  }
  Vec3 fwd = t->forward();
  fwd.y = 0;
  if (glm::length(fwd) < 1e-4f) fwd = Vec3(0, 0, 1);
  fwd = glm::normalize(fwd);
  if (orbit) {
    fwd = glm::angleAxis(glm::radians(orbitX), Vec3(0, 1, 0)) * fwd;
    height += std::sin(glm::radians(std::clamp(orbitY, -20.0f, 70.0f))) * dist;
  }
  Vec3 focus = t->position() + Vec3(0, 1.5f, 0);
  Vec3 desired = t->position() - fwd * dist + Vec3(0, height, 0);
  Vec3 cur = gameObject()->position();
  float k = snapped_ ? 1 - std::exp(-followSharpness * dt) : 1.0f;
  snapped_ = true;
  PlaceAt(cur + (desired - cur) * k, focus);
}

void ChaseCamera::LateUpdate() {
  engine::GameObject* t = target();
  if (!t) return;
  float dt = engine::Time::deltaTime();
  Vec3 tp = t->position();
  switch (cameraMode) {
    case CameraMode::ThirdPerson: FollowThirdPerson(t, dt, useOrbitInTPS); break;
    case CameraMode::FirstPerson: {
      if (auto* h = t->GetComponentInChildren<HoodCamera>(true))
        gameObject()->SetPositionAndRotation(h->gameObject()->position(), h->gameObject()->rotation());
      else
        FollowThirdPerson(t, dt, false);
      break;
    }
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
      engine::Quat q = engine::EulerDegrees(std::clamp(orbitY, -80.0f, 80.0f), orbitX, 0);
      PlaceAt(tp + q * Vec3(0, 0, -TPSDistance) + Vec3(0, 1.5f, 0), tp + Vec3(0, 1.5f, 0));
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
