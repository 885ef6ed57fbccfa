#pragma once
// Press effect of a button: a short vertical squash on pointer down.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class ButtonClickEffect : public engine::Component {
 public:
  engine::Image* _img = nullptr;  // the element's own image, taken when it starts

  void Start() override;
  void OnPointerDown() override;
};

}  // namespace game
