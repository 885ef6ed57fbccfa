// The cab from the driver's seat, shown in the driver view: the windscreen's frame, the doors, the
// dashboard with its speedometer, rev counter and speed and gear read-outs, the steering wheel and the
// driver's arms with their hands on it, and the driver's eye point.
#include <cmath>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "game/road/dashboard_gauges.h"
#include "game/road/hands.h"
#include "kit/hood_camera.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

// Truck-local layout of the cab's inside (x -1.2..1.2, y 0.5..2.7, z 1.3..3.7); the driver sits on
// the left.
constexpr float kDriverX = -0.5f;
const Vec3 kEye{kDriverX, 2.05f, 2.55f};
constexpr float kEyePitch = 6;      // degrees down: the road ahead over the dashboard and the wheel
const Vec3 kWheelCentre{kDriverX, 1.62f, 3.0f};
constexpr float kWheelTilt = 30;    // degrees of the wheel's face from upright
constexpr float kWheelRadius = 0.23f;
constexpr float kDashTop = 1.62f;   // the windscreen's lower edge
constexpr float kScreenZ = 3.66f;
// The instruments stand on the dashboard right of the wheel, turned to the driver: clear of the wheel
// and of the interface's buttons at the bottom middle of the screen.
const Vec3 kGauges{-0.1f, 1.75f, 3.42f};
const Vec3 kGaugesTurn{30, 24, 0};
constexpr float kArm = 0.31f;       // upper arm and forearm
// How far behind the rim the wrist sits when the hand holds it.
constexpr float kGrip = 0.07f;

struct CockpitLook {
  MaterialPtr trim, dash, face, tick, needle, segOn, segOff, skin, sleeve, wheel, paint;
};

CockpitLook Look(MaterialPtr paint) {
  using engine::MakeMaterial;
  CockpitLook k;
  k.trim = MakeMaterial("CabTrim", {0.22f, 0.22f, 0.24f, 1});
  k.dash = MakeMaterial("Dashboard", {0.10f, 0.10f, 0.11f, 1});
  k.face = MakeMaterial("GaugeFace", {0.03f, 0.03f, 0.04f, 1});
  k.tick = MakeMaterial("GaugeTick", {0.92f, 0.92f, 0.88f, 1}, "emissive");
  k.tick->emission = {0.6f, 0.6f, 0.55f, 1};
  k.needle = MakeMaterial("GaugeNeedle", {1.0f, 0.35f, 0.1f, 1}, "emissive");
  k.needle->emission = {0.9f, 0.25f, 0.05f, 1};
  k.segOn = MakeMaterial("ReadoutLit", {0.55f, 1.0f, 0.6f, 1}, "emissive");
  k.segOn->emission = {0.35f, 0.9f, 0.4f, 1};
  k.segOff = MakeMaterial("ReadoutDark", {0.035f, 0.05f, 0.04f, 1});
  k.skin = MakeMaterial("Skin", {0.86f, 0.64f, 0.50f, 1});
  k.sleeve = MakeMaterial("Sleeve", {0.16f, 0.26f, 0.48f, 1});
  k.wheel = MakeMaterial("SteeringWheel", {0.07f, 0.07f, 0.08f, 1});
  k.paint = std::move(paint);
  return k;
}

// A ring about the local y axis (a steering wheel's rim).
engine::MeshPtr Ring(float radius, float tube, int segments = 32, int sides = 8) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "ring";
  const float kTau = 6.2831853f;
  for (int i = 0; i <= segments; ++i) {
    float a = kTau * float(i) / float(segments);
    Vec3 out(std::sin(a), 0, std::cos(a));
    for (int j = 0; j <= sides; ++j) {
      float b = kTau * float(j) / float(sides);
      Vec3 n = out * std::cos(b) + Vec3(0, std::sin(b), 0);
      m->vertices.push_back(out * radius + n * tube);
      m->normals.push_back(n);
    }
  }
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      uint32_t a = uint32_t(i * (sides + 1) + j), b = a + uint32_t(sides + 1);
      m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

