#include "game/menus/button_click_effect.h"

#include "engine/engine.h"

namespace game {

void ButtonClickEffect::Start() {
  if (!_img) _img = GetComponent<engine::Image>();
}

void ButtonClickEffect::OnPointerDown() {
  if (!_img) _img = GetComponent<engine::Image>();
  auto& tweens = engine().tweens();
  // A second press while the squash runs would stack scales and leave the button deformed.
  if (tweens.IsTweening(gameObject())) return;
  if (!_img || !_img->raycastTarget) return;
  tweens.PunchScale(gameObject(), engine::Vec3(0, 0.5f, 0), 0.2f);
}

}  // namespace game
