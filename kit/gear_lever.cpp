/*
 * Turns scroll bar movement into gear changes on the active player vehicle, acting only when the
 * rounded position differs from the last one taken.
 */
#include "kit/gear_lever.h"

#include <cmath>

#include "engine/ui.h"
#include "kit/drive_controller.h"

namespace kit {

int GearLever::PositionOf(float value) { return int(std::ceil(2 * engine::Clamp01(value))); }

void GearLever::OnValueChanged(float value) {
  int p = PositionOf(value);
  if (p == position) return;
  position = p;
  if (auto* dc = DriveController::activePlayerVehicle()) {
    dc->gearMode = GearMode::SemiAutomatic;
    if (p == 2) dc->ShiftToReverse();
    if (p == 1) dc->ShiftToFirstGear();
  }
  if (onPositionChanged) onPositionChanged(p);
}

void GearLever::OnCreate() {
  auto* bar = GetComponent<engine::Scrollbar>();
  if (!bar) return;
  // The handler already on the bar is kept and runs first, so both receive the value.
  auto previous = bar->onValueChanged;
  bar->onValueChanged = [this, previous](float v) {
    if (previous) previous(v);
    OnValueChanged(v);
  };
}

}  // namespace kit
