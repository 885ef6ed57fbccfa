#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
Vec2 PosOf(const GameObject* o);
Vec2 ScaleOf(const GameObject* o) {
  if (!o || o->GetComponent<Canvas>()) return Vec2(1);
  Vec2 s(o->localScale().x, o->localScale().y);
  return o->parent() ? ScaleOf(o->parent()) * s : s;
}
Vec2 PosOf(const GameObject* o) {
  if (!o || o->GetComponent<Canvas>()) return Vec2(0);
  Vec2 p(o->localPosition().x, o->localPosition().y);
  if (!o->parent()) return p;
  return PosOf(o->parent()) + ScaleOf(o->parent()) * p;
}
}  // namespace

Vec2 UIElement::CanvasPosition() const { return PosOf(gameObject()); }
Vec2 UIElement::CanvasScale() const { return ScaleOf(gameObject()); }

bool UIElement::Contains(Vec2 p) const {
  Vec2 c = CanvasPosition();
  Vec2 h = glm::abs(size * CanvasScale()) * 0.5f;
  return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y;
}

namespace {
float ClampTo(float v, float a, float b) {
  float lo = std::min(a, b), hi = std::max(a, b);
  if (std::isnan(v)) return lo;
  return std::clamp(v, lo, hi);
}
}  // namespace

float Slider::value() const { return ClampTo(value_, minValue, maxValue); }

void Slider::SetValue(float v) {
  v = ClampTo(v, minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  if (onValueChanged) onValueChanged(v);
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : (value() - minValue) / (maxValue - minValue);
}

void Scrollbar::SetValue(float v) {
  v = Clamp01(v);
  if (v == value_) return;
  value_ = v;
  if (onValueChanged) onValueChanged(v);
}

void Button::Press() {
  GameObject* o = gameObject();
  // A tap cannot reach a hidden button; neither may a test or a script.
  if (!isActiveAndEnabled()) {
    LogWarning("Button " + o->Path() + " (" + handler + ") pressed while hidden; ignored");
    return;
  }
  for (size_t i = 0; i < o->components().size(); ++i) o->components()[i]->OnPointerDown();
  for (size_t i = 0; i < o->components().size(); ++i) o->components()[i]->OnPointerUp();
  if (interactable) Click();
}

namespace ui {
namespace {
bool TakesHits(const UIElement* e) {
  if (auto* img = dynamic_cast<const Image*>(e)) return img->raycastTarget;
  return dynamic_cast<const Button*>(e) || dynamic_cast<const Slider*>(e) || dynamic_cast<const Scrollbar*>(e);
}
void Visit(GameObject* o, Vec2 p, UIElement*& hit) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components()) {
    auto* e = dynamic_cast<UIElement*>(c.get());
    if (e && e->enabled() && TakesHits(e) && e->Contains(p)) hit = e;
  }
  for (auto* k : o->children()) Visit(k, p, hit);
}
GameObject* g_pressed = nullptr;
GameObject* Target(UIElement* hit) {
  for (GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->parent())
    if (o->GetComponent<Button>()) return o;
  return hit ? hit->gameObject() : nullptr;
}
}  // namespace

UIElement* HitTest(Engine& engine, Vec2 p) {
  std::vector<Canvas*> canvases;
  engine.ForEachObject([&](GameObject* o) {
    if (auto* c = o->GetComponent<Canvas>(); c && o->activeInHierarchy()) canvases.push_back(c);
  });
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  UIElement* hit = nullptr;
  for (auto* c : canvases) Visit(c->gameObject(), p, hit);
  return hit;
}

void PointerDown(Engine& engine, Vec2 p) {
  GameObject* t = Target(HitTest(engine, p));
  g_pressed = t;
  if (!t) return;
  for (size_t i = 0; i < t->components().size(); ++i) t->components()[i]->OnPointerDown();
}

void PointerUp(Engine& engine, Vec2 p) {
  GameObject* t = Target(HitTest(engine, p));
  bool same = t && t == g_pressed;
  g_pressed = nullptr;
  if (!same) return;
  for (size_t i = 0; i < t->components().size(); ++i) t->components()[i]->OnPointerUp();
  if (auto* b = t->GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled()) b->Click();
}
}  // namespace ui

}  // namespace engine
