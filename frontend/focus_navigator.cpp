#include "frontend/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui.h"

namespace frontend {
namespace {
using engine::Vec2;

engine::GameObject* ButtonObject(engine::UIElement* hit) {
  for (engine::GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->parent())
    if (o->GetComponent<engine::Button>()) return o;
  return nullptr;
}

// Rows of about one button's height, then left to right.
bool ReadingOrder(engine::Button* a, engine::Button* b) {
  Vec2 pa = a->CanvasPosition(), pb = b->CanvasPosition();
  long ra = std::lround(-pa.y / 60), rb = std::lround(-pb.y / 60);
  if (ra != rb) return ra < rb;
  return pa.x < pb.x;
}
}  // namespace

FocusNavigator::FocusNavigator(engine::Engine& engine) : engine_(engine) {
  // Objects of the scene going away must not stay focused.
  sceneToken_ = engine_.AddSceneLoadedListener([this](const std::string&) { object_ = nullptr; });
}

FocusNavigator::~FocusNavigator() { engine_.RemoveSceneLoadedListener(sceneToken_); }

bool FocusNavigator::Reachable(engine::Button* b) const {
  if (!b || !b->interactable || !b->isActiveAndEnabled()) return false;
  Vec2 c = b->CanvasPosition(), half = engine::ui::VisibleHalfSize(engine_);
  if (std::fabs(c.x) > half.x || std::fabs(c.y) > half.y) return false;
  return ButtonObject(engine::ui::HitTest(engine_, c)) == b->gameObject();
}

std::vector<engine::Button*> FocusNavigator::Reachable() const {
  std::vector<engine::Button*> out;
  engine_.ForEachObject([&](engine::GameObject* o) {
    if (o->destroyed() || !o->activeInHierarchy()) return;
    auto* b = o->GetComponent<engine::Button>();
    if (b && Reachable(b)) out.push_back(b);
  });
  std::stable_sort(out.begin(), out.end(), ReadingOrder);
  return out;
}

// The focused object is looked up among the live ones before it is touched: a page may have been
// destroyed since.
engine::Button* FocusNavigator::Live() const {
  if (!object_) return nullptr;
  bool found = false;
  engine_.ForEachObject([&](engine::GameObject* o) { found = found || o == object_; });
  if (!found || object_->destroyed()) return nullptr;
  return object_->GetComponent<engine::Button>();
}

engine::Button* FocusNavigator::focused() const {
  engine::Button* b = Live();
  return Reachable(b) ? b : nullptr;
}

void FocusNavigator::Focus(engine::Button* b) { object_ = b ? b->gameObject() : nullptr; }

void FocusNavigator::Step(int direction) {
  active_ = true;
  auto all = Reachable();
  if (all.empty()) return Focus(nullptr);
  auto it = std::find(all.begin(), all.end(), focused());
  int n = int(all.size());
  if (it == all.end()) return Focus(direction >= 0 ? all.front() : all.back());
  int i = int(it - all.begin());
  Focus(all[size_t(((i + (direction >= 0 ? 1 : -1)) % n + n) % n)]);
}

void FocusNavigator::Move(Vec2 dir) {
  active_ = true;
  engine::Button* from = focused();
  auto all = Reachable();
  if (!from) return Focus(all.empty() ? nullptr : all.front());
  dir = glm::normalize(dir);
  Vec2 p = from->CanvasPosition();
  engine::Button* best = nullptr;
  float bestScore = 1e30f;
  for (auto* b : all) {
    if (b == from) continue;
    Vec2 d = b->CanvasPosition() - p;
    float along = glm::dot(d, dir);
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Within a cone of about 63 degrees each side; straight ahead beats off to the side.
    if (along <= 1 || across > 2 * along) continue;
    float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) Focus(best);
}

bool FocusNavigator::Press() {
  active_ = true;
  engine::Button* b = focused();
  if (!b) return false;
  b->Press();
  return true;
}

void FocusNavigator::Clear() {
  active_ = false;
  object_ = nullptr;
}

void FocusNavigator::Update(bool autoRefocus) {
  if (!object_ && !(active_ && autoRefocus)) return;
  if (focused()) return;
  object_ = nullptr;
  if (!active_ || !autoRefocus) return;
  // Looking for a button each frame while a page slides in is cheap, but not free in a big scene.
  if (++idleFrames_ % 4 != 1) return;
  auto all = Reachable();
  if (!all.empty()) {
    Focus(all.front());
    idleFrames_ = 0;
  }
}

}  // namespace frontend
