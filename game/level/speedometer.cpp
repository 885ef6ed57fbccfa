/*
 * Polls the truck each frame and copies its speed, gear and revs to the HUD elements that are
 * assigned.
 */
#include "game/level/speedometer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/level/game_manager.h"
#include "kit/drive_controller.h"

namespace game {

void Speedometer::GearName(const kit::DriveController& dc, char (&out)[8]) {
  // The engine test comes first, so a stopped truck shows N even with its direction still in
  // reverse.
  if (!dc.engineRunning) std::snprintf(out, sizeof out, "N");
  else if (dc.direction < 0) std::snprintf(out, sizeof out, "R");
  else std::snprintf(out, sizeof out, "D%d", std::clamp(dc.currentGear + 1, 1, 99));
}

void Speedometer::Update() {
  kit::DriveController* dc = truck;
  if (!dc && GameManager::instance) dc = GameManager::instance->myTruckController;
  if (!dc) return;
  int speed = int(std::lround(dc->speed()));
  if (speed != shownSpeed_ && speedText) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", speed);
    speedText->text = buf;
    // Remembered only once written, so a label assigned later still gets the current speed.
    shownSpeed_ = speed;
  }
  char gear[8];
  GearName(*dc, gear);
  if (std::strcmp(gear, shownGear_) != 0 && gearText) {
    gearText->text = gear;
    std::memcpy(shownGear_, gear, sizeof gear);
  }
  if (revsBar) {
    // A maximum of zero gives an empty bar instead of a division by zero.
    float revs = dc->maxEngineRPM > 0 ? engine::Clamp01(dc->engineRPM() / dc->maxEngineRPM) : 0;
    if (!dc->engineRunning) revs = 0;
    revsBar->SetFillAmount(revs);
    revsBar->color = revs >= redline ? redlineColor : revsColor;
  }
}

}  // namespace game
