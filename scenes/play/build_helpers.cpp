/*
 * Builds the play scene's models, colliders, trigger volumes and interface elements, each returned
 * ready to adjust. The builders all create their object through Obj, which uses Engine::Current(),
 * so an engine must be current before they are called. Models then get a mesh renderer, solid
 * boxes and triggers a box collider, and interface elements their image, text or input component.
 * The richer controls are layered on the simpler ones: an icon button is an unlabelled ButtonEl
 * with an icon and caption added, and a drive control starts as an ImageEl.
 */
#include "scenes/play/build_helpers.h"

#include <cmath>

#include "engine/ui_style.h"

namespace scenes::play {

GameObject* Obj(const std::string& name, GameObject* parent, Vec3 localPos, Vec3 eulerDeg) {
  auto* o = engine::Engine::Current().CreateObject(name, parent);
  o->SetLocalPosition(localPos);
  // A zero rotation is skipped, leaving the new object's initial orientation.
  if (eulerDeg != Vec3(0)) o->SetLocalEulerAngles(eulerDeg);
  return o;
}

namespace {
GameObject* MeshObj(const std::string& name, GameObject* parent, Vec3 pos, engine::MeshPtr mesh, MaterialPtr mat,
                    Vec3 eulerDeg) {
  auto* o = Obj(name, parent, pos, eulerDeg);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(mat);
  return o;
}
}  // namespace

// The size goes into the mesh and not into a scale on the object, so children attached to the box
// keep their own dimensions.
GameObject* BoxModel(const std::string& name, GameObject* parent, Vec3 pos, Vec3 size, MaterialPtr mat, Vec3 eul) {
  return MeshObj(name, parent, pos, engine::Mesh::Box(size), std::move(mat), eul);
}

GameObject* CylinderModel(const std::string& name, GameObject* parent, Vec3 pos, float radius, float length,
                          MaterialPtr mat, bool axisX, Vec3 eul) {
  return MeshObj(name, parent, pos, engine::Mesh::Cylinder(radius, length, 16, axisX), std::move(mat), eul);
}

GameObject* SphereModel(const std::string& name, GameObject* parent, Vec3 pos, float radius, MaterialPtr mat) {
  return MeshObj(name, parent, pos, engine::Mesh::Sphere(radius), std::move(mat), Vec3(0));
}

GameObject* SolidBox(const std::string& name, GameObject* parent, Vec3 pos, Vec3 size, MaterialPtr mat, int layer,
                     Vec3 eul) {
  auto* o = BoxModel(name, parent, pos, size, std::move(mat), eul);
  o->layer = layer;
  // The collider sits on the same object as the mesh and takes the same size, so it follows the
  // box's position and rotation exactly.
  o->AddComponent<engine::BoxCollider>()->size = size;
  return o;
}

GameObject* TriggerBox(const std::string& name, const std::string& tag, GameObject* parent, Vec3 pos, Vec3 size,
                       Vec3 eul) {
  auto* o = Obj(name, parent, pos, eul);
  o->tag = tag;
  o->layer = kLayerIgnoreRaycast;
  auto* c = o->AddComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = true;
  return o;
}

GameObject* Panel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color c, bool active) {
  auto* img = ImageEl(name, parent, pos, size, c, "", active);
  return img->gameObject();
}

engine::Image* ImageEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color c,
                       const std::string& sprite, bool active) {
  auto* o = Obj(name, parent, Vec3(pos, 0));
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = c;
  img->sprite = sprite;
  // Faint images let the pointer through: alpha 0.2 takes no hits, 0.5 does, and exactly 0.3 does
  // not. A caller that needs otherwise must set raycastTarget after this returns.
  img->raycastTarget = c.a > 0.3f;
  o->SetActive(active);
  return img;
}

engine::Text* TextEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                     int fontSize, Color c) {
  auto* o = Obj(name, parent, Vec3(pos, 0));
  auto* t = o->AddComponent<engine::Text>();
  t->size = size;
  t->text = text;
  t->fontSize = fontSize;
  t->color = c;
  return t;
}

