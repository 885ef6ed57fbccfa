// The cab from the driver's seat, shown in the driver view: the windscreen's frame, the doors, the
// dashboard with its speedometer, rev counter and speed and gear read-outs, the steering wheel and the
// driver's arms with their hands on it, and the driver's eye point. Built from the art kit's shapes:
// what never moves is one mesh, the wheel, each needle and each arm part their own.
#include <cmath>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "game/road/dashboard_gauges.h"
#include "game/road/hands.h"
#include "kit/hood_camera.h"
#include "scenes/art/shapes.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

using art::Place;
using engine::Mat4;

// Truck-local layout of the cab's inside (x -1.2..1.2, y 0.5..2.7, z 1.3..3.7); the driver sits on
// the left.
constexpr float kDriverX = -0.5f;
const Vec3 kEye{kDriverX, 2.05f, 2.55f};
constexpr float kEyePitch = 10;     // degrees down: the road ahead over the dashboard and the wheel
const Vec3 kWheelCentre{kDriverX, 1.62f, 3.0f};
constexpr float kWheelTilt = 30;    // degrees of the wheel's face from upright
constexpr float kWheelRadius = 0.23f;
constexpr float kDashTop = 1.62f;   // the windscreen's lower edge
constexpr float kScreenZ = 3.66f;
// The instruments stand on the dashboard right of the wheel, turned to the driver: clear of the wheel
// and of the interface's buttons at the bottom middle of the screen.
const Vec3 kGauges{-0.1f, 1.75f, 3.42f};
const Vec3 kGaugesTurn{30, 24, 0};
constexpr float kDialRadius = 0.085f;
const float kDialX[2] = {-0.19f, 0.19f};  // speedometer, rev counter
constexpr float kArm = 0.31f;       // upper arm and forearm
// How far behind the rim the wrist sits when the hand holds it.
constexpr float kGrip = 0.07f;

const Color kTrim{0.22f, 0.22f, 0.24f, 1}, kDash{0.10f, 0.10f, 0.11f, 1}, kFace{0.03f, 0.03f, 0.04f, 1};
const Color kTick{0.92f, 0.92f, 0.88f, 1}, kSeat{0.16f, 0.2f, 0.3f, 1}, kWheelBlack{0.07f, 0.07f, 0.08f, 1};
const Color kSkin{0.86f, 0.64f, 0.50f, 1}, kSleeve{0.16f, 0.26f, 0.48f, 1}, kChrome{0.45f, 0.46f, 0.5f, 1};

struct CabMaterials {
  MaterialPtr shaded, needle, segOn, segOff;
};

CabMaterials MakeMaterials() {
  using engine::MakeMaterial;
  CabMaterials k;
  k.shaded = MakeMaterial("Cab", {1, 1, 1, 1});  // colours in the vertices
  k.needle = MakeMaterial("GaugeNeedle", {1.0f, 0.35f, 0.1f, 1}, "emissive");
  k.needle->emission = {0.9f, 0.25f, 0.05f, 1};
  k.segOn = MakeMaterial("ReadoutLit", {0.55f, 1.0f, 0.6f, 1}, "emissive");
  k.segOn->emission = {0.35f, 0.9f, 0.4f, 1};
  k.segOff = MakeMaterial("ReadoutDark", {0.035f, 0.05f, 0.04f, 1});
  return k;
}

