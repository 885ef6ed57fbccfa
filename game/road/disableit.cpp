/*
 * Lists the object and its active descendants in waypoints and hides their meshes. Each enable
 * starts a timer that switches the whole object off.
 */
#include "game/road/disableit.h"

#include "engine/render.h"

namespace game {

void Disableit::OnEnable() {
  Invoke([this] { Disableitnow(); }, Timervalue, "Disableitnow");
}

void Disableit::Start() {
  waypoints.clear();
  std::vector<engine::GameObject*> stack{gameObject()};
  while (!stack.empty()) {
    auto* o = stack.back();
    stack.pop_back();
    waypoints.push_back(o);
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    // Pushed last to first, so children A, B, C are popped in that order.
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
      if ((*it)->activeSelf()) stack.push_back(*it);
  }
}

void Disableit::Disableitnow() { gameObject()->SetActive(false); }

}  // namespace game
