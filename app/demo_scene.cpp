/*
 * Builds a small scene in code: a camera, a light, ground, a two-box truck and a canvas of
 * buttons, and registers it with the engine under a name and build index. One controller on the
 * canvas ties it together: it receives pointers to the truck and widgets, and the buttons call
 * back into it. The builder is handed over as a function, so both registration routines produce
 * the same scene.
 */
#include "app/demo_scene.h"

#include "app/demo_controller.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Position is relative to the parent, so elements under a panel or button move with it. The
// returned pointer is the component, not its object; callers adjust it further.
template <class T>
T* Element(engine::Engine& e, const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  GameObject* o = e.CreateObject(name, parent);
  o->SetLocalPosition(Vec3(pos, 0));
  T* c = o->AddComponent<T>();
  c->size = size;
  return c;
}

engine::Text* Label(engine::Engine& e, const char* name, GameObject* parent, Vec2 pos, std::string text,
                    int fontSize = 40) {
  // The 900 by 70 box suits one line; callers with other needs overwrite the size through the
  // returned pointer.
  auto* t = Element<engine::Text>(e, name, parent, pos, Vec2(900, 70));
  t->text = std::move(text);
  t->fontSize = fontSize;
  return t;
}

// A button with its label as a child "Text".
engine::Button* MakeButton(engine::Engine& e, const char* name, GameObject* parent, Vec2 pos, const char* label) {
  auto* b = Element<engine::Button>(e, name, parent, pos, Vec2(320, 90));
  auto* bg = b->gameObject()->AddComponent<engine::Image>();
  bg->size = b->size;
  bg->color = {0.15f, 0.45f, 0.8f, 1};
  // The label's box is cut from 900 by 70 to the button's own 320 by 90, so the text is laid out
  // within the button.
  Label(e, "Text", b->gameObject(), Vec2(0), label, 36)->size = b->size;
  return b;
}

void BuildDemo(engine::Engine& e) {
  e.renderSettings().ambientLight = {0.5f, 0.5f, 0.55f, 1};

  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  cam->SetPosition(Vec3(0, 6, -12));
  cam->LookAt(Vec3(0, 0, 4));
  e.CreateObject("Sun")->AddComponent<engine::Light>();

  auto* ground = e.CreateObject("Ground")->AddComponent<engine::MeshRenderer>();
  ground->mesh = engine::Mesh::Plane(400, 400);
  ground->material = engine::MakeMaterial("Grass", {0.3f, 0.55f, 0.25f, 1});

  // Cab and cargo are children of this object, the one the controller moves, so they travel
  // together.
  GameObject* truck = e.CreateObject("Truck");
  auto* cab = e.CreateObject("Cab", truck)->AddComponent<engine::MeshRenderer>();
  cab->mesh = engine::Mesh::Box(Vec3(2.4f, 2.6f, 2.2f), Vec3(0, 1.6f, 2.6f));
  cab->material = engine::MakeMaterial("CabPaint", {0.8f, 0.15f, 0.1f, 1});
  auto* box = e.CreateObject("Cargo", truck)->AddComponent<engine::MeshRenderer>();
  box->mesh = engine::Mesh::Box(Vec3(2.5f, 3, 6), Vec3(0, 1.9f, -1.6f));
  box->material = engine::MakeMaterial("CargoBox", {0.85f, 0.85f, 0.8f, 1});
  e.CreateObject("Marker")->SetPosition(Vec3(0, 0, 40));

  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // Created before the widgets because the button callbacks below capture this pointer by value;
  // its fields are filled in as each widget is made.
  auto* ctl = canvas->AddComponent<DemoController>();
  ctl->truck = truck;

  Label(e, "Title", canvas, Vec2(0, 440), "Truck Game demo", 64);
  ctl->counterText = Label(e, "Counter", canvas, Vec2(-560, 300), "Presses: 0");
  ctl->speedText = Label(e, "Speed", canvas, Vec2(700, -460), "0 km/h");

  MakeButton(e, "PressBtn", canvas, Vec2(-560, 180), "Press me")
      ->Bind("Demo.PressBtnClicked", [ctl] { ctl->PressBtnClicked(); });

  ctl->volumeSlider = Element<engine::Slider>(e, "Volume", canvas, Vec2(-560, 40), Vec2(400, 40));
  ctl->volumeSlider->SetValue(0.5f);
  // Both volume buttons bind the same handler name, so the extra "down" and "up" strings tell them
  // apart.
  MakeButton(e, "VolumeDownBtn", canvas, Vec2(-760, -80), "Quieter")
      ->Bind("Demo.VolumeBtnClicked", [ctl] { ctl->VolumeBtnClicked(-0.1f); }, "down");
  MakeButton(e, "VolumeUpBtn", canvas, Vec2(-360, -80), "Louder")
      ->Bind("Demo.VolumeBtnClicked", [ctl] { ctl->VolumeBtnClicked(0.1f); }, "up");

  MakeButton(e, "InfoBtn", canvas, Vec2(-560, -220), "Controls")
      ->Bind("Demo.InfoBtnClicked", [ctl] { ctl->InfoBtnClicked(); });
  MakeButton(e, "QuitBtn", canvas, Vec2(-560, -360), "Quit")
      ->Bind("Demo.QuitBtnClicked", [ctl] { ctl->QuitBtnClicked(); });

  GameObject* info = e.CreateObject("InfoPanel", canvas);
  auto* shade = info->AddComponent<engine::Image>();
  shade->size = Vec2(1100, 600);
  shade->color = {0, 0, 0, 0.8f};
  // The text has two lines, so its box is enlarged from the default 70 high to 200.
  Label(e, "InfoText", info, Vec2(0, 100),
        "Arrows or WASD drive, Space is the handbrake.\nEscape closes this panel.", 36)
      ->size = Vec2(1000, 200);
  MakeButton(e, "CloseBtn", info, Vec2(0, -200), "Close")
      ->Bind("Demo.CloseInfoBtnClicked", [ctl] { ctl->CloseInfoBtnClicked(); });
  // Hidden only after its text and close button are in place; being children, they show and hide
  // with the panel.
  info->SetActive(false);
  ctl->infoPanel = info;
}

}  // namespace

void RegisterDemoScene(engine::Engine& engine) {
  engine.RegisterScene(kDemoSceneName, 0, BuildDemo);
}

// Does nothing if a scene of this name is already registered, so calling it after the function
// above adds no second entry.
void KeepDemoScene(engine::Engine& engine) {
  if (!engine.HasScene(kDemoSceneName)) engine.RegisterScene(kDemoSceneName, kDemoSpareBuildIndex, BuildDemo);
}

}  // namespace app