GameObject* Part(const std::string& name, GameObject* parent, engine::Mesh&& mesh, MaterialPtr mat,
                 Vec3 pos = Vec3(0)) {
  auto* o = Obj(name, parent, pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = art::Finish(std::move(mesh), name.c_str());
  r->material = std::move(mat);
  return o;
}

// A disc facing along z (a dial's face, a bezel): the kit's cylinders lie along x.
void AddDisc(engine::Mesh& m, const Mat4& at, float radius, float thickness, Color c) {
  art::AddCylinder(m, at * Place(Vec3(0), Vec3(0, 90, 0)), radius, thickness, c, 24);
}

void AddFrame(engine::Mesh& m, Color paint) {
  // Windscreen: pillars leaning back, the header above, a sun visor.
  for (float x : {-1.13f, 1.13f})
    art::AddRoundedBox(m, Place({x, 2.07f, kScreenZ - 0.05f}, {-10, 0, 0}), {0.09f, 0.98f, 0.09f}, 0.03f, paint);
  art::AddRoundedBox(m, Place({0, 2.52f, kScreenZ - 0.1f}), {2.38f, 0.26f, 0.2f}, 0.05f, kTrim);
  art::AddBox(m, Place({0, 2.71f, 2.5f}), {2.4f, 0.04f, 2.4f}, kTrim);
  art::AddRoundedBox(m, Place({kDriverX, 2.4f, kScreenZ - 0.25f}, {-12, 0, 0}), {0.7f, 0.03f, 0.3f}, 0.012f, kTrim);
  // Doors under the side windows and the frames around them.
  for (float x : {-1.17f, 1.17f}) {
    art::AddBox(m, Place({x, 1.1f, 2.5f}), {0.06f, 1.1f, 2.4f}, kTrim);
    art::AddRoundedBox(m, Place({x * 0.98f, 1.66f, 2.5f}), {0.1f, 0.06f, 2.4f}, 0.02f, paint);
    art::AddRoundedBox(m, Place({x, 2.1f, 1.45f}), {0.1f, 1.0f, 0.15f}, 0.03f, paint);
    art::AddBox(m, Place({x, 2.55f, 2.5f}), {0.08f, 0.12f, 2.4f}, kTrim);
  }
  art::AddBox(m, Place({0, 1.6f, 1.33f}), {2.4f, 2.2f, 0.05f}, kTrim);
  art::AddBox(m, Place({0, 0.55f, 2.5f}), {2.4f, 0.05f, 2.4f}, kDash);
  art::AddRoundedBox(m, Place({kDriverX, 1.2f, 2.2f}), {0.6f, 0.25f, 0.6f}, 0.08f, kSeat);
  art::AddRoundedBox(m, Place({kDriverX, 1.65f, 1.95f}, {-12, 0, 0}), {0.6f, 0.9f, 0.15f}, 0.06f, kSeat);
}

void AddDashboard(engine::Mesh& m) {
  art::AddBox(m, Place({0, kDashTop - 0.2f, 3.42f}), {2.36f, 0.4f, 0.5f}, kDash);
  art::AddRoundedBox(m, Place({0, kDashTop - 0.01f, kScreenZ - 0.2f}, {-8, 0, 0}), {2.36f, 0.04f, 0.36f}, 0.015f,
                     kTrim);
  art::AddRoundedBox(m, Place({kGauges.x, kDashTop - 0.02f, kGauges.z + 0.08f}, {0, kGaugesTurn.y, 0}),
                     {0.62f, 0.1f, 0.3f}, 0.03f, kDash);
  // The instrument panel under its hood, its top leaning away so it faces the driver's eye.
  const Mat4 panel = Place(kGauges, kGaugesTurn);
  art::AddRoundedBox(m, panel * Place({0, 0.13f, 0.06f}, {-10, 0, 0}), {0.66f, 0.03f, 0.2f}, 0.012f, kDash);
  art::AddRoundedBox(m, panel * Place({0, 0, 0.012f}), {0.66f, 0.24f, 0.02f}, 0.01f, kFace);
  for (float x : kDialX) {
    const Mat4 dial = panel * Place({x, 0, 0});
    AddDisc(m, dial, kDialRadius, 0.01f, kFace);
    AddDisc(m, dial * Place({0, 0, 0.004f}), kDialRadius + 0.008f, 0.008f, kChrome);
    // Ticks from the lower left round to the lower right, as the needle sweeps.
    for (int i = 0; i <= 8; ++i) {
      float a = 135.0f - 270.0f * float(i) / 8;
      float r = glm::radians(a);
      Vec3 at(-std::sin(r) * kDialRadius * 0.8f, std::cos(r) * kDialRadius * 0.8f, -0.007f);
      art::AddBox(m, dial * Place(at, {0, 0, a}), {0.006f, kDialRadius * 0.22f, 0.003f}, kTick);
    }
  }
}

// A needle on its dial, turning about its own z; returns its pivot.
GameObject* Needle(const std::string& name, GameObject* panel, float x, const CabMaterials& k) {
  engine::Mesh blade;
  art::AddBox(blade, Place({0, kDialRadius * 0.4f, 0}), {0.007f, kDialRadius * 0.85f, 0.003f}, Color{});
  AddDisc(blade, Place({0, 0, -0.002f}), 0.012f, 0.006f, Color{0.3f, 0.3f, 0.32f, 1});
  return Part(name + "Needle", panel, std::move(blade), k.needle, {x, 0, -0.01f});
}

// One digit of seven segments facing the driver; renderers in the order a..g.
std::vector<engine::MeshRenderer*> SevenSegments(const std::string& name, GameObject* parent, Vec3 pos, float h,
                                                 MaterialPtr off) {
  auto* digit = Obj(name, parent, pos);
  const float w = h * 0.55f, t = h * 0.13f;
  struct Seg {
    Vec2 at, size;
  } segs[7] = {{{0, h / 2}, {w, t}},       {{w / 2, h / 4}, {t, h / 2}}, {{w / 2, -h / 4}, {t, h / 2}},
               {{0, -h / 2}, {w, t}},      {{-w / 2, -h / 4}, {t, h / 2}}, {{-w / 2, h / 4}, {t, h / 2}},
               {{0, 0}, {w, t}}};
  std::vector<engine::MeshRenderer*> out;
  for (int i = 0; i < 7; ++i) {
    auto* o = BoxModel(name + "Seg" + char('a' + i), digit, Vec3(segs[i].at, 0), Vec3(segs[i].size, 0.004f), off);
    out.push_back(o->GetComponent<engine::MeshRenderer>());
  }
  return out;
}

void BuildInstruments(GameObject* cockpit, const CabMaterials& k) {
  auto* panel = Obj("Instruments", cockpit, kGauges, kGaugesTurn);
  auto* gauges = cockpit->GetComponent<game::DashboardGauges>();
  gauges->speedNeedle = Needle("Speed", panel, kDialX[0], k);
  gauges->revNeedle = Needle("Rev", panel, kDialX[1], k);
  // The read-outs between the dials: the gear above, the speed in km/h under it.
  for (int i = 0; i < 2; ++i)
    gauges->gearDigits.push_back(SevenSegments("Gear" + std::to_string(i), panel,
                                               Vec3(-0.022f + 0.044f * float(i), 0.045f, -0.002f), 0.05f, k.segOff));
  for (int i = 0; i < 3; ++i)
    gauges->speedDigits.push_back(SevenSegments("Speed" + std::to_string(i), panel,
                                                Vec3(-0.034f + 0.034f * float(i), -0.035f, -0.002f), 0.038f, k.segOff));
  gauges->segmentOn = k.segOn;
  gauges->segmentOff = k.segOff;
}

// The steering wheel about its own y axis: rim, hub, three spokes and a badge in the truck's paint.
engine::Mesh WheelMesh(Color paint) {
  engine::Mesh m;
  std::vector<Vec2> ring;  // the rim's round section swept round the axis
  for (int i = 0; i <= 10; ++i) {
    float a = 6.2831853f * float(i) / 10;
    ring.push_back({kWheelRadius + 0.02f * std::cos(a), 0.02f * std::sin(a)});
  }
  art::AddLathe(m, Mat4(1), ring, kWheelBlack, 32);
  art::AddCylinder(m, Place({0, 0.01f, 0}, {0, 0, 90}), 0.055f, 0.05f, kWheelBlack, 20);
  art::AddRoundedBox(m, Place({-0.14f, 0, 0}), {0.18f, 0.018f, 0.04f}, 0.008f, kWheelBlack);
  art::AddRoundedBox(m, Place({0.14f, 0, 0}), {0.18f, 0.018f, 0.04f}, 0.008f, kWheelBlack);
  art::AddRoundedBox(m, Place({0, 0, -0.14f}), {0.04f, 0.018f, 0.18f}, 0.008f, kWheelBlack);
  art::AddRoundedBox(m, Place({0, 0.037f, 0}), {0.05f, 0.006f, 0.03f}, 0.002f, paint);
  return m;
}

// A point on the rim at θ degrees round from the top, clockwise as the driver sees it, in the wheel
// rig's space (x right, z up the wheel's face, y its axis towards the driver).
Vec3 Rim(float thetaDeg, float r = kWheelRadius) {
  float t = glm::radians(thetaDeg);
  return Vec3(std::sin(t) * r, 0, std::cos(t) * r);
}

// The driver's wrist where a hand holds the rim at θ, turned so the hand runs on from the forearm.
GameObject* HandPose(const std::string& name, GameObject* rig, float theta, Vec3 shoulder) {
  Vec3 grip = rig->TransformPoint(Rim(theta));
  Vec3 dir = glm::normalize(grip - shoulder);
  auto* o = Obj(name, rig);
  o->SetPosition(grip - dir * kGrip);
  o->SetRotation(glm::quatLookAtLH(dir, rig->TransformDirection(Vec3(0, 1, 0))));
  return o;
}

// A bone's sleeve along its +z (the kit's cylinders lie along x).
engine::Mesh Sleeve(float radius, float cuff) {
  engine::Mesh m;
  art::AddCylinder(m, Place({0, 0, kArm / 2}, {0, 90, 0}), radius, kArm, kSleeve, 12);
  if (cuff > 0) art::AddCylinder(m, Place({0, 0, kArm - 0.015f}, {0, 90, 0}), cuff, 0.03f, kTrim, 12);
  return m;
}

void Arm(const std::string& side, GameObject* driver, Vec3 shoulder, const CabMaterials& k,
         engine::Animator::Limb& limb) {
  auto* upper = Part(side + "UpperArm", driver, Sleeve(0.05f, 0), k.shaded);
  upper->SetPosition(shoulder);
  auto* lower = Part(side + "Forearm", upper, Sleeve(0.04f, 0.043f), k.shaded, {0, 0, kArm});
  auto* hand = Obj(side + "Hand", lower, Vec3(0, 0, kArm));
  // Closed round the rim, or open and flat as it slides along it.
  engine::Mesh closed, open;
  art::AddRoundedBox(closed, Place({0, 0, 0.045f}), {0.085f, 0.05f, 0.09f}, 0.02f, kSkin);
  art::AddRoundedBox(closed, Place({0, -0.03f, 0.085f}), {0.08f, 0.05f, 0.035f}, 0.015f, kSkin);
  art::AddRoundedBox(open, Place({0, 0, 0.06f}), {0.09f, 0.025f, 0.12f}, 0.01f, kSkin);
  art::AddRoundedBox(open, Place({side == "Left" ? 0.05f : -0.05f, 0, 0.04f}), {0.025f, 0.022f, 0.06f}, 0.01f, kSkin);
  auto* closedObj = Part("Closed", hand, std::move(closed), k.shaded);
  auto* openObj = Part("Open", hand, std::move(open), k.shaded);
  openObj->SetActive(false);
  limb.upper = upper;
  limb.lower = lower;
  limb.end = hand;
  driver->GetComponent<engine::Animator>()->SetFlagShapes(side == "Left" ? "leftOpen" : "rightOpen", openObj,
                                                          closedObj);
}

void BuildDriver(GameObject* cockpit, Color paint, const CabMaterials& k) {
  auto* rig = Obj("WheelRig", cockpit, kWheelCentre, Vec3(kWheelTilt - 90, 0, 0));
  auto* wheel = Part("SteeringWheel", rig, WheelMesh(paint), k.shaded);
  auto* driver = Obj("Driver", cockpit);
  auto* anim = driver->AddComponent<engine::Animator>();
  auto* h = driver->AddComponent<game::hands>();
  h->Steeringobj = wheel;
  const Vec3 shoulderL = cockpit->parent()->TransformPoint(Vec3(kDriverX - 0.21f, 1.8f, 2.52f));
  const Vec3 shoulderR = cockpit->parent()->TransformPoint(Vec3(kDriverX + 0.21f, 1.8f, 2.52f));
  // Where each hand holds the rim (ten to two) and the reference holds it moves to as the wheel turns
  // further: the right hand down the rim on a right turn and over the top on a left one.
  h->rightIkTarget = HandPose("RightHandTarget", rig, 60, shoulderR);
  h->rightIkTarget2 = HandPose("RightHandTarget2", rig, 120, shoulderR);
  h->rightIkTarget3 = HandPose("RightHandTarget3", rig, 150, shoulderR);
  h->rightIkTarget4 = HandPose("RightHandTarget4", rig, 20, shoulderR);
  h->rightIkTarget5 = HandPose("RightHandTarget5", rig, -20, shoulderR);
  h->leftIkTarget = HandPose("LeftHandTarget", rig, -60, shoulderL);
  h->leftIkTarget2 = HandPose("LeftHandTarget2", rig, -120, shoulderL);
  h->leftIkTarget3 = HandPose("LeftHandTarget3", rig, -150, shoulderL);
  h->leftIkTarget4 = HandPose("LeftHandTarget4", rig, -20, shoulderL);
  h->leftIkTarget5 = HandPose("LeftHandTarget5", rig, 20, shoulderL);
  // The elbows hang low and outwards.
  h->hintLeft = Obj("LeftElbowHint", cockpit, Vec3(kDriverX - 0.45f, 1.35f, 2.75f));
  h->hintRight = Obj("RightElbowHint", cockpit, Vec3(kDriverX + 0.45f, 1.35f, 2.75f));
  engine::Animator::Limb left, right;
  Arm("Left", driver, shoulderL, k, left);
  Arm("Right", driver, shoulderR, k, right);
  left.hint = engine::AvatarIKHint::LeftElbow;
  right.hint = engine::AvatarIKHint::RightElbow;
  // The arms start pointing at their hands, so the rest pose is already close.
  for (auto* l : {&left, &right}) {
    GameObject* goal = l == &left ? h->leftIkTarget : h->rightIkTarget;
    l->upper->SetRotation(glm::quatLookAtLH(glm::normalize(goal->position() - l->upper->position()), Vec3(0, 1, 0)));
  }
  anim->SetLimb(engine::AvatarIKGoal::LeftHand, left);
  anim->SetLimb(engine::AvatarIKGoal::RightHand, right);
}

}  // namespace

