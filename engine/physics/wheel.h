#pragma once
// Wheels on a ray-cast suspension, for vehicles.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Collider;
class Rigidbody;

// How a tyre meets the road: rolling, or sliding because its brake locked it, its motor spun it or it
// was pushed sideways past its peak grip.
enum class TyreSlide { None, Locked, Spinning, Skidding };

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0};
  Collider* collider = nullptr;
  float forwardSlip = 0;   // m/s of the contact along the wheel's forward
  float sidewaysSlip = 0;  // m/s across it
  float force = 0;         // suspension force, N
};

// A wheel on a ray-cast suspension: each step it casts a ray down from its object's position along the
// body's down axis, pushes the body with a spring and damper, drives with motorTorque, brakes with
// brakeTorque and grips the road sideways, all at the contact point. The tyre grips up to its friction
// ellipse on the load: a brake stronger than the grip locks the wheel, a motor stronger than the grip
// spins it, and a sliding tyre keeps only slidingGrip of its grip (a locked wheel no longer steers).
// Sideways grip grows with the slip angle up to peakSlipAngle. Steering turns the wheel about
// the body's up axis. It acts on attachedRigidbody (the nearest rigid body above it) unless SetBody
// chose another; a disabled wheel (or one of zero radius) does nothing.
class WheelCollider : public Component {
 public:
  float radius = 0.5f;
  float suspensionDistance = 0.3f;  // travel, m
  // Spring rate N/m and damping N s/m; 0 means automatic: the wheel carries its share of the body's
  // weight at half travel, damped at about half critical.
  float suspensionSpring = 0;
  float suspensionDamper = 0;
  float mass = 40;               // kg; kept for templates (the wheel's spin follows the road)
  float motorTorque = 0;         // N m, positive drives forwards
  float brakeTorque = 0;         // N m, >= 0
  float steerAngle = 0;          // degrees, positive turns right
  float forwardGrip = 1.0f;      // peak friction coefficient along the wheel
  float sidewaysGrip = 1.2f;     // peak friction coefficient across the wheel
  float slidingGrip = 0.7f;      // share of the peak grip a sliding tyre keeps
  float peakSlipAngle = 8;       // degrees of sideways slip at which the sideways grip peaks
  // The load (N) at which the grips above hold: a heavier load grips a little less per newton, by
  // loadSensitivity of the grip per unit of load above it. 0: the grip does not depend on the load.
  float gripLoad = 0;
  float loadSensitivity = 0.3f;
  float rollingDrag = 0.01f;     // rolling resistance, N per (kg of the wheel's share x m/s)
  // How far up from the road towards the centre of mass height the tyre forces act, 0..1 (where the
  // suspension passes them to the body): 0 leans and pitches the body fully, 1 not at all.
  float forceHeight = 0.9f;

  ~WheelCollider() override;

  Rigidbody* attachedRigidbody() const;
  // The body the wheel acts on instead of the nearest one above it (nullptr: the nearest again).
  void SetBody(Rigidbody* body) {
    body_ = body;
    cacheGen_ = 0;
  }
  Rigidbody* body() const;

  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  float rpm() const { return rpm_; }           // wheel revolutions per minute, signed
  float compression() const { return compression_; }  // 0 (extended) .. 1 (fully compressed)
  TyreSlide slide() const { return slide_; }
  // At the last step: the share of its grip the tyre was asked for (over 1: past the limit, the forces
  // held to it), and the most it could have pushed or braked along the road (N; 0 off the ground).
  // Brake and traction assists read these.
  float gripUsed() const { return gripUsed_; }
  float peakForwardForce() const { return peakForward_; }
  // Where the wheel's centre is now and its rotation (steer and spin), for the wheel model.
  void GetWorldPose(Vec3& pos, Quat& rot) const;
  // The same pose in the space of `space` when that is the unscaled object of the body the wheel
  // rides on and the last step found it (false otherwise): a model under the body is posed without
  // going through the world and back.
  bool GetLocalPose(const GameObject* space, Vec3& pos, Quat& rot) const;

  void OnEnable() override;
  void OnDisable() override;

  // Internal: the physics world runs these each step.
  bool registered_ = false;
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0;
  float spin_ = 0;  // degrees
  float compression_ = 0;
  TyreSlide slide_ = TyreSlide::None;
  float gripUsed_ = 0, peakForward_ = 0;
  float suspensionLength_ = 0;  // current spring length
  float prevLength_ = 0;        // the length one step ago
  Vec3 mountWorld_{0};
  Vec3 upWorld_{0, 1, 0};
  bool simulated_ = false;      // took part in the last step
  // The body and the mount in its object's space, kept until the hierarchy between them changes.
  Rigidbody* cachedBody_ = nullptr;
  uint64_t cacheGen_ = 0, cacheStamp_ = 0;
  Vec3 localMount_{0};

 private:
  Rigidbody* body_ = nullptr;
};

}  // namespace engine
