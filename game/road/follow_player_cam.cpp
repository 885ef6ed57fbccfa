/*
 * Looks for the manager's truck once, half a second after creation, then copies its x, z and
 * heading in LateUpdate. The camera's own height is kept, with a fixed 45 degree pitch.
 */
#include "game/road/follow_player_cam.h"

#include "game/level/game_manager.h"

namespace game {

void FollowPlayerCam::OnCreate() {
  Invoke(
      [this] {
        if (GameManager::instance && GameManager::instance->myTruck) {
          player = GameManager::instance->myTruck;
          followPlayer = true;
        }
      },
      0.5, "TakePlayer");
}

void FollowPlayerCam::LateUpdate() {
  if (!followPlayer || !player) return;
  auto* o = gameObject();
  engine::Vec3 p = player->position();
  o->SetPosition({p.x, o->position().y, p.z});
  o->SetEulerAngles({45, player->eulerAngles().y, 0});
}

}  // namespace game
