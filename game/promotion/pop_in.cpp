/*
 * Starts the pop-up entrances. Each one cancels the object's running animations and restores its
 * resting pose before animating towards it, so reopening halfway through an entrance cannot leave
 * it displaced or shrunken.
 */
#include "game/promotion/pop_in.h"

#include "engine/engine.h"

namespace game::popin {

void DropIn(engine::GameObject* panel) {
  if (!panel) return;
  auto& tw = panel->engine().tweens();
  tw.Cancel(panel);
  panel->SetLocalPosition({0, 0, 0});
  tw.MoveLocalYFrom(panel, 1000, 0.4f).SetEase(engine::Ease::Spring);
}

void ScaleIn(engine::GameObject* obj, float seconds, float delay) {
  if (!obj) return;
  auto& tw = obj->engine().tweens();
  tw.Cancel(obj);
  obj->SetLocalScale({1, 1, 1});
  tw.ScaleFrom(obj, {0, 0, 1}, seconds).SetDelay(delay).SetEase(engine::Ease::Spring);
}

}  // namespace game::popin

