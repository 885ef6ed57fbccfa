#pragma once
// Minimap icons: each registered icon follows its owner on the map while the owner is within
// showDistance of the truck (measured on the ground plane, x and z), placed at the map camera's view of
// it inside the minimap rectangle and clamped to it, so an icon beyond the map's edge waits on the edge
// in its direction; icons of farther owners are hidden. The truck's own pointer is placed the same way.
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace game {

struct MapObject {
  engine::Image* icon = nullptr;
  engine::GameObject* owner = nullptr;
};

class MiniMapController : public engine::Component {
 public:
  static MiniMapController* instance;
  static std::vector<MapObject> mapObjects;

  engine::Camera* mapCamera = nullptr;       // top-down orthographic camera of the minimap
  engine::UIElement* minimapRect = nullptr;  // the minimap's rectangle; icons are its children
  engine::GameObject* player = nullptr;      // the truck, taken one frame after start
  engine::GameObject* playerPointer = nullptr;  // the truck's mark, a child of the minimap rectangle
  float showDistance = 20;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Adds a copy of the icon (under the minimap rectangle) that follows the owner.
  static void RegisterMapObject(engine::Image* iconTemplate, engine::GameObject* owner);
  // Destroys the owner's icons and drops their records.
  static void RemoveMapObject(engine::GameObject* owner);

 private:
  engine::Task TakePlayer();
  engine::Vec2 ToMinimap(engine::Vec3 world) const;
};

}  // namespace game
