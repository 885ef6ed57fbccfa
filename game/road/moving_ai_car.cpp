#include "game/road/moving_ai_car.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/random.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

void MovingAICar::Start() {
  if (!CarBodyMaterial.empty() && CarBody) {
    if (auto* r = CarBody->GetComponent<engine::MeshRenderer>()) {
      int i = engine::Random::Range(0, int(CarBodyMaterial.size()));
      // The body gets its own material instance so one vehicle's paint does not recolour the others.
      auto own = std::make_shared<engine::Material>(r->material ? *r->material : engine::Material{});
      if (CarBodyMaterial[size_t(i)]) {
        own->mainTexture = CarBodyMaterial[size_t(i)]->mainTexture;
        own->color = CarBodyMaterial[size_t(i)]->color;
      }
      r->material = own;
    }
  }
  Myrigidbody = GetComponent<engine::Rigidbody>();
  if (Myrigidbody) {
    Vec3 c = Myrigidbody->centerOfMass();
    Myrigidbody->SetCenterOfMass({c.x, vehicleCenterOfMass, c.z});
    Myrigidbody->interpolation = engine::RigidbodyInterpolation::Interpolate;
  }
  if (FrontLeftWheel) initialradiusvalue = FrontLeftWheel->radius;
  Setwheelstatus(false);
  engine::Physics::IgnoreLayerCollision(8, 13, false);
  if (Thisaudio) {
    Thisaudio->dopplerLevel = 0;
    Thisaudio->volume = 0.75f;
    Thisaudio->maxDistance = 25;
    Thisaudio->minDistance = 20;
    Thisaudio->clip = Vehiclesound;
    Thisaudio->loop = true;
    Thisaudio->Play();
  }
  if (Siresound) {
    Siresound->dopplerLevel = 0;
    Siresound->volume = 0.15f;
    Siresound->maxDistance = 20;
    Siresound->minDistance = 15;
    Siresound->clip = Sirensoundclip;
    Siresound->loop = true;
    Siresound->Play();
  }
  SwitchBrakeLights(false);
  Invoke([this] { MoveNow(); }, 2.0, "MoveNow");
}

void MovingAICar::MoveNow() {
  GetWaypointsAI();
  Ismoving = true;
  Setwheelstatus(true);
  Started = true;
}

void MovingAICar::GetWaypointsAI() {
  waypoints.clear();
  if (waypointContainer) {
    const auto& kids = waypointContainer->children();
    if (Istwoway)
      waypoints.assign(kids.rbegin(), kids.rend());
    else
      waypoints.assign(kids.begin(), kids.end());
  }
  if (!Raycastobj) return;
  engine::RaycastHit h;
  if (engine::Physics::Raycast(Raycastobj->position(), Raycastobj->forward(), h, 50) && h.object() &&
      h.object()->tag == "Waypoint") {
    for (size_t i = 0; i < waypoints.size(); ++i)
      if (waypoints[i]->name == h.object()->name) {
        currentWaypoint = int(i);
        break;
      }
  }
}

void MovingAICar::Setwheelstatus(bool on) {
  if (!Myrigidbody) return;
  Isgrounded = true;
  float r = on ? initialradiusvalue : 0;
  for (auto* w : {FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel}) {
    if (!w) continue;
    w->SetEnabled(on);
    bool front = w == FrontLeftWheel || w == FrontRightWheel;
    w->radius = front ? r : r - 0.15f;
    w->gameObject()->layer = 14;
  }
  engine::Physics::IgnoreLayerCollision(8, 14, true);
}

void MovingAICar::SwitchBrakeLights(bool on) {
  for (size_t i = 0; i < Brakelights.size() && i < 2; ++i) {
    if (!Brakelights[i]) continue;
    Brakelights[i]->SetEnabled(on);
    // A component stays on its object for the object's life: a lamp's renderer, once found, is kept.
    if (brakeRenderers_[i].first != Brakelights[i])
      brakeRenderers_[i] = {Brakelights[i], Brakelights[i]->GetComponent<engine::MeshRenderer>()};
    engine::MeshRenderer* r = brakeRenderers_[i].second;
    if (!r) r = brakeRenderers_[i].second = Brakelights[i]->GetComponent<engine::MeshRenderer>();
    if (r) r->SetEnabled(on);
  }
}

MovingAICar* MovingAICar::CarAhead(GameObject* o) {
  // Asked every frame about the same vehicle; an object's components only change when one is added
  // or the object is destroyed, which the engine's two counters tell.
  const auto& e = engine();
  if (o != ahead_.object || e.hierarchyEpoch != ahead_.hierarchy || e.componentEpoch != ahead_.components)
    ahead_ = {o, o->GetComponent<MovingAICar>(), e.hierarchyEpoch, e.componentEpoch};
  return ahead_.car;
}

void MovingAICar::Stop() {
  IsRedSignal = true;
  SwitchBrakeLights(true);
  if (Myrigidbody) Myrigidbody->isKinematic = true;
}

void MovingAICar::Release() {
  IsRedSignal = false;
  if (Myrigidbody) Myrigidbody->isKinematic = false;
  SwitchBrakeLights(false);
}

