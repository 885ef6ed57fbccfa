/*
 * Cancels the tween it holds before starting the next, so its punches do not pile up.
 */
#include "game/road/minimap_pointer.h"

#include "engine/engine.h"

namespace game {

void MinimapPointer::Update() {
  auto& tw = engine().tweens();
  if (tween_) tw.Cancel(tween_);
  auto* o = gameObject();
  tween_ = tw.Scale(o, engine::Vec3(5, 5, o->localScale().z), 0.8f).SetEase(engine::Ease::Punch).id;
}

}  // namespace game
