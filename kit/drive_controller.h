#pragma once
// The drive controller of a player truck: engine, pedals and steering, gears, top speed, fuel tank and
// crash damage. It sits on the truck's root object next to its Rigidbody; the truck's wheels are
// VehicleWheel components below it. Driving inputs come from engine::Controls each frame (only for the
// active player vehicle and only while canControl); game code may write the inputs too, and a value it
// writes stays until the player touches that control.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace kit {

class VehicleWheel;

enum class GearMode { Automatic, SemiAutomatic };

class DriveController : public engine::Component {
 public:
  // --- engine ---
  bool engineRunning = false;
  bool engineStarting = false;     // the short delayed start is under way
  float engineStartDelay = 1.0f;   // seconds from StartEngine to a running engine (game time)
  // Set by the play scene. Run at every StartEngine / StopEngine call. The start hook runs in place of
  // the kit's own delayed start: it calls StartEngineDelayed() at the point it wants (if it does not,
  // the kit starts it once the hook returns).
  std::function<void()> onEngineStart;
  std::function<void()> onEngineStop;

  std::string engineClip = "truck engine";  // looped while the engine runs; pitch follows the revs

  // --- inputs (0..1; steer -1 left .. 1 right) ---
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  bool canControl = true;  // false: the player's controls are ignored and no drive torque is given

  // --- drive train ---
  float engineTorque = 1200;        // N m at the flywheel, at full throttle
  // W at full throttle: the engine gives its torque or this power at its speed, whichever is less,
  // so a heavier load pulls away slower. 0: torque only.
  float enginePower = 0;
  float minEngineRPM = 800;
  float maxEngineRPM = 2600;
  std::vector<float> gearRatios{7.0f, 4.6f, 3.2f, 2.3f, 1.7f, 1.3f, 1.0f};  // forward gears
  float reverseRatio = 6.5f;
  float finalRatio = 3.4f;
  float brakeTorque = 7000;         // N m per braked wheel at full brake
  float brakeResponse = 0.3f;       // seconds for the brake pressure to build from none to full (air brakes)
  float handbrakeTorque = 20000;
  float maxSteerAngle = 32;         // degrees at full steering input
  float highSpeedSteerAngle = 12;   // degrees at full input at 100 km/h and above
  float steeringSpeed = 80;         // degrees per second the front wheels turn
  float engineBraking = 0.35f;      // share of the engine torque that holds back off the throttle
  float maxSpeed = 90;              // top speed, km/h: no drive torque at or above it (0: none once moving)
  float maxReverseSpeed = 12;       // km/h backwards at which the drive torque is withheld
  float aeroDrag = 0;               // air drag on the body, N per (m/s)^2
  GearMode gearMode = GearMode::Automatic;
  int currentGear = 0;              // 0-based forward gear (0 while in reverse)
  int direction = 1;                // 1 forward gear, -1 reverse
  // Added at start to the body's centre of mass (the colliders' centre): a low centre keeps a tall
  // truck on its wheels.
  engine::Vec3 centerOfMassOffset{0, -0.6f, 0};

  // --- assists and lights (dashboard state) ---
  // ABS holds each braked wheel just under its grip so it never locks (the handbrake is not held back);
  // TCS holds each driven wheel under its grip so it never spins; ESP brakes one wheel and eases the
  // drive when the truck turns more (brakes the outer front wheel) or less (the inner rear) than the
  // steering asks at that speed.
  bool ABS = true, ESP = true, TCS = true;
  bool headLightsOn = false;
  enum class Indicator { Off, Left, Right, All };
  Indicator indicatorsOn = Indicator::Off;

  // --- fuel tank ---
  bool useFuelConsumption = true;
  float fuelTankCapacity = 62;
  float fuelTank = 62;              // level, 0 .. capacity
  float fuelConsumptionRate = 0.1f; // drain per step: (rpm / 10000) x rate x step

  // --- crash damage ---
  bool useDamage = true;
  float minimumCollisionForce = 5;  // relative speed, m/s, below which a contact is no crash
  uint32_t damageFilter = engine::kAllLayers;  // layers of the other object that count
  float damageMultiplier = 1;
  float damageRadius = 0.8f;        // m around the contact where the mesh dents
  float maximumDamage = 0.5f;       // furthest a vertex moves from where it was, m
  std::vector<std::string> crashClips;  // crash sounds; none means no crash counts
  // Head-on speed into something immovable, m/s, whose impact energy counts as one crash.
  float crashReferenceSpeed = 9.7f;
  // Set by the play scene: called once per crash, after the dent and the sound, with the crash's
  // severity: its impact energy (along the contact, with the other side's mass) over the reference
  // crash's, at most maxCrashSeverity.
  std::function<void(float severity)> onCrash;
  float maxCrashSeverity = 4;

