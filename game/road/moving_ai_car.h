#pragma once
// A computer-driven traffic vehicle: follows its waypoint chain on four simulated wheels, slows behind
// vehicles and the player, freezes facing a red-signal marker and queues behind stopped vehicles.
// Sits on the vehicle model's first child (the body, tagged "AI"); everything it reacts to comes from
// tags, object names and the road layer 15.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace game {

class MovingAICar : public engine::Component {
 public:
  // --- settings of the vehicle model ---
  engine::WheelCollider* FrontLeftWheel = nullptr;
  engine::WheelCollider* FrontRightWheel = nullptr;
  engine::WheelCollider* RearLeftWheel = nullptr;
  engine::WheelCollider* RearRightWheel = nullptr;
  float vehicleCenterOfMass = 0;
  float steeringSharpness = 12;
  float Speedofvehicle = 10;
  engine::GameObject* waypointContainer = nullptr;
  bool Istwoway = false;
  engine::GameObject* CarBody = nullptr;
  std::vector<engine::MaterialPtr> CarBodyMaterial;
  std::string Vehiclesound;
  std::string Sirensoundclip;
  engine::AudioSource* Thisaudio = nullptr;
  engine::AudioSource* Siresound = nullptr;
  engine::GameObject* Raycastobj = nullptr;
  engine::GameObject* RaycastobjLeft = nullptr;
  engine::GameObject* RaycastobjRight = nullptr;
  std::vector<engine::Light*> Brakelights;

  // --- run time ---
  engine::Rigidbody* Myrigidbody = nullptr;
  std::vector<engine::GameObject*> waypoints;
  int currentWaypoint = 0;
  float inputSteer = 0;
  float initialradiusvalue = 0.5f;
  bool Started = false;
  bool Ismoving = false;
  bool Isgrounded = false;
  bool Isslowdown = false;
  bool IsRedSignal = false;
  engine::RaycastHit hit;
  engine::Vec3 currentangles{0};
  engine::Vec3 Hittransformangles{0};

  static constexpr int kRoadLayer = 15;

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void MoveNow();
  void GetWaypointsAI();
  void Setwheelstatus(bool Enablestatus);
  void NavigateTowardsWaypoint();
  void CheckRedSignal();

  // Frames this vehicle has been held by a red marker or a queue in a row (for traffic reports).
  int stoppedFrames() const { return stoppedFrames_; }
  // True once an "Obstacle" contact switched the wheels off for good.
  bool disabled() const { return disabled_; }

 private:
  void SwitchBrakeLights(bool on);
  void Stop();
  void Release();
  bool Cast(engine::GameObject* origin, engine::Vec3 dir, float length, engine::RayNeighbourhood& near);
  // The vehicle controller on the object the signal ray met (nullptr when it has none), kept while
  // the ray keeps meeting it.
  MovingAICar* CarAhead(engine::GameObject* o);
  struct AheadSeen {
    engine::GameObject* object = nullptr;
    MovingAICar* car = nullptr;
    uint64_t hierarchy = 0, components = 0;
  } ahead_;
  std::pair<engine::Light*, engine::MeshRenderer*> brakeRenderers_[2] = {};
  // The static colliders round each of the look-ahead rays (ahead, left, right, ground), kept
  // between frames: the rays move a little each frame.
  engine::RayNeighbourhood nearAhead_, nearLeft_, nearRight_, nearGround_;
  int stoppedFrames_ = 0;
  bool disabled_ = false;
};

}  // namespace game
