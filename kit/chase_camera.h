#pragma once
// The chase camera of the player truck. Its root object (named kRootName) carries this component and
// moves each frame after the truck; child 0 of the root is the camera's pivot, carrying the
// engine::Camera. Game code may place the pivot (driver-view anchors); every mode change puts it back
// at the root, and the third-person and orbit views ease it back there.
//
// Third person and the orbit view look at the middle of the rig (the truck and whatever it pulls, from
// their solid box colliders and the meshes they draw) and stay out of the ground and the scenery: a
// ray from the rig to the camera pulls the camera in front of whatever it meets on obstacleLayers.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace kit {

enum class CameraMode { ThirdPerson, FirstPerson, Wheel, Fixed, Cinematic, Top, FreeOrbit };
const char* CameraModeName(CameraMode m);

class ChaseCamera : public engine::Component {
 public:
  static constexpr const char* kRootName = "ChaseCamera";
  static constexpr const char* kPivotName = "Pivot";

  CameraMode cameraMode = CameraMode::ThirdPerson;
  engine::GameObject* playerCar = nullptr;  // followed truck; the active player vehicle when unset
  bool useHoodCameraMode = true;   // whether the camera-change control may select first-person
  bool useOrbitInTPS = true;       // third-person may orbit (orbitX/orbitY)
  float orbitX = 0;                // degrees of yaw around the rig, from behind it; positive turns right
  float orbitY = 0;                // degrees of pitch added to the view's own
  float TPSDistance = 5;           // least distance of the automatic framing
  float frameShare = 1.0f / 3;     // automatic framing: the rig fills this share of the screen height
  float framePitch = 15;           // degrees the automatic framing looks down on the rig
  float followSharpness = 6;       // how fast third-person catches up (1/s)
  float topHeight = 60;
  float cinematicRadius = 18;
  float fixedRange = 60;           // fixed mode re-places the camera when the truck is further away
  float driverFieldOfView = 70;    // first-person: the cab is close, so a wider view and a near clip
  float driverNearClip = 0.05f;
  float lookSpeed = 1;             // degrees of orbit per degree of look input
  // What the camera may not pass through; the followed rig's own colliders never count.
  uint32_t obstacleLayers = engine::kDefaultRaycastLayers;
  float obstacleMargin = 0.4f;     // m kept in front of an obstacle and above the ground
  int cameraSwitchCount = 0;       // the camera-change control's counter; 0 at each play scene

  // Set by the play scene: step 1 of each pass of ChangeCamera (the button sound) and the driver-view
  // placement after first-person is selected.
  std::function<void()> onCameraChangeClick;
  std::function<void()> onDriverView;

  // The camera-change control: alternates third-person orbit and first-person (driver) view,
  // starting from third-person; without a hood camera it stays in third-person.
  void ChangeCamera();
  // The orbit control: from any view to the free orbit behind the rig (true), from the orbit back to
  // third person (false). The camera-change control starts again from third person either way.
  bool ToggleOrbit();
  void SetMode(CameraMode m);
  engine::GameObject* pivot() const;
  // The followed truck now (playerCar, else the active player vehicle's object).
  engine::GameObject* target() const;
  // Where the third-person and orbit views look: the middle of the rig, in world space.
  engine::Vec3 Focus(engine::GameObject* t);
  // Distance from the focus to the third-person camera and its pitch in degrees, before obstacles.
  float ViewDistance(engine::GameObject* t);
  float ViewPitch(engine::GameObject* t);
  // The automatic framing of t as metres behind and above the rig's middle (for a CameraConfig).
  void FramingOf(engine::GameObject* t, float& distance, float& height);

  // Builds the camera rig: root kRootName, child kPivotName with an engine::Camera tagged "MainCamera".
  static ChaseCamera* Build(engine::Engine& engine, engine::GameObject* parent = nullptr);

  void Update() override;
  void LateUpdate() override;

 private:
  void FollowRig(engine::GameObject* t, float dt, bool orbit, bool snap);
  void PlaceAt(engine::Vec3 pos, engine::Vec3 lookAt);
  void PlaceAtHood(engine::GameObject* t);
  void Frame(engine::GameObject* t);
  void SettlePivot(float dt);
  void SetLens(bool driver);
  // The point between from and to where the camera may stand: short of the first obstacle, above the
  // ground.
  engine::Vec3 Unobstructed(engine::GameObject* t, engine::Vec3 from, engine::Vec3 to) const;
  bool FirstObstacle(engine::GameObject* t, engine::Vec3 from, engine::Vec3 dir, float length,
                     engine::RaycastHit& hit) const;
  engine::GameObject* framed_ = nullptr;
  int framedChildren_ = -1;
  engine::Vec3 rigCentre_{0};            // in the framed truck's space
  std::vector<engine::Vec3> corners_;    // of its solid boxes, in its space
  float autoDistance_ = 12;
  engine::Vec3 fixedPos_{0};
  bool fixedPlaced_ = false;
  float cinematicAngle_ = 0;
  bool snapped_ = false;
  float lensFov_ = 60, lensNear_ = 0.3f;
  bool lensDriver_ = false;
};

}  // namespace kit
