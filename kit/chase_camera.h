#pragma once
// The chase camera of the player truck. Its root object (named kRootName) carries this component and
// moves each frame after the truck; child 0 of the root is the camera's pivot, carrying the
// engine::Camera. Game code may place the pivot (driver-view anchors); every mode change puts it back
// at the root.
#include <functional>

#include "engine/component.h"
#include "engine/math.h"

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
  float orbitX = 0;                // degrees of yaw around the truck, set by a drag
  float orbitY = 0;                // degrees of pitch
  float TPSDistance = 12;          // used when the truck has no CameraConfig or it is automatic
  float TPSHeight = 4;
  float followSharpness = 6;       // how fast third-person catches up (1/s)
  float topHeight = 60;
  float cinematicRadius = 18;
  float fixedRange = 60;           // fixed mode re-places the camera when the truck is further away
  int cameraSwitchCount = 0;       // the camera-change control's counter; 0 at each play scene

  // Set by the play scene: step 1 of each pass of ChangeCamera (the button sound) and the driver-view
  // placement after first-person is selected.
  std::function<void()> onCameraChangeClick;
  std::function<void()> onDriverView;

  // The camera-change control: alternates third-person orbit and first-person (driver) view,
  // starting from third-person; without a hood camera it stays in third-person.
  void ChangeCamera();
  void SetMode(CameraMode m);
  engine::GameObject* pivot() const;
  // The followed truck now (playerCar, else the active player vehicle's object).
  engine::GameObject* target() const;

  // Builds the camera rig: root kRootName, child kPivotName with an engine::Camera tagged "MainCamera".
  static ChaseCamera* Build(engine::Engine& engine, engine::GameObject* parent = nullptr);

  void Update() override;
  void LateUpdate() override;

 private:
  void FollowThirdPerson(engine::GameObject* t, float dt, bool orbit);
  void PlaceAt(engine::Vec3 pos, engine::Vec3 lookAt);
  void Frame(engine::GameObject* t);
  engine::GameObject* framed_ = nullptr;
  float autoDistance_ = 12, autoHeight_ = 4;
  engine::Vec3 fixedPos_{0};
  bool fixedPlaced_ = false;
  float cinematicAngle_ = 0;
  bool snapped_ = false;
};

}  // namespace kit
