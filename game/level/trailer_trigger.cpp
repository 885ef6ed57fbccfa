/*
 * Takes the trailer from parked to coupled and back. Start parks it after a second; when an object
 * with the coupling tag enters the trigger, Couple places the trailer under the truck, and
 * EnableOriginalTrailer connects the joint, wheels and physics one second later. The tint image
 * fades in over the moment the trailer jumps into place. The cargo is handled separately: its
 * bodies are frozen or freed as a group, and its saved poses can be put back. Other code reaches
 * this component through _instance.
 */
#include "game/level/trailer_trigger.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/level/truck_body.h"
#include "game/road/player_manager.h"
#include "kit/camera_config.h"
#include "kit/chase_camera.h"
#include "kit/trailer_component.h"

namespace game {

TrailerTrigger* TrailerTrigger::_instance = nullptr;

namespace {
std::string Str(engine::Vec3 v) {
  char b[96];
  std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return b;
}
std::string Str(engine::Quat q) {
  char b[112];
  std::snprintf(b, sizeof b, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
  return b;
}
// Does nothing when the holder, the child or its wheel collider is absent, so a trailer with fewer
// wheels is accepted.
void SetWheelEnabled(engine::GameObject* holder, int child, bool on) {
  if (!holder || child >= holder->childCount()) return;
  if (auto* w = holder->GetChild(child)->GetComponent<engine::WheelCollider>()) w->SetEnabled(on);
}
}  // namespace

void TrailerTrigger::OnCreate() {
  _instance = this;
  // The body stays kinematic until EnableOriginalTrailer releases it, so physics cannot push or
  // drop the trailer while it waits.
  SetBodyKinematic(truckTrailer, true);  // parked
}

void TrailerTrigger::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void TrailerTrigger::Start() {
  trailerAttached = false;
  auto& e = engine();
  // The pivot is the first child of the chase camera's root; EnableOriginalTrailer relies on this
  // when it looks for the ChaseCamera on the pivot's parent.
  if (auto* cam = e.FindObject(kit::ChaseCamera::kRootName); cam && cam->childCount() > 0) myCamera = cam->GetChild(0);
  StartCoroutine(SetWheelCollidersDisable());
  cameraposAfterTrailerAttached = e.FindObject("CamPosAfterTrailerAttached");
  cameraPosForDriverView = e.FindObject("CamPosForDriverView");
  cameraThirdPos = e.FindObject("CamThirdPos");
}

engine::Task TrailerTrigger::SetWheelCollidersDisable() {
  co_await engine::WaitSeconds(1);
  SetTrailerParked();
}

// Switches off what makes the trailer live: the kit component, the joint's link to the truck, the
// wheels and the lights. The body's kinematic flag is left to the callers. Used both for the first
// parking and by DetachTrailer.
void TrailerTrigger::SetTrailerParked() {
  if (auto* t = truckTrailer->GetComponent<kit::TrailerComponent>()) t->SetEnabled(false);
  if (auto* j = truckTrailer->GetComponent<engine::ConfigurableJoint>()) j->SetConnectedBody(nullptr);
  wheelColliderObject->SetActive(false);
  trailerLightsObj->SetActive(false);
}

void TrailerTrigger::OnTriggerEnter(engine::Collider* other) {
  if (other) Couple(other->gameObject());
}

// Nothing changes unless the entering object carries the coupling tag and the play scene has a
// truck. The trailer is placed at once but comes alive only when EnableOriginalTrailer has waited
// its second.
void TrailerTrigger::Couple(engine::GameObject* entering) {
  if (!entering || entering->tag != "TrailerTrigger") return;
  auto* gm = GameManager::instance;
  if (!gm || !gm->myTruck) return;
  engine::Log("col>>>>" + entering->name);
  if (auto* s = Sound_Manager::_instance; s && s->sound_trailerAttach) s->sound_trailerAttach->Play();
  if (gm->tintBg) {
    gm->tintBg->gameObject()->SetActive(true);
    StartCoroutine(ImageCrossFadeIn());
  }
  auto* pm = gm->myTruck->GetComponent<PlayerManager>();
  // Parented before the pose is set, because the position and rotation below are meant in the
  // truck's space. A truck without a PlayerManager gets the fixed offset (0, -1.4, -5).
  truckTrailer->SetParent(gm->myTruck, false);
  truckTrailer->SetLocalPosition(pm ? pm->trailerAttachPosition : engine::Vec3(0, -1.4f, -5));
  truckTrailer->SetLocalRotation(engine::kIdentity);
  StartCoroutine(EnableOriginalTrailer());
}

// Needs a GameManager with a tintBg, which Couple has checked. The alpha reaches 1 after 0.2 s and
// holds there for about 0.3 s before the fade-out is started.
engine::Task TrailerTrigger::ImageCrossFadeIn() {
  engine::Log("tintbg fadein");
  auto* img = GameManager::instance->tintBg;
  engine().tweens().Value(img->gameObject(), img->alpha(), 1, 0.2f).OnUpdate([img](float a) { img->SetAlpha(a); });
  co_await engine::WaitSeconds(0.5);
  co_await ImageCrossFadeOut();
}

engine::Task TrailerTrigger::ImageCrossFadeOut() {
  auto* img = GameManager::instance->tintBg;
  engine().tweens().Cancel(img->gameObject());
  // On the image's object, so the fade ends with it: a level left within the fade freed the image
  // under a tween that still wrote to it.
  engine().tweens().Value(img->gameObject(), img->alpha(), 0, 0.7f).OnUpdate([img](float a) { img->SetAlpha(a); });
  img->gameObject()->SetActive(false);
  co_return;
}

engine::Task TrailerTrigger::EnableOriginalTrailer() {
  co_await engine::WaitSeconds(1);
  auto* gm = GameManager::instance;
  // From here on SetTruckKinematic treats the trailer and its cargo as part of the truck; during
  // the wait above it leaves them alone.
  trailerAttached = true;
  if (auto* t = truckTrailer->GetComponent<kit::TrailerComponent>()) t->SetEnabled(true);
  // Without a truck body the joint is given null and stays unconnected.
  auto* truckBody = gm && gm->myTruck ? gm->myTruck->GetComponent<engine::Rigidbody>() : nullptr;
  if (auto* j = truckTrailer->GetComponent<engine::ConfigurableJoint>()) j->SetConnectedBody(truckBody);
  wheelColliderObject->SetActive(true);
  // Parking only deactivates the holder; the wheel colliders have enabled flags of their own, so
  // both are switched on here as well.
  SetWheelEnabled(wheelColliderObject, 0, true);
  SetWheelEnabled(wheelColliderObject, 1, true);
  trailerLightsObj->SetActive(true);
  if (arrowObj) arrowObj->SetActive(false);
  // Released in the same step that connects the joint and turns on the wheels, so the trailer is
  // not simulated without its link and support.
  SetBodyKinematic(truckTrailer, false);
  // The truck is now the root above the trailer.
  engine::GameObject* root = truckTrailer;
  while (root->parent()) root = root->parent();
  // In metres from the rig's middle, where the truck and this trailer fill about a third of the screen
  // height (20 and 6 for a low load, more for a tall one).
  if (auto* cfg = root->GetComponent<kit::CameraConfig>()) {
    cfg->automatic = false;
    cfg->distance = 20;
    cfg->height = 6;
    if (auto* chase = myCamera && myCamera->parent() ? myCamera->parent()->GetComponent<kit::ChaseCamera>() : nullptr)
      chase->FramingOf(root, cfg->distance, cfg->height);
  }
  // Only the position is taken from the anchor; the two view methods below also take the rotation.
  if (myCamera && cameraposAfterTrailerAttached) myCamera->SetPosition(cameraposAfterTrailerAttached->position());
  SetGoodsKinematic(false);
}

void TrailerTrigger::CamPosForDriverView() {
  if (myCamera && cameraPosForDriverView)
    myCamera->SetPositionAndRotation(cameraPosForDriverView->position(), cameraPosForDriverView->rotation());
}

void TrailerTrigger::SetCameraThirdPos() {
  if (myCamera && cameraThirdPos) myCamera->SetPositionAndRotation(cameraThirdPos->position(), cameraThirdPos->rotation());
}

// Null entries are tolerated here because SetBodyKinematic skips them; the save, reset and
// collider methods below need every entry to be set.
void TrailerTrigger::SetGoodsKinematic(bool kinematic) {
  for (auto* g : goodsToTransport) SetBodyKinematic(g, kinematic);
}

void TrailerTrigger::FreezGoodsValues() { SetGoodsKinematic(true); }
void TrailerTrigger::UnFreezGoodsValues() { SetGoodsKinematic(false); }

// Stores each item's pose relative to its parent, so a reset puts the cargo back on the trailer
// wherever that has driven. A further save replaces the earlier one.
void TrailerTrigger::SaveGoodsPosition() {
  goodsPosition.assign(goodsToTransport.size(), engine::Vec3(0));
  goodsRotation.assign(goodsToTransport.size(), engine::kIdentity);
  for (size_t i = 0; i < goodsToTransport.size(); ++i) {
    auto* g = goodsToTransport[i];
    // Stored one unit higher than the item stands: a local y of 0.5 is kept as 1.5, and a reset
    // item starts from there.
    goodsPosition[i] = g->localPosition() + engine::Vec3(0, 1.0f, 0);
    goodsRotation[i] = g->localRotation();
    engine::Log("InitgoodsPosition__" + Str(goodsPosition[i]));
    engine::LogWarning("InitgoodsRotation__" + Str(goodsRotation[i]));
  }
}

void TrailerTrigger::ResetGoodsPosition() {
  // Only the items that were saved: a reset before any save leaves the cargo alone.
  size_t n = std::min(goodsToTransport.size(), goodsPosition.size());
  if (n < goodsToTransport.size()) engine::LogWarning("----- ResetGoodsPosition before SaveGoodsPosition");
  for (size_t i = 0; i < n; ++i) {
    auto* g = goodsToTransport[i];
    g->SetLocalPosition(goodsPosition[i]);
    g->SetLocalRotation(goodsRotation[i]);
    engine::Log("Pos After Reset" + Str(g->localPosition()));
    engine::Log("Rotation After Reset" + Str(g->localRotation()));
  }
}

void TrailerTrigger::EnableAllColliders() {
  for (auto* g : goodsToTransport)
    if (auto* box = g->GetComponent<engine::BoxCollider>()) {
      engine::Log("BoxCollider__");
      box->SetEnabled(true);
    }
}

// The joint is cut and the body made kinematic before the trailer leaves the truck's hierarchy.
// SetTruckKinematic then passes it over, since it is no longer a child of the truck.
void TrailerTrigger::DetachTrailer() {
  SetTrailerParked();
  SetBodyKinematic(truckTrailer, true);
  truckTrailer->SetParent(nullptr, true);
}

}  // namespace game
