#pragma once
// On the level's trailer: couples it to the truck when the truck's coupling point backs into it, then
// makes it a live part of the truck; keeps the camera anchors of the driver view and offers cargo
// operations for the scene.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Collider;
}

namespace game {

class TrailerTrigger : public engine::Component {
 public:
  static TrailerTrigger* _instance;

  engine::GameObject* truckTrailer = nullptr;         // body: rigid body, kit trailer, joint
  engine::GameObject* wheelColliderObject = nullptr;  // children 0 and 1 carry the wheels
  engine::GameObject* trailerLightsObj = nullptr;
  engine::GameObject* arrowObj = nullptr;
  std::vector<engine::GameObject*> goodsToTransport;
  engine::GameObject* cameraposAfterTrailerAttached = nullptr;
  engine::GameObject* cameraPosForDriverView = nullptr;
  engine::GameObject* cameraThirdPos = nullptr;
  engine::GameObject* myCamera = nullptr;  // the vehicle camera's pivot
  bool trailerAttached = false;
  std::vector<engine::Vec3> goodsPosition;
  std::vector<engine::Quat> goodsRotation;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  // The coupling itself, by the entering object.
  void Couple(engine::GameObject* entering);

  engine::Task SetWheelCollidersDisable();
  engine::Task EnableOriginalTrailer();
  engine::Task ImageCrossFadeIn();
  engine::Task ImageCrossFadeOut();

  void DetachTrailer();
  void CamPosForDriverView();
  void SetCameraThirdPos();
  void FreezGoodsValues();
  void UnFreezGoodsValues();
  void SaveGoodsPosition();
  void ResetGoodsPosition();
  void EnableAllColliders();

 private:
  void SetTrailerParked();
  void SetGoodsKinematic(bool kinematic);
};

}  // namespace game
