#pragma once
// Puts its object on the minimap with an icon while the object exists (stop zones, the finish).
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class MinimapIcon : public engine::Component {
 public:
  engine::Image* iconTemplate = nullptr;

  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