GameObject* Mesh(const std::string& name, GameObject* parent, Vec3 pos, engine::MeshPtr mesh, MaterialPtr mat) {
  auto* o = Obj(name, parent, pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(mat);
  return o;
}

void BuildFrame(GameObject* cockpit, const CockpitLook& k) {
  // Windscreen: pillars leaning back, the header above and the sill under it.
  BoxModel("PillarL", cockpit, Vec3(-1.13f, 2.07f, kScreenZ - 0.05f), Vec3(0.09f, 0.98f, 0.09f), k.paint,
           Vec3(-10, 0, 0));
  BoxModel("PillarR", cockpit, Vec3(1.13f, 2.07f, kScreenZ - 0.05f), Vec3(0.09f, 0.98f, 0.09f), k.paint,
           Vec3(-10, 0, 0));
  BoxModel("Header", cockpit, Vec3(0, 2.6f, kScreenZ - 0.1f), Vec3(2.38f, 0.22f, 0.2f), k.trim);
  BoxModel("Roof", cockpit, Vec3(0, 2.71f, 2.5f), Vec3(2.4f, 0.04f, 2.4f), k.trim);
  BoxModel("SunVisor", cockpit, Vec3(kDriverX, 2.47f, kScreenZ - 0.25f), Vec3(0.7f, 0.03f, 0.3f), k.trim,
           Vec3(-12, 0, 0));
  // Doors under the side windows and the frames around them.
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.17f : 1.17f;
    const char* s = side == 0 ? "L" : "R";
    BoxModel(std::string("Door") + s, cockpit, Vec3(x, 1.1f, 2.5f), Vec3(0.06f, 1.1f, 2.4f), k.trim);
    BoxModel(std::string("DoorSill") + s, cockpit, Vec3(x * 0.98f, 1.66f, 2.5f), Vec3(0.1f, 0.06f, 2.4f), k.paint);
    BoxModel(std::string("RearPillar") + s, cockpit, Vec3(x, 2.1f, 1.45f), Vec3(0.1f, 1.0f, 0.15f), k.paint);
    BoxModel(std::string("WindowTop") + s, cockpit, Vec3(x, 2.55f, 2.5f), Vec3(0.08f, 0.12f, 2.4f), k.trim);
  }
  BoxModel("BackWall", cockpit, Vec3(0, 1.6f, 1.33f), Vec3(2.4f, 2.2f, 0.05f), k.trim);
  BoxModel("Floor", cockpit, Vec3(0, 0.55f, 2.5f), Vec3(2.4f, 0.05f, 2.4f), k.dash);
  BoxModel("Seat", cockpit, Vec3(kDriverX, 1.2f, 2.2f), Vec3(0.6f, 0.25f, 0.6f), k.sleeve);
  BoxModel("SeatBack", cockpit, Vec3(kDriverX, 1.65f, 1.95f), Vec3(0.6f, 0.9f, 0.15f), k.sleeve, Vec3(-12, 0, 0));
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

// A round dial facing the driver with ticks round its face and a needle; returns the needle's pivot.
GameObject* Dial(const std::string& name, GameObject* panel, Vec3 pos, float radius, const CockpitLook& k) {
  auto* dial = Obj(name, panel, pos);
  CylinderModel("Face", dial, Vec3(0), radius, 0.01f, k.face, false, Vec3(90, 0, 0));
  CylinderModel("Bezel", dial, Vec3(0, 0, 0.004f), radius + 0.008f, 0.008f, k.trim, false, Vec3(90, 0, 0));
  for (int i = 0; i <= 8; ++i) {
    float a = glm::radians(135.0f - 270.0f * float(i) / 8);  // from the lower left round to the lower right
    Vec3 at(-std::sin(a) * radius * 0.8f, std::cos(a) * radius * 0.8f, -0.007f);
    BoxModel("Tick" + std::to_string(i), dial, at, Vec3(0.006f, radius * 0.22f, 0.003f), k.tick,
             Vec3(0, 0, glm::degrees(a)));
  }
  auto* needle = Obj("Needle", dial, Vec3(0, 0, -0.01f));
  BoxModel("Blade", needle, Vec3(0, radius * 0.4f, 0), Vec3(0.007f, radius * 0.85f, 0.003f), k.needle);
  CylinderModel("Cap", needle, Vec3(0, 0, -0.002f), 0.012f, 0.006f, k.trim, false, Vec3(90, 0, 0));
  return needle;
}

void BuildDashboard(GameObject* cockpit, const CockpitLook& k) {
  BoxModel("Dashboard", cockpit, Vec3(0, kDashTop - 0.2f, 3.42f), Vec3(2.36f, 0.4f, 0.5f), k.dash);
  BoxModel("DashTop", cockpit, Vec3(0, kDashTop - 0.01f, kScreenZ - 0.2f), Vec3(2.36f, 0.03f, 0.36f), k.trim,
           Vec3(-8, 0, 0));
  // The instrument panel under its hood, its top leaning away so it faces the driver's eye.
  auto* panel = Obj("Instruments", cockpit, kGauges, kGaugesTurn);
  BoxModel("Stand", cockpit, Vec3(kGauges.x, kDashTop - 0.02f, kGauges.z + 0.08f), Vec3(0.62f, 0.1f, 0.3f), k.dash,
           Vec3(0, kGaugesTurn.y, 0));
  BoxModel("Hood", panel, Vec3(0, 0.13f, 0.06f), Vec3(0.66f, 0.03f, 0.2f), k.dash, Vec3(-10, 0, 0));
  BoxModel("Panel", panel, Vec3(0, 0, 0.012f), Vec3(0.66f, 0.24f, 0.02f), k.face);
  auto* gauges = cockpit->GetComponent<game::DashboardGauges>();
  gauges->speedNeedle = Dial("Speedometer", panel, Vec3(-0.19f, 0, 0), 0.085f, k);
  gauges->revNeedle = Dial("RevCounter", panel, Vec3(0.19f, 0, 0), 0.085f, k);
  // The read-outs between the dials: the gear above, the speed in km/h under it.
  for (int i = 0; i < 2; ++i)
    gauges->gearDigits.push_back(
        SevenSegments("Gear" + std::to_string(i), panel, Vec3(-0.022f + 0.044f * float(i), 0.045f, -0.002f), 0.05f,
                      k.segOff));
  for (int i = 0; i < 3; ++i)
    gauges->speedDigits.push_back(
        SevenSegments("Speed" + std::to_string(i), panel, Vec3(-0.034f + 0.034f * float(i), -0.035f, -0.002f),
                      0.038f, k.segOff));
  gauges->segmentOn = k.segOn;
  gauges->segmentOff = k.segOff;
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

GameObject* Arm(const std::string& side, GameObject* driver, Vec3 shoulder, const CockpitLook& k,
                engine::Animator::Limb& limb) {
  auto* upper = Obj(side + "UpperArm", driver);
  upper->SetPosition(shoulder);
  CylinderModel("Sleeve", upper, Vec3(0, 0, kArm / 2), 0.05f, kArm, k.sleeve, false, Vec3(90, 0, 0));
  auto* lower = Obj(side + "Forearm", upper, Vec3(0, 0, kArm));
  CylinderModel("Sleeve", lower, Vec3(0, 0, kArm / 2), 0.04f, kArm, k.sleeve, false, Vec3(90, 0, 0));
  auto* hand = Obj(side + "Hand", lower, Vec3(0, 0, kArm));
  // Closed round the rim, or open and flat as it slides along it.
  auto* closed = Obj("Closed", hand);
  BoxModel("Palm", closed, Vec3(0, 0, 0.045f), Vec3(0.085f, 0.05f, 0.09f), k.skin);
  BoxModel("Fingers", closed, Vec3(0, -0.03f, 0.085f), Vec3(0.08f, 0.05f, 0.035f), k.skin);
  auto* open = Obj("Open", hand);
  BoxModel("Palm", open, Vec3(0, 0, 0.06f), Vec3(0.09f, 0.025f, 0.12f), k.skin);
  BoxModel("Thumb", open, Vec3(side == "Left" ? 0.05f : -0.05f, 0, 0.04f), Vec3(0.025f, 0.022f, 0.06f), k.skin);
  open->SetActive(false);
  limb.upper = upper;
  limb.lower = lower;
  limb.end = hand;
  driver->GetComponent<engine::Animator>()->SetFlagShapes(side == "Left" ? "leftOpen" : "rightOpen", open, closed);
  return hand;
}

void BuildDriver(GameObject* cockpit, const CockpitLook& k) {
  auto* rig = Obj("WheelRig", cockpit, kWheelCentre, Vec3(kWheelTilt - 90, 0, 0));
  auto* wheel = Obj("SteeringWheel", rig);
  Mesh("Rim", wheel, Vec3(0), Ring(kWheelRadius, 0.02f), k.wheel);
  CylinderModel("Hub", wheel, Vec3(0, 0.01f, 0), 0.055f, 0.05f, k.wheel, false);
  BoxModel("SpokeL", wheel, Vec3(-0.14f, 0, 0), Vec3(0.18f, 0.015f, 0.035f), k.wheel);
  BoxModel("SpokeR", wheel, Vec3(0.14f, 0, 0), Vec3(0.18f, 0.015f, 0.035f), k.wheel);
  BoxModel("SpokeDown", wheel, Vec3(0, 0, -0.14f), Vec3(0.035f, 0.015f, 0.18f), k.wheel);
  BoxModel("Badge", wheel, Vec3(0, 0.037f, 0), Vec3(0.05f, 0.004f, 0.03f), k.paint);
  CylinderModel("Column", rig, Vec3(0, -0.2f, 0), 0.035f, 0.4f, k.dash, false);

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

GameObject* BuildCockpit(GameObject* truck, MaterialPtr paint) {
  CockpitLook k = Look(std::move(paint));
  auto* cockpit = Obj("CockpitModel", truck);
  cockpit->AddComponent<game::DashboardGauges>();
  BuildFrame(cockpit, k);
  BuildDashboard(cockpit, k);
  BuildDriver(cockpit, k);
  cockpit->SetActive(false);
  // The driver's eye: the chase camera's first-person view and the trailer's driver-view anchor.
  Obj("HoodCamera", truck, kEye, Vec3(kEyePitch, 0, 0))->AddComponent<kit::HoodCamera>();
  Obj("CamPosForDriverView", truck, kEye, Vec3(kEyePitch, 0, 0));
  return cockpit;
}

}  // namespace scenes::play
