/*
 * Start sets the camera's orbit to the opening angles. Update holds them until coupling or driving
 * off sets swinging_, a latch that slowing down does not clear, then moves both angles to zero.
 * Once done_ is set, Update leaves the camera alone.
 */
#include "game/road/level_start_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "kit/chase_camera.h"
#include "kit/drive_controller.h"

namespace game {

namespace {
// The last step is clamped to the remaining distance, so the value lands exactly on the goal and
// Update's test against zero succeeds.
float Towards(float v, float goal, float step) { return v + std::clamp(goal - v, -step, step); }
}  // namespace

void LevelStartView::Start() {
  if (!camera) return;
  camera->orbitX = startYaw;
  camera->orbitY = startPitch;
}

void LevelStartView::Update() {
  if (!camera || done_) return;
  if (camera->cameraMode != kit::CameraMode::ThirdPerson || !camera->useOrbitInTPS) {
    // The player picked a view: the third-person view comes back from behind.
    done_ = true;
    if (camera->cameraMode != kit::CameraMode::FreeOrbit) camera->orbitX = camera->orbitY = 0;
    return;
  }
  auto* gm = GameManager::instance;
  auto* dc = gm ? gm->myTruckController : nullptr;
  bool coupled = TrailerTrigger::_instance && TrailerTrigger::_instance->trailerAttached;
  if (coupled || (dc && dc->forwardSpeed() > driveOffKmh)) swinging_ = true;
  if (!swinging_) return;
  float step = swingSpeed * engine::Time::deltaTime();
  camera->orbitX = Towards(camera->orbitX, 0, step);
  // Pitch moves at startPitch/startYaw of the yaw speed so both arrive together: 145 degrees at
  // 110 per second and 8 at about 6.07 both take 1.32 s. The floor of 1 prevents division by zero.
  camera->orbitY = Towards(camera->orbitY, 0, step * startPitch / std::max(1.0f, startYaw));
  if (camera->orbitX == 0 && camera->orbitY == 0) done_ = true;
}

}  // namespace game
