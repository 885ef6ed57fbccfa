/*
 * Records where elements stand and slides them back there from the left. Homes must be taken
 * before the first slide.
 */
#include "game/menus/slide_in.h"

#include "engine/engine.h"

namespace game {

std::vector<engine::Vec3> HomePositions(const std::vector<engine::GameObject*>& objs) {
  std::vector<engine::Vec3> homes;
  homes.reserve(objs.size());
  // A null element still takes a slot, so homes[i] keeps matching objs[i].
  for (auto* o : objs) homes.push_back(o ? o->localPosition() : engine::Vec3(0));
  return homes;
}

engine::Tween* SlideInX(engine::GameObject* o, engine::Vec3 home, engine::Ease ease, float seconds) {
  if (!o) return nullptr;
  auto& tweens = o->engine().tweens();
  tweens.Cancel(o);
  // A cancelled slide may leave the element midway, and the new tween is given no end point, so
  // the element must be home before it starts.
  o->SetLocalPosition(home);
  return &tweens.MoveLocalXFrom(o, kSlideInFromX, seconds).SetEase(ease);
}

void SlideAllIn(const std::vector<engine::GameObject*>& objs, const std::vector<engine::Vec3>& homes,
                engine::Ease ease, size_t first) {
  for (size_t i = first; i < objs.size() && i < homes.size(); ++i) SlideInX(objs[i], homes[i], ease);
}

}  // namespace game
