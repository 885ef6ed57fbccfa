/*
 * Polls the truck's drive controller each frame and switches the two buttons to match, touching a
 * button only when its state is wrong. With no controller found, the engine counts as off and the
 * start button shows.
 */
#include "game/level/engine_switch.h"

#include "engine/object.h"
#include "game/level/game_manager.h"
#include "kit/drive_controller.h"

namespace game {

void EngineSwitch::Update() {
  kit::DriveController* dc = truck;
  if (!dc && GameManager::instance) dc = GameManager::instance->myTruckController;
  bool running = dc && (dc->engineRunning || dc->engineStarting);
  if (startBtn && startBtn->activeSelf() == running) startBtn->SetActive(!running);
  if (stopBtn && stopBtn->activeSelf() != running) stopBtn->SetActive(running);
}

}  // namespace game
