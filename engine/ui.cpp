/*
 * Works out where interface elements sit, keeps slider, scroll bar and drive-button state, and
 * routes pointers to them. Position and scale are recomputed through the parent chain at each
 * query, so hit tests follow the current layout. A pointer on a DriveButton feeds the engine's
 * HeldControls; otherwise a press remembers its object and a release over the same one clicks it.
 * The tables of pointers are shared by the whole process, and a move counts only after
 * PointerDown.
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
Vec2 PosOf(const GameObject* o);
// The walk stops at the canvas, whose own scale is left out; 0.5 under a parent of 2 gives 1.
Vec2 ScaleOf(const GameObject* o) {
  if (!o || o->GetComponent<Canvas>()) return Vec2(1);
  Vec2 s(o->localScale().x, o->localScale().y);
  return o->parent() ? ScaleOf(o->parent()) * s : s;
}
Vec2 PosOf(const GameObject* o) {
  if (!o || o->GetComponent<Canvas>()) return Vec2(0);
  Vec2 p(o->localPosition().x, o->localPosition().y);
  // The shift is what the window shows beyond 960 x 540: with a visible half of 1260 x 540,
  // edges.x = 1 moves the object 300 right, in its parent's units.
  if (auto* a = o->GetComponent<Anchor>())
    p += a->edges * (o->engine().uiHalfSize() - Vec2(kCanvasWidth / 2, kCanvasHeight / 2));
  if (!o->parent()) return p;
  return PosOf(o->parent()) + ScaleOf(o->parent()) * p;
}
}  // namespace

Vec2 UIElement::CanvasPosition() const { return PosOf(gameObject()); }
Vec2 UIElement::CanvasScale() const { return ScaleOf(gameObject()); }

Vec2 UIElement::CanvasHalfSize() const {
  // Without abs a mirrored element (negative scale) would contain no point at all.
  Vec2 h = glm::abs(size * CanvasScale()) * 0.5f;
  // Both axes must reach the canvas size, within half a unit for rounding, so a full-width bar
  // keeps its own height.
  if (h.x >= kCanvasWidth / 2 - 0.5f && h.y >= kCanvasHeight / 2 - 0.5f)
    h = glm::max(h, gameObject()->engine().uiHalfSize());
  return h;
}

bool UIElement::Contains(Vec2 p) const {
  Vec2 c = CanvasPosition();
  Vec2 h = CanvasHalfSize();
  return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y;
}

namespace {
float ClampTo(float v, float a, float b) {
  // std::clamp needs lo <= hi, so a reversed range is put in order first.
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
  // Stored before the callback, so a listener reads the new value and setting it again from there
  // ends at the check above.
  value_ = v;
  if (onValueChanged) onValueChanged(v);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A reversed range works: from 10 to 0, a value of 5 gives
  // 0.5.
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

// Buttons for the same pedal add to one count, so it stays held until the last pointer leaves.
void DriveButton::Count(int delta) {
  HeldControls& h = gameObject()->engine().heldControls();
  switch (control) {
    case HeldDrive::Throttle: h.throttle = std::max(0, h.throttle + delta); break;
    case HeldDrive::Brake: h.brake = std::max(0, h.brake + delta); break;
    case HeldDrive::Handbrake: h.handbrake = std::max(0, h.handbrake + delta); break;
    case HeldDrive::Wheel:
      // delta is ignored here: the state comes from pointers_, so callers must change that list
      // first.
      h.wheelHeld = !pointers_.empty();
      if (!h.wheelHeld) h.wheel = 0;
      break;
  }
}

bool DriveButton::HeldBy(int pointer) const {
  return std::find(pointers_.begin(), pointers_.end(), pointer) != pointers_.end();
}

void DriveButton::Hold(int pointer, Vec2 p) {
  // A repeated press would raise the count twice for one release.
  if (HeldBy(pointer)) return;
  // The wheel answers to one hand at a time: a second pointer takes it over.
  if (control == HeldDrive::Wheel) pointers_.clear();
  pointers_.push_back(pointer);
  grab_ = p;
  Count(1);
  // Starts the wheel at 0, as the pointer is still at its grab point.
  Drag(pointer, p);
}

void DriveButton::Drag(int pointer, Vec2 p) {
  if (control != HeldDrive::Wheel || !HeldBy(pointer)) return;
  // With a reach of 160, 80 units to the right give 0.5 and 240 give 1.
  gameObject()->engine().heldControls().wheel = std::clamp((p.x - grab_.x) / std::max(wheelReach, 1.f), -1.f, 1.f);
}

void DriveButton::Release(int pointer) {
  auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
  if (it == pointers_.end()) return;
  pointers_.erase(it);
  Count(-1);
}

void DriveButton::OnDisable() {
  // Taken before the list is emptied, so two fingers on a pedal are both subtracted.
  int n = int(pointers_.size());
  pointers_.clear();
  if (n) Count(-n);
}

namespace ui {
Vec2 VisibleHalfSize(const Engine& engine) { return engine.uiHalfSize(); }
void SetVisibleHalfSize(Engine& engine, Vec2 half) {
  engine.SetUiHalfSize(glm::max(half, Vec2(kCanvasWidth / 2, kCanvasHeight / 2)));
}

namespace {
bool TakesHits(const UIElement* e) {
  if (auto* img = dynamic_cast<const Image*>(e)) return img->raycastTarget;
  return dynamic_cast<const Button*>(e) || dynamic_cast<const Slider*>(e) || dynamic_cast<const Scrollbar*>(e) ||
         dynamic_cast<const DriveButton*>(e);
}
// Parents come before children and each match overwrites the last, so what remains is the element
// drawn on top.
void Visit(GameObject* o, Vec2 p, UIElement*& hit) {
  if (!o->activeInHierarchy() || o->destroyed()) return;
  for (auto& c : o->components()) {
    auto* e = dynamic_cast<UIElement*>(c.get());
    if (e && e->enabled() && TakesHits(e) && e->Contains(p)) hit = e;
  }
  for (auto* k : o->children()) Visit(k, p, hit);
}
std::vector<Canvas*> SortedCanvases(Engine& engine) {
  std::vector<Canvas*> canvases;
  engine.ForEachObject([&](GameObject* o) {
    if (auto* c = o->GetComponent<Canvas>(); c && o->activeInHierarchy()) canvases.push_back(c);
  });
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}
// The object each pointer pressed (its button), by pointer number.
std::vector<std::pair<int, GameObject*>> g_pressed;
// The reference points into g_pressed; adding another pointer can move the entries, so use it
// before any such call.
GameObject*& Pressed(int pointer) {
  for (auto& [id, o] : g_pressed)
    if (id == pointer) return o;
  g_pressed.emplace_back(pointer, nullptr);
  return g_pressed.back().second;
}
// The pointers down now (fingers on the screen, the mouse button).
std::vector<int> g_down;
bool IsDown(int pointer) { return std::find(g_down.begin(), g_down.end(), pointer) != g_down.end(); }
// A press on a picture inside a button counts for the nearest Button above it; without one, the
// hit object itself is the target.
GameObject* Target(UIElement* hit) {
  for (GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->parent())
    if (o->GetComponent<Button>()) return o;
  return hit ? hit->gameObject() : nullptr;
}
DriveButton* DriveAt(Engine& engine, Vec2 p) {
  UIElement* hit = HitTest(engine, p);
  return hit ? hit->gameObject()->GetComponent<DriveButton>() : nullptr;
}
DriveButton* HeldBy(Engine& engine, int pointer) {
  DriveButton* found = nullptr;
  engine.ForEachObject([&](GameObject* o) {
    if (auto* d = o->GetComponent<DriveButton>(); d && !found && d->HeldBy(pointer)) found = d;
  });
  return found;
}
void VisitModal(GameObject* o, ModalPage*& top) {
  if (!o->activeInHierarchy() || o->destroyed()) return;
  if (auto* m = o->GetComponent<ModalPage>(); m && m->enabled()) top = m;
  for (auto* k : o->children()) VisitModal(k, top);
}
}  // namespace

UIElement* HitTest(Engine& engine, Vec2 p) {
  auto canvases = SortedCanvases(engine);
  ModalPage* top = nullptr;
  int topOrder = 0;
  for (auto* c : canvases) {
    ModalPage* before = top;
    VisitModal(c->gameObject(), top);
    // Updated only when this canvas supplied a new page, so topOrder is the order of the canvas
    // that holds top.
    if (top != before) topOrder = c->sortOrder;
  }
  UIElement* hit = nullptr;
  // A modal page takes every hit on its canvas and those below it: nothing there outside the page is
  // reached, wherever the pointer is. Canvases above it (an advertisement's overlay) still are.
  if (top) Visit(top->gameObject(), p, hit);
  for (auto* c : canvases)
    if (!top || c->sortOrder > topOrder) Visit(c->gameObject(), p, hit);
  return hit;
}

ModalPage* TopModalPage(Engine& engine) {
  ModalPage* top = nullptr;
  for (auto* c : SortedCanvases(engine)) VisitModal(c->gameObject(), top);
  return top;
}

void PointerDown(Engine& engine, Vec2 p, int pointer) {
  if (!IsDown(pointer)) g_down.push_back(pointer);
  if (DriveButton* d = DriveAt(engine, p)) {
    d->Hold(pointer, p);
    Pressed(pointer) = nullptr;
    return;
  }
  GameObject* t = Target(HitTest(engine, p));
  Pressed(pointer) = t;
  if (!t) return;
  for (size_t i = 0; i < t->components().size(); ++i) t->components()[i]->OnPointerDown();
}

void PointerMove(Engine& engine, Vec2 p, int pointer) {
  // A mouse hovering with no button down must not take hold of pedals.
  if (!IsDown(pointer)) return;
  DriveButton* held = HeldBy(engine, pointer);
  if (held && held->control == HeldDrive::Wheel) return held->Drag(pointer, p);
  // Sliding onto a pedal takes hold of it (and lets go of a button pressed on the way).
  DriveButton* under = DriveAt(engine, p);
  if (under == held) return;
  if (held) held->Release(pointer);
  if (under && under->control != HeldDrive::Wheel) {
    under->Hold(pointer, p);
    Pressed(pointer) = nullptr;
  }
}

void PointerUp(Engine& engine, Vec2 p, int pointer) {
  std::erase(g_down, pointer);
  if (DriveButton* held = HeldBy(engine, pointer)) {
    held->Release(pointer);
    return;
  }
  GameObject*& pressed = Pressed(pointer);
  GameObject* t = Target(HitTest(engine, p));
  // The null test matters: a press and a release over empty space would otherwise match.
  bool same = t && t == pressed;
  pressed = nullptr;
  if (!same) return;
  for (size_t i = 0; i < t->components().size(); ++i) t->components()[i]->OnPointerUp();
  // Checked after the OnPointerUp handlers, since one of them may have disabled or hidden the
  // button.
  if (auto* b = t->GetComponent<Button>(); b && b->interactable && b->isActiveAndEnabled()) b->Click();
}
}  // namespace ui

}  // namespace engine
