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
  auto* air = engine().CreateObject("Air Brake Sound", gameObject());
  airBrakeSource_ = air->AddComponent<engine::AudioSource>();
  airBrakeSource_->clip = airBrakeClip;
  airBrakeSource_->spatialBlend = 1;
  auto* tyres = engine().CreateObject("Tyre Sound", gameObject());
  tyreSource_ = tyres->AddComponent<engine::AudioSource>();
  tyreSource_->clip = tyreClip;
  tyreSource_->loop = true;
  tyreSource_->spatialBlend = 1;
  // The player's own truck is heard at full strength from every view of it (the chase camera keeps
  // 10 to 30 m back); traffic's engines still fade with their distance.
  engineSource_->minDistance = crashSource_->minDistance = 30;
  airBrakeSource_->minDistance = tyreSource_->minDistance = 30;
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
  // Automatic: at a standstill a fresh press of the brake pedal selects reverse, of the throttle
  // forward again. A pedal held through the stop only holds the truck: it must be let up and pressed
  // again, so a truck braked to a halt never backs away on its own.
  bool stopped = std::abs(fwdSpeed_) < 1;
  float swap = direction > 0 ? brakeInput : throttleInput;
  float other = direction > 0 ? throttleInput : brakeInput;
  if (!stopped) {
    pedalFree_ = false;
    standstill_ = 0;
    return;
  }
  if (swap < 0.05f) pedalFree_ = true;
  bool wants = pedalFree_ && swap > 0.1f && other < 0.05f;
  standstill_ = wants ? standstill_ + engine::Time::deltaTime() : 0;
  if (standstill_ < 0.3f) return;
  standstill_ = 0;
  pedalFree_ = false;
  if (direction > 0) ShiftToReverse();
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

void DriveController::UpdateBrakeAndTyreSounds() {
  // The hiss of the air brakes as a hard stop comes to rest.
  if (brakePressure_ > 0.6f && speed_ > 15) hardStop_ = true;
  if (brakePressure_ < 0.2f) hardStop_ = false;
  if (hardStop_ && speed_ < 1.5f) {
    hardStop_ = false;
    if (airBrakeSource_) airBrakeSource_->Play();
  }
  if (!tyreSource_) return;
  // The tyres squeal as they slide, and in a bend or under the brakes as they reach their grip.
  float squeal = 0;
  if (speed_ > 15)
    for (auto* w : wheels_) {
      if (!w->isActiveAndEnabled() || !w->isGrounded()) continue;
      float s = w->slide() != engine::TyreSlide::None ? 1.0f : std::clamp((w->gripUsed() - 0.9f) / 0.1f, 0.0f, 1.0f);
      squeal = std::max(squeal, s);
    }
  float dt = engine::Time::deltaTime();
  tyreSource_->volume += (squeal - tyreSource_->volume) * std::min(1.0f, 10 * dt);
  tyreSource_->pitch = 0.9f + 0.2f * std::clamp(speed_ / 80, 0.0f, 1.0f);
  if (tyreSource_->volume > 0.05f && !tyreSource_->isPlaying()) tyreSource_->Play();
  if (tyreSource_->volume < 0.02f && tyreSource_->isPlaying()) tyreSource_->Stop();
}

void DriveController::Update() {
  UpdateEngineSound();
  UpdateBrakeAndTyreSounds();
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

float DriveController::EngineTorque(float drive) const {
  float rpmN = std::clamp((rpm_ - minEngineRPM) / std::max(1.0f, maxEngineRPM - minEngineRPM), 0.0f, 1.0f);
  float torque = rpm_ >= maxEngineRPM ? 0.0f : engineTorque * (1 - 0.35f * rpmN * rpmN);
  if (enginePower > 0) {
    float omega = std::max(rpm_, minEngineRPM) * 0.10472f;  // rad/s
    torque = std::min(torque, enginePower / omega);
  }
  return torque * drive;
}

float DriveController::StabilityControl(std::vector<float>& extraBrake) {
  extraBrake.assign(wheels_.size(), 0);
  float v = fwdSpeed_ / 3.6f;
  if (!ESP || v < 6 || wheelBase_ <= 0 || !rb_) return 1;
  // The yaw rate the steering asks for at this speed (a truck's own understeer allowed for), and
  // no more than the tyres can give across.
  const float kCharSpeed = 22;
  float want = v * std::tan(glm::radians(steerAngle_)) / (wheelBase_ * (1 + (v / kCharSpeed) * (v / kCharSpeed)));
  float grip = 0;
  int n = 0;
  for (auto* w : wheels_)
    if (w->attachedRigidbody() == rb_) grip += w->sidewaysGrip, ++n;
  float limit = 0.9f * 9.81f * (n ? grip / float(n) : 0.5f) / v;
  want = std::clamp(want, -limit, limit);
  float yaw = glm::dot(rb_->angularVelocity(), gameObject()->up());
  float over = std::abs(yaw) - std::abs(want) - 0.04f;  // turning more than asked (or against it)
  if (want * yaw < 0) over = std::abs(yaw) - 0.04f;
  float under = std::abs(want) - std::abs(yaw) - 0.03f - 0.1f * std::abs(want);
  float drive = 1;
  auto local = [&](VehicleWheel* w) { return gameObject()->InverseTransformPoint(w->gameObject()->position()); };
  if (over > 0) {
    // Oversteer: brake the front wheel on the outside of the turn, which turns the truck back.
    float side = yaw > 0 ? -1.0f : 1.0f;  // turning right: the outer wheels are on the left
    for (size_t i = 0; i < wheels_.size(); ++i)
      if (wheels_[i]->canSteer && local(wheels_[i]).x * side > 0)
        extraBrake[i] = brakeTorque * std::clamp(6 * over, 0.0f, 0.8f);
    drive = std::clamp(1 - 5 * over, 0.2f, 1.0f);
  } else if (under > 0) {
    // Understeer: ease the drive and brake the inner rear wheels, which tightens the line.
    float side = want > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < wheels_.size(); ++i)
      if (wheels_[i]->canPower && local(wheels_[i]).x * side > 0)
        extraBrake[i] = brakeTorque * std::clamp(6 * under, 0.0f, 0.6f);
    drive = std::clamp(1 - 8 * under, 0.0f, 1.0f);
  }
  return drive;
}