engine::Button* ButtonEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& label,
                         Color c) {
  auto* o = Obj(name, parent, Vec3(pos, 0));
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = c;
  img->cornerRadius = engine::style::kRadiusHud;
  auto* b = o->AddComponent<engine::Button>();
  b->size = size;
  // An empty label creates no text child; IconButtonEl relies on this to put its own icon and
  // caption on the plate.
  if (!label.empty())
    TextEl("Label", o, Vec2(0), size, label, engine::style::FitFont(label, size.x, size.y, int(std::fmin(40.f, size.y * 0.45f))));
  return b;
}

namespace {
// Icon above, caption below, inside a plate of the given size.
void IconAndCaption(GameObject* o, Vec2 size, const char* icon, const std::string& caption) {
  // The icon is limited by both sides of the plate. On a captioned 100 by 100 plate it is min(62,
  // 52) = 52 wide, centred 14 above the middle, so it ends at -12; the caption box, 30 high and
  // centred at -31, starts at -16. Without a caption the icon is 62 wide and centred.
  float side = std::fmin(size.x * 0.62f, size.y * (caption.empty() ? 0.7f : 0.52f));
  auto* img = ImageEl("Icon", o, Vec2(0, caption.empty() ? 0 : size.y * 0.14f), Vec2(side), engine::style::kText, icon);
  // ImageEl decides this from the tint's alpha, so it is switched off afterwards to keep the icon
  // from taking the pointer over its control.
  img->raycastTarget = false;
  if (caption.empty()) return;
  Vec2 box(size.x, size.y * 0.3f);
  TextEl("Caption", o, Vec2(0, -size.y * 0.31f), box, caption,
         engine::style::FitFont(caption, box.x, box.y, engine::style::kFontCaption));
}
}  // namespace

engine::Button* IconButtonEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const char* icon,
                             const std::string& caption, Color plate) {
  auto* b = ButtonEl(name, parent, pos, size, "", plate);
  IconAndCaption(b->gameObject(), size, icon, caption);
  return b;
}

engine::DriveButton* DriveEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const char* icon,
                             const std::string& caption, engine::HeldDrive control, Color plate) {
  // The overrides below must follow this call, because ImageEl sets raycastTarget from the plate's
  // alpha.
  auto* img = ImageEl(name, parent, pos, size, plate);
  img->cornerRadius = engine::style::kRadiusButton;
  img->raycastTarget = false;  // the drive button takes the pointer
  auto* d = img->gameObject()->AddComponent<engine::DriveButton>();
  d->size = size;
  d->control = control;
  IconAndCaption(img->gameObject(), size, icon, caption);
  return d;
}

engine::Slider* SliderEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, float minV, float maxV,
                         float value, Color fill) {
  auto* o = Obj(name, parent, Vec3(pos, 0));
  auto* bg = o->AddComponent<engine::Image>();
  bg->size = size;
  bg->color = engine::style::kTrack;
  // Half the shorter side gives fully rounded ends: a 300 by 40 track gets a radius of 20. The
  // fill uses the same radius to match.
  bg->cornerRadius = std::fmin(size.x, size.y) * 0.5f;
  bg->raycastTarget = false;
  auto* s = o->AddComponent<engine::Slider>();
  s->size = size;
  s->minValue = minV;
  s->maxValue = maxV;
  // The range is set first so that the value is applied against minV and maxV.
  s->SetValue(value);
  auto* f = ImageEl("Fill", o, Vec2(0), size, fill);
  f->fillMethod = engine::FillMethod::Horizontal;
  f->raycastTarget = false;
  // The callback is not attached yet when SetValue runs above, so the starting fill is set here by
  // hand.
  f->fillAmount = s->normalizedValue();
  f->cornerRadius = std::fmin(size.x, size.y) * 0.5f;
  // Assigning another onValueChanged replaces this one, and the fill then stops following the
  // value. The lambda holds plain pointers, so the Fill child must live as long as the slider.
  s->onValueChanged = [f, s](float) { f->SetFillAmount(s->normalizedValue()); };
  return s;
}

GameObject* AnchorTo(GameObject* o, Vec2 edges) {
  o->AddComponent<engine::Anchor>()->edges = edges;
  return o;
}

// Yaw is 0 along +z and 90 along +x, so (1, 0, 1) gives 45. The y part is ignored and the heading
// need not be normalised.
float YawOf(Vec3 h) { return engine::WrapDegrees(glm::degrees(std::atan2(h.x, h.z))); }

}  // namespace scenes::play
