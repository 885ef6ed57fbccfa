#include "game/menus/button_high_light_script.h"

#include "engine/engine.h"

namespace game {

void ButtonHighLightScript::Start() { StartCoroutine(Pulse()); }

engine::Task ButtonHighLightScript::Pulse() {
  co_await engine::WaitSeconds(delayTime);
  // An element still scaled by another animation keeps still rather than pulsing around a wrong size.
  if (gameObject()->localScale() != engine::Vec3(1, 1, 1)) co_return;
  engine().tweens()
      .PunchScale(gameObject(), engine::Vec3(changeAmount), 2 * totalTime)
      .SetLoop(engine::LoopType::Loop);
}

}  // namespace game