float DriveController::WheelBase() const {
  float front = 0, rear = 0;
  int nf = 0, nr = 0;
  for (auto* w : wheels_) {
    if (w->attachedRigidbody() != rb_) continue;  // a trailer's wheels
    float z = gameObject()->InverseTransformPoint(w->gameObject()->position()).z;
    if (w->canSteer) front += z, ++nf;
    else rear += z, ++nr;
  }
  return nf && nr ? front / float(nf) - rear / float(nr) : 0;
}

void DriveController::ApplyWheelInputs() {
  for (float* v : {&throttleInput, &brakeInput, &steerInput, &handbrakeInput})
    if (!std::isfinite(*v)) *v = 0;
  float dt = engine::Time::deltaTime();
  // Pedals as the gearbox sees them: in automatic reverse the brake pedal drives backwards.
  float drive = throttleInput, brake = brakeInput;
  if (gearMode == GearMode::Automatic && direction < 0) std::swap(drive, brake);
  if (!canControl || !engineRunning) drive = 0;
  if (speed_ >= maxSpeed) drive = 0;  // top speed: torque withheld (a top speed of 0 withholds it always)
  if (direction < 0 && -fwdSpeed_ >= maxReverseSpeed) drive = 0;
  if (shiftTimer_ > 0) drive *= 0.3f;
  // Air brakes: the pressure builds over brakeResponse and falls off twice as fast.
  float rate = brakeResponse > 0 ? dt / brakeResponse : 1.0f;
  brakePressure_ = brake > brakePressure_ ? std::min(brake, brakePressure_ + rate)
                                          : std::max(brake, brakePressure_ - 2 * rate);
  drive *= StabilityControl(espBrake_);
  float total = EngineTorque(drive) * CurrentRatio() * finalRatio * float(direction);
  // Off the throttle a running engine in gear holds the truck back a little, as a diesel does.
  if (engineRunning && drive < 0.05f && std::abs(fwdSpeed_) > 2) {
    float rpmN = std::clamp((rpm_ - minEngineRPM) / std::max(1.0f, maxEngineRPM - minEngineRPM), 0.0f, 1.0f);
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
  float stepMax = steeringSpeed * dt;
  steerAngle_ += std::clamp(target - steerAngle_, -stepMax, stepMax);
  bool assists = speed_ > 4;  // below walking pace a held brake must hold, whatever the grip
  for (size_t i = 0; i < wheels_.size(); ++i) {
    auto* w = wheels_[i];
    if (!w->isActiveAndEnabled()) continue;
    float grip = w->isGrounded() ? w->peakForwardForce() * w->radius : 0;  // N m the road takes
    float motor = w->canPower && powered ? total / float(powered) : 0;
    if (TCS && motor != 0 && w->isGrounded()) {
      float cap = 0.95f * grip * (w->slide() == engine::TyreSlide::Spinning ? 0.6f : 1.0f);
      motor = std::clamp(motor, -cap, cap);
    }
    w->motorTorque = motor;
    float b = w->canBrake ? brakeTorque * brakePressure_ : 0;
    if (i < espBrake_.size()) b += espBrake_[i];
    if (ABS && assists && b > 0 && w->isGrounded()) {
      // Just under the grip; a wheel that locked anyway is let go for a moment to spin up again.
      float cap = 0.92f * grip * (w->slide() == engine::TyreSlide::Locked ? 0.5f : 1.0f);
      b = std::min(b, cap);
    }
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
  if (aeroDrag > 0) {
    engine::Vec3 flat(v.x, 0, v.z);
    rb_->AddForce(-aeroDrag * glm::length(flat) * flat);
  }
  if (wheelBase_ <= 0) wheelBase_ = WheelBase();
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
  lastSeverity_ = CrashSeverity(c);
  if (onCrash) onCrash(lastSeverity_);
  return true;
}

float DriveController::CrashSeverity(const engine::Collision& c) const {
  // Energy of the impact: the closing speed along the contact and the two masses as they meet (the
  // other's mass counts in full when it cannot move), over a head-on crash at the reference speed.
  engine::Vec3 n = c.contacts.empty() ? engine::Vec3(0) : c.contacts[0].normal;
  float vn = glm::length(n) > 1e-6f ? std::abs(glm::dot(c.relativeVelocity, glm::normalize(n))) : c.relativeSpeed();
  float mine = rb_ ? std::max(1.0f, rb_->mass) : 1.0f;
  float share = 1;
  if (c.rigidbody && !c.rigidbody->isKinematic) {
    float other = std::max(1.0f, c.rigidbody->mass);
    share = other / (mine + other);
  }
  float ref = std::max(0.1f, crashReferenceSpeed);
  return std::min(maxCrashSeverity, share * (vn / ref) * (vn / ref));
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