bool MovingAICar::Cast(GameObject* origin, Vec3 dir, float length, engine::RayNeighbourhood& near) {
  if (!origin) return false;
  return engine::Physics::Raycast(origin->position(), dir, hit, length, near);
}

void MovingAICar::CheckRedSignal() {
  // The centre obstacle ray, the signal ray and the queue ray leave Raycastobj along the same line,
  // so one 50 m cast answers all three: the closest hit of a shorter ray on that line is this one when
  // it lies within the shorter length, and there is none otherwise. Nothing the tests below change
  // (drag, brake lights, the kinematic flag) moves a collider before the next physics step.
  GameObject* ahead = nullptr;
  float aheadDistance = 0;
  if (Raycastobj && Cast(Raycastobj, Raycastobj->forward(), 50, nearAhead_)) {
    ahead = hit.object();
    aheadDistance = hit.distance;
  }

  // A. Obstacle: the first of the three front rays that hits decides.
  bool any = false;
  for (auto* o : {Raycastobj, RaycastobjLeft, RaycastobjRight}) {
    if (!o) continue;
    GameObject* obj = nullptr;
    if (o == Raycastobj) {
      if (!ahead || aheadDistance > 5) continue;
      obj = ahead;
    } else {
      if (!Cast(o, o->forward(), 5, o == RaycastobjLeft ? nearLeft_ : nearRight_)) continue;
      obj = hit.object();
    }
    any = true;
    if (obj && (obj->tag == "AI" || obj->tag == "Player")) {
      if (!Isslowdown) {
        Isslowdown = true;
        SwitchBrakeLights(true);
      }
      if (Myrigidbody) Myrigidbody->drag += 15;
    } else {
      Isslowdown = false;
    }
    break;
  }
  if (!any) Isslowdown = false;

  if (!Raycastobj) return;
  // B. Signal, and C. queue (its first 40 m).
  if (!ahead) {
    if (IsRedSignal) Release();
  } else {
    // Only a red marker's heading is compared: the angles cost two quaternion-to-Euler conversions.
    bool facingRed = false;
    if (ahead->tag == "Redsignal") {
      currentangles = gameObject()->eulerAngles();
      Hittransformangles = ahead->eulerAngles();
      facingRed = std::fabs(currentangles.y - Hittransformangles.y) >= 170;
    }
    if (facingRed) {
      if (!IsRedSignal) Stop();
    } else if (IsRedSignal) {
      Release();
    }
    if (ahead->tag == "Greensignal" || ahead->tag == "Orangesignal") Release();
  }
  if (ahead && aheadDistance <= 40 && ahead->tag == "AI")
    if (auto* other = CarAhead(ahead)) {
      if (other->IsRedSignal)
        Stop();
      else
        Release();
    }
  // D. Ground.
  if (Cast(Raycastobj, -Raycastobj->up(), 2, nearGround_)) {
    if (hit.gameObject && hit.gameObject->layer == kRoadLayer) Ismoving = true;
  } else {
    Ismoving = false;
  }
}

void MovingAICar::NavigateTowardsWaypoint() {
  float v = glm::length(Myrigidbody->velocity());
  if (v >= 30) {
    Myrigidbody->drag += 1;
  } else {
    if (!Isslowdown) Myrigidbody->drag = v / 10;
    for (auto* w : {FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel})
      if (w) w->motorTorque = 5 * Speedofvehicle;
  }
  if (waypoints.empty()) return;
  if (currentWaypoint < 0 || currentWaypoint >= int(waypoints.size())) currentWaypoint = 0;
  Vec3 target = waypoints[size_t(currentWaypoint)]->position();
  target.y = gameObject()->position().y;
  Vec3 r = gameObject()->InverseTransformPoint(target);
  float len = glm::length(r);
  inputSteer = len > 1e-6f ? r.x / len : 0;
  if (len < 15) {
    ++currentWaypoint;
    if (currentWaypoint >= int(waypoints.size()) - 1) currentWaypoint = 0;
  }
}

void MovingAICar::LateUpdate() {
  CheckRedSignal();
  stoppedFrames_ = IsRedSignal ? stoppedFrames_ + 1 : 0;
  if (IsRedSignal || !Started || !Ismoving || !Isgrounded || !Myrigidbody) return;
  if (engine::Time::timeScale() < 1) return;
  NavigateTowardsWaypoint();
  float steer = steeringSharpness * inputSteer;
  if (FrontLeftWheel) FrontLeftWheel->steerAngle = steer;
  if (FrontRightWheel) FrontRightWheel->steerAngle = steer;
}

void MovingAICar::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->gameObject()->name != "AI_TRIGGER") return;
  Ismoving = false;
  if (Myrigidbody) Myrigidbody->drag = 10;
}

void MovingAICar::OnCollisionEnter(const engine::Collision& c) {
  GameObject* obj = c.object();
  if (!obj || obj->tag != "Obstacle") return;
  Ismoving = false;
  Setwheelstatus(false);
  disabled_ = true;
}

}  // namespace game
