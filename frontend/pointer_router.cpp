/*
 * Follows one press from Down through Move to Up, passing it to the engine's interface and also
 * working buttons, sliders and scroll bars itself. Down records what was hit, Move drops targets
 * that have gone and drags the rest, and Up forgets them all. Objects are kept as raw pointers and
 * checked with Live before use.
 */
#include "frontend/pointer_router.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"

namespace frontend {
namespace {
engine::GameObject* ButtonObject(engine::UIElement* hit) {
  // Climbs from the element hit, so a press on a label inside a button counts for the button.
  for (engine::GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->parent())
    if (o->GetComponent<engine::Button>()) return o;
  return nullptr;
}
template <class T>
T* InParents(engine::UIElement* hit) {
  return hit ? hit->gameObject()->GetComponentInParent<T>() : nullptr;
}
}  // namespace

// Held pointers may outlive their objects (a pop-up destroyed while held), so look them up first.
bool PointerRouter::Live(engine::GameObject* o) const {
  if (!o) return false;
  bool found = false;
  // Only addresses are compared, so a stale pointer is not read until it has been found among the
  // live objects.
  engine_.ForEachObject([&](engine::GameObject* x) { found = found || x == o; });
  return found && !o->destroyed() && o->activeInHierarchy();
}

void PointerRouter::Reset() {
  pressed_ = nullptr;
  slider_ = nullptr;
  scrollbar_ = nullptr;
  over_ = false;
}

void PointerRouter::Down(engine::Vec2 p, int pointer) {
  down_ = true;
  pointerId_ = pointer;
  engine::UIElement* hit = engine::ui::HitTest(engine_, p);
  pressed_ = ButtonObject(hit);
  over_ = pressed_ != nullptr;
  slider_ = InParents<engine::Slider>(hit);
  scrollbar_ = InParents<engine::Scrollbar>(hit);
  if (slider_ && !slider_->isActiveAndEnabled()) slider_ = nullptr;
  if (scrollbar_ && !scrollbar_->isActiveAndEnabled()) scrollbar_ = nullptr;
  // The owning object is kept beside the component so that Live can be asked without reading a
  // component that may be gone.
  sliderObject_ = slider_ ? slider_->gameObject() : nullptr;
  scrollbarObject_ = scrollbar_ ? scrollbar_->gameObject() : nullptr;
  if (scrollbar_) {
    // Scroll bar drags are measured from this point and value, so the handle does not jump when
    // pressed.
    grab_ = p;
    grabValue_ = scrollbar_->value();
  }
  engine::ui::PointerDown(engine_, p, pointerId_);
  // A slider takes the pressed position at once; a scroll bar waits for movement.
  if (slider_) Drag(p);
}

void PointerRouter::Move(engine::Vec2 p) {
  if (down_) engine::ui::PointerMove(engine_, p, pointerId_);
  if (pressed_ && !Live(pressed_)) pressed_ = nullptr;
  if (slider_ && !Live(sliderObject_)) slider_ = nullptr;
  if (scrollbar_ && !Live(scrollbarObject_)) scrollbar_ = nullptr;
  // Sliding off the button keeps pressed_ but clears over_, so returning to it makes it the
  // pressed button again.
  if (pressed_) over_ = ButtonObject(engine::ui::HitTest(engine_, p)) == pressed_;
  if (slider_ || scrollbar_) Drag(p);
}

void PointerRouter::Drag(engine::Vec2 p) {
  if (slider_ && Live(sliderObject_)) {
    // A slider follows the pointer along its long side.
    engine::Vec2 c = slider_->CanvasPosition(), s = glm::abs(slider_->size * slider_->CanvasScale());
    bool vertical = s.y > s.x;
    float len = vertical ? s.y : s.x;
    if (len <= 0) return;
    // The slider's centre is 0.5: with length 200 centred at x 100, a pointer at 150 gives 0.75,
    // or 7.5 on a range of 0 to 10.
    float t = vertical ? (p.y - c.y) / len + 0.5f : (p.x - c.x) / len + 0.5f;
    slider_->SetValue(slider_->minValue + engine::Clamp01(t) * (slider_->maxValue - slider_->minValue));
  } else if (scrollbar_ && Live(scrollbarObject_)) {
    // A scroll bar's handle moves with the pointer from where it was grabbed.
    engine::Vec2 s = glm::abs(scrollbar_->size * scrollbar_->CanvasScale());
    bool vertical = s.y > s.x;
    // The handle can move only over the track it does not fill: length 400 with barSize 0.25
    // leaves 300, so a 150 drag adds 0.5. A handle filling the track leaves nothing to drag.
    float travel = (vertical ? s.y : s.x) * (1 - engine::Clamp01(scrollbar_->barSize));
    if (travel <= 0) return;
    float d = vertical ? (p.y - grab_.y) : (p.x - grab_.x);
    scrollbar_->SetValue(grabValue_ + d / travel);
  }
}

void PointerRouter::Up(engine::Vec2 p) {
  engine::ui::PointerUp(engine_, p, pointerId_);
  // After this pressedButton returns nullptr, so a caller that needs the button must ask before
  // Up.
  Reset();
  down_ = false;
}

engine::GameObject* PointerRouter::pressedButton() const {
  return over_ && Live(pressed_) ? pressed_ : nullptr;
}

}  // namespace frontend
