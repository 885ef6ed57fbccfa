/*
 * Turns the element a little each update while the flag set by OnEnable is on.
 */
#include "game/menus/rotate_img.h"

#include "engine/engine.h"

namespace game {

void rotateImg::OnEnable() { rotate = true; }
void rotateImg::OnDisable() { rotate = false; }

void rotateImg::Update() {
  if (!rotate) return;
  // At speed 5 a 0.02 s frame gives 5 * 50 * 0.02 = 5 degrees.
  float deg = speed * 50 * engine::Time::deltaTime();
  auto* o = gameObject();
  o->SetLocalRotation(o->localRotation() * glm::angleAxis(glm::radians(deg), engine::Vec3(0, 0, 1)));
}

}  // namespace game
