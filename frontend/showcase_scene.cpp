/*
 * Builds a fixed scene out of primitive meshes and flat interface elements, with no state kept
 * between calls. BuildShowcaseScene lays down the world first, then traffic, the truck, the
 * cameras and last the optional interface. Small helpers create an object, attach one component
 * and return it, so that callers can hang children on it or set further fields. Positions are
 * relative to the parent, so moving a parent carries its parts along. The mirror and minimap reach
 * the interface by name: a camera draws to a named target and an image shows it.
 */
#include "frontend/showcase_scene.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"

namespace frontend {
namespace {
using engine::Color;
using engine::MakeMaterial;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// Mesh and material come by value and are moved into the renderer, so a caller can pass the same
// named pointer again in a loop and keep its own. Without a parent, pos is a world position.
engine::GameObject* Solid(const char* name, engine::MeshPtr mesh, engine::MaterialPtr mat, Vec3 pos,
                          engine::GameObject* parent = nullptr) {
  auto* o = engine::NewObject(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(mat);
  return o;
}

void BuildTruck(engine::GameObject* truck, bool driverView) {
  auto paint = MakeMaterial("truck_paint", {0.85f, 0.18f, 0.12f, 1});
  auto dark = MakeMaterial("tyre", {0.08f, 0.08f, 0.09f, 1});
  auto metal = MakeMaterial("chassis", {0.35f, 0.35f, 0.38f, 1});
  auto glass = MakeMaterial("glass", {0.35f, 0.55f, 0.7f, 0.55f});
  auto brake = MakeMaterial("brake_light", {0.9f, 0.05f, 0.05f, 1}, "emissive");
  brake->emission = {0.9f, 0.1f, 0.05f, 1};
  auto cargo = MakeMaterial("cargo", {0.9f, 0.75f, 0.3f, 1});
  cargo->mainTexture = "wood";
  Solid("Chassis", Mesh::Box({2.3f, 0.4f, 12}, {0, 0, -3}), metal, {0, 0.9f, 0}, truck);
  // Body groups only the cab, windscreen and trailer; chassis, wheels and lights hang on the truck
  // itself. BuildShowcaseScene looks the cab up by the path "Body/Cab", so these names and this
  // nesting must stay in step with it.
  auto* body = engine::NewObject("Body", truck);
  Solid("Cab", Mesh::Box({2.5f, 2.4f, 2.4f}), paint, {0, 2.3f, 1.6f}, body);
  // The cab's front face is at z = 1.6 + 2.4 / 2 = 2.8; the pane's centre at 2.82 keeps its outer
  // side in front of that face instead of buried in the cab.
  Solid("Windscreen", Mesh::Box({2.2f, 1.0f, 0.05f}), glass, {0, 2.8f, 2.82f}, body);
  Solid("Trailer", Mesh::Box({2.5f, 2.8f, 8.5f}), cargo, {0, 2.6f, -4.3f}, body);
  // The chassis ends at z = -3 - 12 / 2 = -9, so the lights sit just behind it, where they stay
  // visible.
  for (float x : {-0.9f, 0.9f}) Solid("BrakeLight", Mesh::Box({0.35f, 0.2f, 0.06f}), brake, {x, 1.1f, -9.05f}, truck);
  // Three axles with a wheel on each side. The centre height equals the radius, 0.55, so the tyres
  // touch the truck's own y = 0.
  for (float z : {1.6f, -2.5f, -6.5f})
    for (float x : {-1.2f, 1.2f}) Solid("Wheel", Mesh::Cylinder(0.55f, 0.45f, 20, true), dark, {x, 0.55f, z}, truck);
  if (driverView) {
    // The cockpit seen from the driver's seat: dashboard, steering wheel and two hands on it.
    auto dash = MakeMaterial("dashboard", {0.12f, 0.12f, 0.14f, 1});
    auto skin = MakeMaterial("hands", {0.85f, 0.65f, 0.5f, 1});
    Solid("Dashboard", Mesh::Box({2.4f, 0.5f, 0.6f}), dash, {0, 2.05f, 2.5f}, truck);
    auto* wheel = Solid("SteeringWheel", Mesh::Cylinder(0.28f, 0.05f, 24, false), dash, {-0.5f, 2.5f, 2.15f}, truck);
    wheel->SetLocalEulerAngles({-60, 0, 0});
    // The hands are children of the steering wheel: their offsets are in its tilted frame, and
    // they turn with it.
    for (float x : {-0.25f, 0.25f}) Solid("Hand", Mesh::Sphere(0.07f), skin, {x, 0.04f, 0.1f}, wheel);
  }
}

// Sets the weather for the whole scene as well as its fixed scenery. Fog is on in both cases, but
// rain makes it almost five times as dense and dims the sun and the ambient light.
void BuildWorld(engine::Engine& e, bool rain, int trees) {
  auto& rs = e.renderSettings();
  rs.skybox = MakeMaterial(rain ? "cloudy_skybox" : "forest_skybox", rain ? Color{0.45f, 0.48f, 0.52f, 1} : Color{0.3f, 0.55f, 0.95f, 1}, "sky");
  rs.fog = true;
  rs.fogColor = rain ? Color{0.42f, 0.45f, 0.5f, 1} : Color{0.75f, 0.82f, 0.9f, 1};
  rs.fogDensity = rain ? 0.012f : 0.0025f;
  rs.ambientLight = rain ? Color{0.3f, 0.32f, 0.36f, 1} : Color{0.5f, 0.5f, 0.55f, 1};
  auto* sun = engine::NewObject("Sun");
  sun->SetLocalEulerAngles({50, -30, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = rain ? 0.35f : 1.0f;

  auto grass = MakeMaterial("grass", {0.3f, 0.55f, 0.22f, 1});
  grass->mainTexture = "grass";
  auto road = MakeMaterial("road", {0.32f, 0.32f, 0.34f, 1});
  road->mainTexture = "road";
  Solid("Terrain", Mesh::Plane(1200, 1200), grass, {0, 0, 0});
  // A slab 0.1 thick centred at y = 0.05 has its top at 0.1, clear of the grass at 0, so the two
  // surfaces do not fight for the same depth.
  Solid("Road", Mesh::Box({8, 0.1f, 600}), road, {0, 0.05f, 0});
  auto bark = MakeMaterial("bark", {0.4f, 0.26f, 0.15f, 1});
  auto leaves = MakeMaterial("bgTrees", {0.15f, 0.45f, 0.18f, 1});
  auto trunk = Mesh::Cylinder(0.3f, 3, 8, false);
  auto crown = Mesh::Sphere(2.2f);
  // Trees alternate sides, 40 to a stretch from z = -150 to 162, and each further 40 stand 12
  // units farther out. Tree 43 gets z = -150 + 3 * 8 = -126 and x = 9 + 1 * 2 + 12 = 23. The
  // smallest offset, 9, stays off the road, whose half width is 4. A count of zero or less plants
  // none.
  for (int i = 0; i < trees; ++i) {
    float z = -150.f + float(i % 40) * 8.f;
    float x = (i % 2 ? 1.f : -1.f) * (9.f + float((i * 7) % 5) * 2.f + float(i / 40) * 12.f);
    auto* t = Solid("Tree", trunk, bark, {x, 1.5f, z});
    Solid("Crown", crown, leaves, {0, 2.8f, 0}, t);
  }
  auto lamp = MakeMaterial("junction_green", {0.1f, 0.9f, 0.2f, 1}, "emissive");
  auto pole = MakeMaterial("pole", {0.25f, 0.25f, 0.25f, 1});
  auto* post = Solid("SignalPost", Mesh::Box({0.3f, 5, 0.3f}), pole, {5.5f, 2.5f, 40});
  // Relative to the post, this puts the lamp at y = 4.7 and on the side facing the truck.
  Solid("Lamp", Mesh::Sphere(0.35f), lamp, {0, 2.2f, -0.3f}, post);
  auto finish = MakeMaterial("finish", {1, 1, 1, 1});
  finish->mainTexture = "checker";
  // The beam spans y = 5.5 to 6.5 and is wider than the road, so the truck, about 4.1 high, fits
  // under it.
  Solid("FinishGate", Mesh::Box({10, 1, 0.5f}), finish, {0, 6, 120});
  if (rain) {
    auto* r = engine::NewObject("RainEffect");
    r->SetLocalPosition({0, 8, 0});
    auto* ps = r->AddComponent<engine::ParticleSystem>();
    ps->area = {40, 16, 50};
    ps->rate = 5000;
  }
}

engine::GameObject* UiObject(const char* name, engine::GameObject* parent, Vec2 pos) {
  auto* o = engine::NewObject(name, parent);
  o->SetLocalPosition(Vec3(pos, 0));
  return o;
}
// Returns the component, not the object; callers go through gameObject() to add a button or to
// parent children to the image.
engine::Image* UiImage(const char* name, engine::GameObject* parent, Vec2 pos, Vec2 size, Color c, const char* sprite = "") {
  auto* img = UiObject(name, parent, pos)->AddComponent<engine::Image>();
  img->size = size;
  img->color = c;
  img->sprite = sprite;
  return img;
}
engine::Text* UiText(const char* name, engine::GameObject* parent, Vec2 pos, Vec2 size, const char* text, int fontSize) {
  auto* t = UiObject(name, parent, pos)->AddComponent<engine::Text>();
  t->size = size;
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

void BuildHud(engine::Engine& e) {
  auto* canvas = engine::NewObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // Coordinates start at the centre of a 1920 x 1080 layout with y upwards: a bar 100 high centred
  // at y = 490 reaches the top edge at 540. Children of the bar are placed from its centre.
  auto* top = UiImage("TopBar", canvas, {0, 490}, {1920, 100}, {0, 0, 0, 0.45f})->gameObject();
  UiText("Timer", top, {0, 0}, {400, 90}, "02:30", 56);
  UiImage("Coin", top, {700, 0}, {70, 70}, {1, 1, 1, 1}, "coin");
  UiText("Coins", top, {820, 0}, {160, 80}, "1250", 40)->align = engine::TextAlign::Left;
  // Stars at x = -880, -800 and -720; the first two are opaque and the third is faded to show one
  // not earned.
  for (int i = 0; i < 3; ++i) UiImage("Star", top, {-880.f + float(i) * 80.f, 0}, {70, 70}, {1, 1, 1, i < 2 ? 1.f : 0.3f}, "star");
  auto* fuel = UiImage("FuelBar", canvas, {-700, 380}, {400, 40}, {0.95f, 0.6f, 0.1f, 1});
  fuel->fillMethod = engine::FillMethod::Horizontal;
  fuel->fillAmount = 0.65f;
  auto* ring = UiImage("PreFailRing", canvas, {700, 330}, {160, 160}, {0.9f, 0.2f, 0.2f, 1}, "icon_ring");
  ring->fillMethod = engine::FillMethod::Radial360;
  ring->fillAmount = 0.7f;
  // The names after "rt:" must match the targetTexture of the cameras made in BuildShowcaseScene.
  UiImage("MirrorImage", canvas, {0, 300}, {560, 180}, {1, 1, 1, 1}, "rt:mirror");
  UiImage("Minimap", canvas, {-760, -330}, {340, 340}, {1, 1, 1, 1}, "rt:minimap");
  auto* pause = UiImage("PauseBtn", canvas, {880, 420}, {110, 110}, {1, 1, 1, 1}, "icon_pause");
  pause->gameObject()->AddComponent<engine::Button>()->Bind("Showcase.PauseBtnClicked", [] {});
  auto* start = UiImage("StartEngineBtn", canvas, {700, -380}, {320, 110}, {0.2f, 0.65f, 0.3f, 1}, "button");
  start->gameObject()->AddComponent<engine::Button>()->Bind("Showcase.StartEngineBtnClicked", [] {});
  UiText("Text", start->gameObject(), {0, 0}, {320, 110}, "START ENGINE", 36);
  auto* locked = UiImage("LockedBtn", canvas, {330, -380}, {320, 110}, {0.2f, 0.4f, 0.8f, 1}, "button");
  auto* lb = locked->gameObject()->AddComponent<engine::Button>();
  lb->Bind("Showcase.LockedBtnClicked", [] {});
  // The handler is bound as for the other buttons; this flag alone makes the button the disabled
  // example.
  lb->interactable = false;
  UiImage("Lock", locked->gameObject(), {-110, 0}, {70, 70}, {1, 1, 1, 1}, "lock");
  UiText("Text", locked->gameObject(), {30, 0}, {220, 110}, "LOCKED", 36);
  auto* slider = UiObject("Volume", canvas, {-200, -470})->AddComponent<engine::Slider>();
  slider->size = {500, 40};
  slider->SetValue(0.4f);
  auto* bar = UiObject("Scroll", canvas, {930, -100})->AddComponent<engine::Scrollbar>();
  bar->size = {30, 500};
  bar->barSize = 0.3f;
  bar->SetValue(0.5f);
  UiImage("Thumb", canvas, {-300, -300}, {240, 160}, {1, 1, 1, 1}, "truck_1");
  UiImage("Tutorial", canvas, {20, -270}, {256, 144}, {1, 1, 1, 1}, "tutorial_steer");
  UiImage("Unknown", canvas, {260, -250}, {120, 80}, {0.6f, 0.3f, 0.8f, 1}, "no_such_picture");
  auto* toast = UiImage("Toast", canvas, {0, 140}, {700, 80}, {0.1f, 0.1f, 0.1f, 0.8f}, "toast");
  UiText("Text", toast->gameObject(), {0, 0}, {680, 80}, "Trailer attached!", 34);
}
}  // namespace

void BuildShowcaseScene(engine::Engine& e, const ShowcaseOptions& o) {
  BuildWorld(e, o.rain, o.trees);
  // Meshes and tyre material are made once and reused by each car; only the paint is made per car.
  auto body = Mesh::Box({2.2f, 1.6f, 4.5f});
  auto wheel = Mesh::Cylinder(0.4f, 0.3f, 12, true);
  auto tyre = MakeMaterial("tyre", {0.08f, 0.08f, 0.09f, 1});
  for (int i = 0; i < o.traffic; ++i) {
    // Traffic in both lanes, each car a body and four wheels, as the traffic templates are built.
    auto paint = MakeMaterial("car", {0.2f + 0.15f * float(i % 5), 0.3f, 0.9f - 0.1f * float(i % 7), 1});
    // Even cars take the lane at x = -2, odd ones x = 2, each 9 units beyond the last: car 0 is at
    // z = 15, car 1 at z = 24.
    auto* car = Solid("TrafficCar", body, paint, {i % 2 ? 2.f : -2.f, 1.2f, 15.f + float(i) * 9.f});
    for (float x : {-1.1f, 1.1f})
      for (float z : {-1.5f, 1.5f}) Solid("Wheel", wheel, tyre, {x, -0.8f, z}, car);
  }
  auto* truck = engine::NewObject("PlayerTruck");
  // Lifts the truck onto the road's top surface at y = 0.1.
  truck->SetLocalPosition({0, 0.1f, 0});
  BuildTruck(truck, o.driverView);
  // The driver's camera lies inside the cab's box, which would otherwise surround the view. The
  // windscreen is a sibling of the cab, not a child, so it stays active.
  if (o.driverView) truck->Find("Body/Cab")->SetActive(false);

  auto* camObj = engine::NewObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<engine::Camera>();
  if (o.driverView) {
    // A world position, as the camera is not a child of the truck; it has to be changed along with
    // the truck's placement.
    camObj->SetLocalPosition({-0.5f, 2.95f, 1.4f});
    camObj->SetLocalEulerAngles({8, 0, 0});
    cam->fieldOfView = 70;
  } else {
    camObj->SetLocalPosition({6, 7, -20});
    // The direction depends on where the camera stands, so the position is set first.
    camObj->LookAt({0, 2, 4});
  }
  // A child of the truck, so it follows it; the yaw of 180 degrees turns the view backwards.
  auto* mirror = engine::NewObject("MirrorCam", truck);
  mirror->SetLocalPosition({1.6f, 3, 2});
  mirror->SetLocalEulerAngles({5, 180, 0});
  mirror->AddComponent<engine::Camera>()->targetTexture = "mirror";
  auto* mapCam = engine::NewObject("MinimapCam");
  mapCam->SetLocalPosition({0, 120, 20});
  // A pitch of 90 degrees looks straight down; with the orthographic projection below, height does
  // not change the scale of what is drawn.
  mapCam->SetLocalEulerAngles({90, 0, 0});
  auto* mc = mapCam->AddComponent<engine::Camera>();
  mc->targetTexture = "minimap";
  mc->orthographic = true;
  mc->orthographicSize = 60;
  if (o.hud) BuildHud(e);
}

}  // namespace frontend
