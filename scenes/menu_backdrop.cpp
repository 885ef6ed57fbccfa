/*
 * Assembles the 3D scene behind the main menu from generated meshes: hills, a marked road,
 * scattered trees, and a truck with its trailer. Most pieces go through Part, which hangs a mesh
 * and material on a child object, and all of the scenery sits under one "MenuBackdrop" object. The
 * hill and trailer meshes are built on first use and kept for later visits. The hill formula
 * appears twice, in the ground mesh and in the tree placement, and the two must stay the same. The
 * camera moves by itself through MenuOrbit.
 */
#include "scenes/menu_backdrop.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/store.h"
#include "scenes/art/props.h"
#include "scenes/art/trailer_model.h"
#include "scenes/play/play_parts.h"

namespace scenes {
namespace {

using engine::Vec3;

// Circles its centre at a steady pace, looking at it.
class MenuOrbit : public engine::Component {
 public:
  // Angle is in degrees, and at 0 the camera stands on the +z side of the centre. At 5 degrees a
  // second a full circle takes 72 seconds.
  Vec3 centre{0};
  float radius = 24, height = 5.5f, degreesPerSecond = 5, angle = 215;
  void LateUpdate() override {
    // Unscaled time keeps the camera moving even when the game's time scale is zero.
    angle += degreesPerSecond * float(gameObject()->engine().time().unscaledDeltaTime);
    float a = glm::radians(angle);
    gameObject()->SetPosition(centre + Vec3(std::sin(a) * radius, height, std::cos(a) * radius));
    gameObject()->LookAt(centre + Vec3(0, 5.5f, 0));  // the rig low in the view, under the menu
  }
};

// The land round the road: flat along it, rolling into hills away from it, in grass and rock.
engine::MeshPtr Hills() {
  static engine::MeshPtr mesh = [] {
    engine::Mesh m;
    auto height = [](float x, float z) {
      float d = std::abs(x);
      float rise = std::clamp((d - 14) / 60, 0.f, 1.f);
      // The ground is flat up to 14 m from the centre line and reaches full height at 74 m;
      // squaring the rise makes the foot of the slope gentle. The bracket ranges from 0 to 20, so
      // the land never dips below the flat. At 44 m the rise is 0.5, giving a quarter of the
      // bracket, at most 5 m.
      return rise * rise * (10 + 6 * std::sin(z * 0.021f + x * 0.013f) + 4 * std::sin(x * 0.05f - z * 0.03f));
    };
    scenes::art::AddHeightfield(m, engine::Mat4(1), 48, 48, 10, height, [](Vec3 p, Vec3 n) {
      engine::Color grass{0.42f, 0.62f, 0.3f, 1}, rock{0.52f, 0.5f, 0.46f, 1};
      // Slope picks the colour: a normal with y of 0.92 or more is grass, and at 0.72 it is fully
      // rock. The small sine term breaks up even patches.
      float k = std::clamp((0.92f - n.y) * 5, 0.f, 1.f) + 0.04f * std::sin(p.x * 0.7f + p.z * 0.3f);
      return engine::Color{grass.r + (rock.r - grass.r) * k, grass.g + (rock.g - grass.g) * k,
                           grass.b + (rock.b - grass.b) * k, 1};
    });
    return scenes::art::Finish(std::move(m), "menu_hills");
  }();
  return mesh;
}

engine::GameObject* Part(engine::Engine& e, const std::string& name, engine::GameObject* parent, Vec3 pos,
                         engine::MeshPtr mesh, engine::MaterialPtr mat, float yaw = 0) {
  auto* o = e.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  if (yaw != 0) o->SetLocalEulerAngles({0, yaw, 0});
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(mat);
  return o;
}

}  // namespace

void BuildMenuBackdrop(engine::Engine& e) {
  auto& rs = e.renderSettings();
  rs.skybox = engine::MakeMaterial("Sky_Menu", {0.5f, 0.68f, 0.92f, 1}, "sky");
  rs.fog = true;
  rs.fogColor = {0.86f, 0.8f, 0.74f, 1};
  rs.fogDensity = 0.0045f;
  rs.ambientLight = {0.5f, 0.5f, 0.56f, 1};
  auto* sun = e.CreateObject("MenuSun");
  sun->SetEulerAngles({28, 235, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1, 0.9f, 0.75f, 1};

  auto* world = e.CreateObject("MenuBackdrop");
  auto plain = engine::MakeMaterial("MenuProps", {1, 1, 1, 1});
  auto ground = engine::MakeMaterial("MenuGround", {1, 1, 1, 1});
  ground->mainTexture = "grass";
  // Set 2 cm lower than the road so that the two flat surfaces do not share a plane and flicker.
  // The painted lines are raised for the same reason.
  Part(e, "Hills", world, Vec3(0, -0.02f, 0), Hills(), ground);
  auto road = engine::MakeMaterial("MenuRoad", {0.22f, 0.22f, 0.24f, 1});
  road->mainTexture = "asphalt";
  Part(e, "Road", world, Vec3(0, 0.0f, 0), engine::Mesh::Box({12, 0.04f, 480}), road);
  auto white = engine::MakeMaterial("MenuLines", {0.95f, 0.95f, 0.9f, 1});
  for (float x : {-5.4f, 5.4f}) Part(e, "Edge", world, Vec3(x, 0.025f, 0), engine::Mesh::Box({0.2f, 0.01f, 480}), white);
  auto yellow = engine::MakeMaterial("MenuCentre", {0.98f, 0.8f, 0.15f, 1});
  for (float z = -230; z < 230; z += 9) Part(e, "Dash", world, Vec3(0, 0.025f, z), engine::Mesh::Box({0.2f, 0.01f, 4.5f}), yellow);

  // Trees along the verges, in clumps, never on the road.
  auto foliage = engine::MakeMaterial("MenuFoliage", {0.2f, 0.48f, 0.2f, 1});
  // The fixed seed gives the same trees at every visit. Each tree draws its numbers from this one
  // sequence, so adding or moving a call to next() rearranges all the trees after it.
  uint32_t seed = 99;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at least 0
    // and always below 1.
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 70; ++i) {
    // Trees stand 14 to 84 m from the centre line, well clear of the road's 6 m half width.
    float side = next() < 0.5f ? -1.f : 1.f, x = side * (14 + next() * 70), z = -160 + next() * 320;
    int v = int(next() * 4) % 4;
    scenes::art::PropMeshes pm = next() < 0.6f ? scenes::art::BroadleafTree(v) : scenes::art::Conifer(v, false);
    float s = 0.9f + next() * 0.6f;
    float rise = std::clamp((std::abs(x) - 14) / 60, 0.f, 1.f);
    // Must match the height formula in Hills, or trees would float or be buried. They are sunk
    // another 10 cm because the mesh only approximates the formula between its vertices.
    float y = rise * rise * (10 + 6 * std::sin(z * 0.021f + x * 0.013f) + 4 * std::sin(x * 0.05f - z * 0.03f));
    auto* tree = e.CreateObject("Tree", world);
    tree->SetLocalPosition({x, y - 0.1f, z});
    tree->SetLocalScale(Vec3(s));
    if (pm.mesh) Part(e, "Trunk", tree, Vec3(0), pm.mesh, plain);
    if (pm.second) Part(e, "Crown", tree, Vec3(0), pm.second, foliage);
  }

  // The player's newest truck with a curtain-side trailer, pulled over on the road.
  int truck = engine::Prefs::GetInt("latestlevelunlocked", 0);
  auto* rig = e.CreateObject("Rig", world);
  rig->SetLocalPosition({3, 1.25f, 4});
  play::BuildTruckExterior(rig, truck);
  static const scenes::art::TrailerMeshes trailer = [] {
    scenes::art::TrailerLook look;
    look.kind = scenes::art::TrailerKind::CurtainSide;
    look.paint = {0.92f, 0.92f, 0.9f, 1};
    look.second = {0.85f, 0.2f, 0.15f, 1};
    return scenes::art::BuildTrailerModel(look, {});
  }();
  auto* t = e.CreateObject("Trailer", world);
  t->SetLocalPosition({3, -0.15f, -1});
  Part(e, "Body", t, Vec3(0), trailer.body, plain);
  Part(e, "Tail", t, Vec3(0), trailer.tailLamps, plain);
  auto tyres = engine::MakeMaterial("MenuTyres", {1, 1, 1, 1});
  tyres->mainTexture = scenes::art::kTreadTexture;
  for (float z : {-6.8f, -5.6f}) {
    // The extra 0.15 cancels the trailer's own -0.15, which puts the wheel centres at 0.45 m in
    // the world.
    Part(e, "WheelL", t, Vec3(-1.1f, 0.45f + 0.15f, z), trailer.wheelLeft, tyres);
    Part(e, "WheelR", t, Vec3(1.1f, 0.45f + 0.15f, z), trailer.wheelRight, tyres);
  }

  auto* cam = e.CreateObject("MenuCamera");
  cam->tag = "MainCamera";
  auto* c = cam->AddComponent<engine::Camera>();
  c->fieldOfView = 50;
  c->farClip = 1200;
  auto* orbit = cam->AddComponent<MenuOrbit>();
  // Shares the trailer's x and z, so the camera circles the whole rig and not just the cab.
  orbit->centre = Vec3(3, 0, -1);
}

}  // namespace scenes
