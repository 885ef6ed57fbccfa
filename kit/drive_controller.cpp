#include "kit/drive_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "kit/vehicle_wheel.h"

namespace kit {

namespace {
DriveController* g_active = nullptr;
}  // namespace

DriveController* DriveController::activePlayerVehicle() { return g_active; }
void DriveController::SetActivePlayerVehicle(DriveController* dc) { g_active = dc; }

void DriveController::OnCreate() { g_active = this; }

void DriveController::OnDestroy() {
  if (g_active == this) g_active = nullptr;
  for (auto* w : wheels_) w->DetachController();
  wheels_.clear();
}

void DriveController::Start() {
  rb_ = GetComponent<engine::Rigidbody>();
  if (!rb_) engine::LogWarning("DriveController on '" + gameObject()->name + "' has no Rigidbody; it cannot drive");
  if (rb_ && centerOfMassOffset != engine::Vec3(0)) {
    engine().physics().SyncTransforms();  // the colliders' centre is known once the body is built
    rb_->SetCenterOfMass(rb_->centerOfMass() + centerOfMassOffset);
  }
  auto* snd = engine().CreateObject("Crash Sound", gameObject());
  crashSource_ = snd->AddComponent<engine::AudioSource>();
  crashSource_->spatialBlend = 1;
  auto* eng = engine().CreateObject("Engine Sound", gameObject());
  engineSource_ = eng->AddComponent<engine::AudioSource>();
  engineSource_->clip = engineClip;
  engineSource_->loop = true;
  engineSource_->spatialBlend = 1;
  // The player's own truck is heard at full strength from every view of it (the chase camera keeps
  // 10 to 30 m back); traffic's engines still fade with their distance.
  engineSource_->minDistance = crashSource_->minDistance = 30;
  for (auto* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r->mesh) meshes_.push_back({r, {}});
}

void DriveController::RegisterWheel(VehicleWheel* w) {
  if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void DriveController::UnregisterWheel(VehicleWheel* w) { std::erase(wheels_, w); }

// ---------------------------------------------------------------- engine

void DriveController::StartEngine() {
  delayedRequested_ = false;
  if (onEngineStart) onEngineStart();
  if (!delayedRequested_) StartEngineDelayed();
}

void DriveController::StartEngineDelayed() {
  delayedRequested_ = true;
  if (engineRunning || engineStarting) return;
  engineStarting = true;
  Invoke(
      [this] {
        engineStarting = false;
        engineRunning = true;
      },
      engineStartDelay, "StartEngineDelayed");
}

void DriveController::StopEngine() {
  CancelInvoke("StartEngineDelayed");
  engineStarting = false;
  engineRunning = false;
  rpm_ = 0;
  if (onEngineStop) onEngineStop();
}

// ---------------------------------------------------------------- gears

void DriveController::ShiftToReverse() {
  direction = -1;
  currentGear = 0;
  shiftTimer_ = 0.3f;
}
void DriveController::ShiftToFirstGear() {
  direction = 1;
  currentGear = 0;
  shiftTimer_ = 0.3f;
}
void DriveController::GearShiftUp() {
  if (direction < 0) {
    ShiftToFirstGear();
    return;
  }
  if (currentGear + 1 < int(gearRatios.size())) ++currentGear;
  shiftTimer_ = 0.3f;
}
void DriveController::GearShiftDown() {
  if (direction > 0 && currentGear > 0) {
    --currentGear;
    shiftTimer_ = 0.3f;
  } else if (direction > 0 && currentGear == 0 && std::abs(fwdSpeed_) < 3) {
    ShiftToReverse();
  }
}

float DriveController::CurrentRatio() const {
  if (direction < 0) return reverseRatio;
  if (gearRatios.empty()) return 1;
  return gearRatios[size_t(std::clamp(currentGear, 0, int(gearRatios.size()) - 1))];
}

void DriveController::UpdateGears() {
  if (!engineRunning) return;  // a stopped engine keeps its gear
  int n = int(gearRatios.size());
  if (direction > 0 && shiftTimer_ <= 0 && n > 0) {
    if (rpm_ > maxEngineRPM * 0.92f && currentGear + 1 < n && throttleInput > 0.05f) {
      ++currentGear;
      shiftTimer_ = 0.4f;
    } else if (currentGear > 0) {
      // Shift down when the lower gear would still be below the upshift point.
      float lower = rpm_ * gearRatios[size_t(currentGear - 1)] / gearRatios[size_t(currentGear)];
      if (lower < maxEngineRPM * 0.7f) {
        --currentGear;
        shiftTimer_ = 0.4f;
      }
    }
  }
  if (gearMode != GearMode::Automatic) return;
  // Automatic: the brake pedal at a standstill selects reverse, the throttle forward again.
  // Only after standing still for a moment, so braking to a stop does not roll straight on backwards.
  bool stopped = std::abs(fwdSpeed_) < 1;
  bool wantsReverse = direction > 0 && brakeInput > 0.1f && throttleInput < 0.05f;
  bool wantsForward = direction < 0 && throttleInput > 0.1f && brakeInput < 0.05f;
  standstill_ = stopped && (wantsReverse || wantsForward) ? standstill_ + engine::Time::deltaTime() : 0;
  if (standstill_ < 0.5f) return;
  standstill_ = 0;
  if (wantsReverse) ShiftToReverse();
  else ShiftToFirstGear();
}

// ---------------------------------------------------------------- inputs

void DriveController::ReadControls() {
  auto& c = engine().controls();
  // A broken reading (NaN from a device or a script) counts as a released control.
  for (float* v : {&c.throttle, &c.brake, &c.steer})
    if (!std::isfinite(*v)) *v = 0;
  // A control overrides the input while pressed and once when released; otherwise what game code
  // wrote (cruise control, the engine-stop hook) stands.
  if (c.throttle != 0 || c.throttle != lastThrottle_) throttleInput = engine::Clamp01(c.throttle);
  if (c.brake != 0 || c.brake != lastBrake_) brakeInput = engine::Clamp01(c.brake);
  if (c.steer != 0 || c.steer != lastSteer_) steerInput = std::clamp(c.steer, -1.0f, 1.0f);
  if (c.handbrake || c.handbrake != lastHandbrake_) handbrakeInput = c.handbrake ? 1.0f : 0.0f;
  lastThrottle_ = c.throttle;
  lastBrake_ = c.brake;
  lastSteer_ = c.steer;
  lastHandbrake_ = c.handbrake;
}

void DriveController::UpdateEngineSound() {
  if (!engineSource_) return;
  if (!engineRunning) {
    if (engineSource_->isPlaying()) engineSource_->Stop();
    return;
  }
  if (!engineSource_->isPlaying()) engineSource_->Play();
  float revs = std::clamp(rpm_ / std::max(1.0f, maxEngineRPM), 0.0f, 1.0f);
  engineSource_->pitch = 0.6f + 0.9f * revs;
  engineSource_->volume = 0.6f + 0.4f * engine::Clamp01(throttleInput);
}

void DriveController::Update() {
  UpdateEngineSound();
  if (g_active != this) return;
  auto& c = engine().controls();
  if (c.startEngine) {
    c.startEngine = false;
    StartEngine();
  }
  if (c.stopEngine) {
    c.stopEngine = false;
    StopEngine();
  }
  // The engine key toggles here, where the engine's state is known; a recorded `key E` replays alike.
  if (engine().input().GetKeyDown(engine::Key::E)) {
    if (engineRunning || engineStarting) StopEngine();
    else StartEngine();
  }
  if (canControl) ReadControls();
}

// ---------------------------------------------------------------- physics step

void DriveController::ApplyWheelInputs() {
  for (float* v : {&throttleInput, &brakeInput, &steerInput, &handbrakeInput})
    if (!std::isfinite(*v)) *v = 0;
  // Pedals as the gearbox sees them: in automatic reverse the brake pedal drives backwards.
  float drive = throttleInput, brake = brakeInput;
  if (gearMode == GearMode::Automatic && direction < 0) std::swap(drive, brake);
  if (!canControl || !engineRunning) drive = 0;
  if (speed_ >= maxSpeed) drive = 0;  // top speed: torque withheld (a top speed of 0 withholds it always)
  if (shiftTimer_ > 0) drive *= 0.3f;
  float rpmN = std::clamp((rpm_ - minEngineRPM) / std::max(1.0f, maxEngineRPM - minEngineRPM), 0.0f, 1.0f);
  float curve = rpm_ >= maxEngineRPM ? 0.0f : 1 - 0.35f * rpmN * rpmN;
  float total = engineTorque * curve * CurrentRatio() * finalRatio * drive * float(direction);
  // Off the throttle a running engine in gear holds the truck back a little, as a diesel does.
  if (engineRunning && drive < 0.05f && std::abs(fwdSpeed_) > 2) {
    float drag = engineBraking * engineTorque * CurrentRatio() * finalRatio * rpmN;
    total -= (fwdSpeed_ > 0 ? 1.0f : -1.0f) * drag;
  }
  int powered = 0;
  for (auto* w : wheels_)
    if (w->canPower && w->isActiveAndEnabled()) ++powered;
  float steerT = std::clamp(speed_ / 100.0f, 0.0f, 1.0f);
  float steerMax = engine::Lerp(maxSteerAngle, highSpeedSteerAngle, steerT);
  // The wheels turn at a steering rate, not in one step.
  float target = steerMax * std::clamp(steerInput, -1.0f, 1.0f);
  float stepMax = steeringSpeed * engine::Time::deltaTime();
  steerAngle_ += std::clamp(target - steerAngle_, -stepMax, stepMax);
  for (auto* w : wheels_) {
    if (!w->isActiveAndEnabled()) continue;
    w->motorTorque = w->canPower && powered ? total / float(powered) : 0;
    float b = w->canBrake ? brakeTorque * brake : 0;
    if (w->canHandbrake) b = std::max(b, handbrakeTorque * handbrakeInput);
    w->brakeTorque = b;
    if (w->canSteer) w->steerAngle = steerAngle_ * w->steeringMultiplier;
  }
}

void DriveController::FixedUpdate() {
  float dt = engine::Time::deltaTime();
  if (!rb_) return;
  engine::Vec3 v = rb_->velocity();
  speed_ = glm::length(v) * 3.6f;
  fwdSpeed_ = glm::dot(v, gameObject()->forward()) * 3.6f;
  shiftTimer_ -= dt;
  // Engine speed follows the driven wheels through the gearbox, never below idle while running.
  if (engineRunning) {
    float wheelRpm = 0;
    int n = 0;
    for (auto* w : wheels_)
      if (w->isActiveAndEnabled() && (w->canPower || wheels_.size() == 1)) {
        wheelRpm += std::abs(w->rpm());
        ++n;
      }
    if (n == 0)
      for (auto* w : wheels_)
        if (w->isActiveAndEnabled()) {
          wheelRpm += std::abs(w->rpm());
          ++n;
        }
    if (n) wheelRpm /= float(n);
    float target = std::max(minEngineRPM, wheelRpm * CurrentRatio() * finalRatio);
    if (throttleInput > 0 && n == 0) target = minEngineRPM + (maxEngineRPM - minEngineRPM) * throttleInput * 0.5f;
    target = std::min(target, maxEngineRPM);
    rpm_ += (target - rpm_) * std::min(1.0f, 8 * dt);
  } else {
    rpm_ = 0;
  }
  UpdateGears();
  ApplyWheelInputs();
  if (useFuelConsumption) {
    fuelTank -= (rpm_ / 10000.0f) * fuelConsumptionRate * dt;
    fuelTank = std::clamp(fuelTank, 0.0f, std::max(0.0f, fuelTankCapacity));
    if (fuelTank <= 0 && engineRunning) StopEngine();
  }
}

// ---------------------------------------------------------------- crashes

void DriveController::OnCollisionEnter(const engine::Collision& collision) { HandleCollision(collision); }

bool DriveController::HandleCollision(const engine::Collision& c) {
  if (c.contacts.empty()) return false;
  if (c.relativeSpeed() < minimumCollisionForce) return false;
  if (!useDamage) return false;
  int layer = c.gameObject ? c.gameObject->layer : 0;
  if (layer < 0 || layer >= engine::kLayerCount || !((damageFilter >> layer) & 1u)) return false;
  if (crashClips.empty()) return false;
  const engine::Collider* mine = c.contacts[0].thisCollider;
  if (mine && gameObject()->parent() && mine->gameObject() == gameObject()->parent()) return false;
  Deform(c);
  if (crashSource_ && !crashSource_->isPlaying()) {
    crashSource_->clip = crashClips[size_t(engine::Random::Range(0, int(crashClips.size())))];
    crashSource_->Play();
  }
  ++crashes_;
  if (onCrash) onCrash();
  return true;
}

void DriveController::Deform(const engine::Collision& c) {
  float amount = std::min(maximumDamage, c.relativeSpeed() * damageMultiplier * 0.02f);
  if (amount <= 0 || damageRadius <= 0) return;
  size_t points = std::min<size_t>(c.contacts.size(), 4);
  for (auto& slot : meshes_) {
    auto* r = slot.renderer;
    if (!r->mesh) continue;
    bool wheel = false;  // wheels keep their shape
    for (auto* w : wheels_)
      if (w->wheelModel && (w->wheelModel == r->gameObject() || r->gameObject()->IsChildOf(w->wheelModel))) wheel = true;
    if (wheel) continue;
    // Dent a copy: the template's mesh is shared by every truck built from it.
    if (slot.original.empty()) {
      r->mesh = std::make_shared<engine::Mesh>(*r->mesh);
      slot.original = r->mesh->vertices;
    }
    auto& verts = r->mesh->vertices;
    if (verts.size() != slot.original.size()) slot.original = verts;
    bool changed = false;
    for (size_t k = 0; k < points; ++k) {
      engine::Vec3 lp = r->gameObject()->InverseTransformPoint(c.contacts[k].point);
      engine::Vec3 ld = r->gameObject()->InverseTransformDirection(c.contacts[k].normal);
      if (glm::length(ld) < 1e-6f) continue;
      ld = glm::normalize(ld);
      for (size_t i = 0; i < verts.size(); ++i) {
        float d = glm::distance(verts[i], lp);
        if (d >= damageRadius) continue;
        engine::Vec3 moved = verts[i] + ld * amount * (1 - d / damageRadius);
        engine::Vec3 off = moved - slot.original[i];
        float len = glm::length(off);
        if (len > maximumDamage) moved = slot.original[i] + off * (maximumDamage / len);
        verts[i] = moved;
        changed = true;
      }
    }
    if (changed) r->mesh->RecalculateNormals();  // bumps the version
  }
}

}  // namespace kit
