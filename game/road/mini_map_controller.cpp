/*
 * Keeps a static list pairing minimap icons with their owners, filled and emptied through static
 * calls that work on the current instance. Each Update shows or hides the icons by distance from
 * the player and places the visible ones through ToMinimap. Nothing moves until a player is set,
 * either beforehand or by the coroutine that Start launches.
 */
#include "game/road/mini_map_controller.h"

#include <algorithm>

#include "engine/engine.h"

namespace game {

MiniMapController* MiniMapController::instance = nullptr;
std::vector<MapObject> MiniMapController::mapObjects;

void MiniMapController::OnCreate() {
  instance = this;
  mapObjects.clear();  // records of an earlier play scene point at destroyed objects
}

void MiniMapController::OnDestroy() {
  // Only the current instance clears the shared list, so an older controller destroyed late cannot
  // wipe the records of its successor.
  if (instance == this) {
    instance = nullptr;
    mapObjects.clear();
  }
}

void MiniMapController::Start() { StartCoroutine(TakePlayer()); }

engine::Task MiniMapController::TakePlayer() {
  co_await engine::NextFrame();
  // A player assigned beforehand is kept; the tag search only fills an empty field.
  if (!player) {
    auto players = engine().FindObjectsWithTag("Player");
    if (!players.empty()) player = players.front();
  }
}

// A call made while no controller exists is dropped, not queued. The new icon stays inactive until
// Update has checked its owner's distance.
void MiniMapController::RegisterMapObject(engine::Image* iconTemplate, engine::GameObject* owner) {
  if (!instance || !iconTemplate || !owner) return;
  auto& e = instance->engine();
  engine::GameObject* parent = instance->minimapRect ? instance->minimapRect->gameObject() : instance->gameObject();
  auto* obj = e.CreateObject(iconTemplate->gameObject()->name + "_" + owner->name, parent);
  auto* img = obj->AddComponent<engine::Image>();
  img->size = iconTemplate->size;
  img->color = iconTemplate->color;
  img->sprite = iconTemplate->sprite;
  img->raycastTarget = false;
  obj->SetActive(false);
  mapObjects.push_back({img, owner});
}

void MiniMapController::RemoveMapObject(engine::GameObject* owner) {
  for (auto& m : mapObjects)
    if (m.owner == owner && m.icon) engine::Destroy(m.icon->gameObject());
  // Erased after the loop above, because the records hold the pointers needed to destroy the
  // icons.
  std::erase_if(mapObjects, [&](const MapObject& m) { return m.owner == owner; });
}

engine::Vec2 MiniMapController::ToMinimap(engine::Vec3 world) const {
  engine::Vec2 half = minimapRect ? minimapRect->size * 0.5f : engine::Vec2(150);
  if (!mapCamera) return {0, 0};
  auto* cam = mapCamera->gameObject();
  engine::Vec3 local = cam->InverseTransformPoint(world);
  // Orthographic: the view's half-height is orthographicSize; the minimap is square.
  float s = mapCamera->orthographicSize > 0 ? mapCamera->orthographicSize : 1;
  // With orthographicSize 50 and a half-width of 100, a local x of 25 maps to 50, while 80 maps to
  // 160 and is clamped to 100.
  engine::Vec2 p(local.x / s * half.x, local.y / s * half.y);
  return glm::clamp(p, -half, half);
}

void MiniMapController::Update() {
  if (!player) return;
  engine::Vec3 pp = player->position();
  if (playerPointer) {
    engine::Vec2 p = ToMinimap(pp);
    playerPointer->SetLocalPosition({p.x, p.y, 0});
  }
  for (auto& m : mapObjects) {
    if (!m.icon || !m.owner) continue;
    engine::Vec3 op = m.owner->position();
    float dx = op.x - pp.x, dz = op.z - pp.z;
    // Comparing squares avoids a square root; an inactive owner hides its icon at any distance.
    bool near = m.owner->activeInHierarchy() && dx * dx + dz * dz <= showDistance * showDistance;
    m.icon->gameObject()->SetActive(near);
    if (near) {
      engine::Vec2 p = ToMinimap(op);
      m.icon->gameObject()->SetLocalPosition({p.x, p.y, 0});
    }
  }
}

}  // namespace game
