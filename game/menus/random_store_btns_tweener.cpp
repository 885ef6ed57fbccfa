/*
 * Hands the engine a looping scale tween for one randomly picked element when the component
 * starts; an empty group or an unset pick starts none.
 */
#include "game/menus/random_store_btns_tweener.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace game {

void RandomStoreBtnsTweener::Start() {
  if (obj.empty()) {
    engine::LogWarning("RandomStoreBtnsTweener on " + gameObject()->name + " has no elements to pulse");
    return;
  }
  picked = obj[engine::Random::Range(0, int(obj.size()))];
  if (!picked) return;
  engine().tweens().Scale(picked, engine::Vec3(scalVal), timeToScale).SetLoop(looptype);
}

}  // namespace game