  // --- sounds that follow the physics ---
  std::string airBrakeClip = "air brake";     // the hiss as a hard stop comes to rest
  std::string tyreClip = "tyre squeal";       // looped while the tyres slide or work at their grip

  // --- read-outs ---
  float speed() const { return speed_; }          // km/h, always >= 0
  float forwardSpeed() const { return fwdSpeed_; } // km/h, negative when rolling backwards
  float steerAngle() const { return steerAngle_; }  // degrees at the steered wheels now
  float engineRPM() const { return rpm_; }
  int crashCount() const { return crashes_; }
  float lastCrashSeverity() const { return lastSeverity_; }
  float brakePressure() const { return brakePressure_; }  // 0..1, follows the pedal at brakeResponse
  // Severity of a collision with the truck as the crash rules would rate it (see onCrash).
  float CrashSeverity(const engine::Collision& collision) const;
  engine::Rigidbody* rigidbody() const { return rb_; }
  const std::vector<VehicleWheel*>& wheels() const { return wheels_; }
  engine::AudioSource* crashSound() const { return crashSource_; }
  engine::AudioSource* engineSound() const { return engineSource_; }
  engine::AudioSource* airBrakeSound() const { return airBrakeSource_; }
  engine::AudioSource* tyreSound() const { return tyreSource_; }

  // The truck the player drives: the last drive controller created (or the one set) that still lives.
  static DriveController* activePlayerVehicle();
  static void SetActivePlayerVehicle(DriveController* dc);

  // --- operations ---
  // Runs onEngineStart; the engine runs engineStartDelay seconds after the delayed start begins.
  void StartEngine();
  // The kit's own delayed start (no hook). Does nothing while running or starting.
  void StartEngineDelayed();
  // Stops the engine at once (cancels a pending start), then runs onEngineStop.
  void StopEngine();
  void ShiftToReverse();
  void ShiftToFirstGear();
  void GearShiftUp();
  void GearShiftDown();
  // A wheel joins or leaves this controller (VehicleWheel does this when it starts or goes).
  void RegisterWheel(VehicleWheel* w);
  void UnregisterWheel(VehicleWheel* w);
  // The crash rules on a contact; true when it counted as a crash (dent, sound, onCrash).
  bool HandleCollision(const engine::Collision& collision);

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void ReadControls();
  void UpdateEngineSound();
  void UpdateBrakeAndTyreSounds();
  void UpdateGears();
  void ApplyWheelInputs();
  // ESP's share of the drive and extra brake torque per wheel (same order as wheels_).
  float StabilityControl(std::vector<float>& extraBrake);
  float EngineTorque(float drive) const;
  float WheelBase() const;
  void Deform(const engine::Collision& c);
  float CurrentRatio() const;

  engine::Rigidbody* rb_ = nullptr;
  engine::AudioSource* crashSource_ = nullptr;
  engine::AudioSource* engineSource_ = nullptr;
  engine::AudioSource* airBrakeSource_ = nullptr;
  engine::AudioSource* tyreSource_ = nullptr;
  std::vector<VehicleWheel*> wheels_;
  struct MeshSlot {
    engine::MeshRenderer* renderer;
    std::vector<engine::Vec3> original;
  };
  std::vector<MeshSlot> meshes_;
  bool delayedRequested_ = false;
  float speed_ = 0, fwdSpeed_ = 0, rpm_ = 0, steerAngle_ = 0;
  int crashes_ = 0;
  float lastSeverity_ = 0;
  float shiftTimer_ = 0;
  float standstill_ = 0;
  bool pedalFree_ = false;  // the direction-changing pedal was let up since the truck stopped
  float brakePressure_ = 0;
  bool hardStop_ = false;   // a hard stop is under way: hiss when it comes to rest
  float wheelBase_ = 0;     // steered axle to the mean of the others, m (for ESP)
  std::vector<float> espBrake_;
  // Last seen values of the shared controls: a control overrides the input only when touched.
  float lastThrottle_ = 0, lastBrake_ = 0, lastSteer_ = 0;
  bool lastHandbrake_ = false;
};

}  // namespace kit