GameObject* BuildCockpit(GameObject* truck, MaterialPtr paint, Vec3 noseCentre, Vec3 noseSize) {
  const CabMaterials k = MakeMaterials();
  const Color paintColor = paint ? paint->color : Color{0.8f, 0.1f, 0.1f, 1};
  auto* cockpit = Obj("CockpitModel", truck);
  cockpit->AddComponent<game::DashboardGauges>();
  engine::Mesh still;
  AddFrame(still, paintColor);
  AddDashboard(still);
  // A bonneted truck's bonnet shows through the windscreen (the outside model is hidden in this view).
  if (noseSize.z > 0) {
    art::AddRoundedBox(still, Place(noseCentre), noseSize, 0.2f, paintColor, 2);
    art::AddBox(still, Place(noseCentre + Vec3(0, noseSize.y / 2 + 0.02f, noseSize.z / 2 - 0.1f)), {0.06f, 0.08f, 0.2f},
                kChrome);
  }
  art::AddCylinder(still, Place(kWheelCentre, {kWheelTilt - 90, 0, 0}) * Place({0, -0.2f, 0}, {0, 0, 90}), 0.035f,
                   0.4f, kDash, 12);  // the steering column
  Part("Cab", cockpit, std::move(still), k.shaded);
  BuildInstruments(cockpit, k);
  BuildDriver(cockpit, paintColor, k);
  cockpit->SetActive(false);
  // The driver's eye: the chase camera's first-person view and the trailer's driver-view anchor.
  Obj("HoodCamera", truck, kEye, Vec3(kEyePitch, 0, 0))->AddComponent<kit::HoodCamera>();
  Obj("CamPosForDriverView", truck, kEye, Vec3(kEyePitch, 0, 0));
  return cockpit;
}

}  // namespace scenes::play
