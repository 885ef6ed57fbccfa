/*
 * Turns key presses into presses of on-screen buttons, found by handler name and argument, so the
 * keyboard goes through the same handlers as a tap. The gear key is the exception and sets the
 * lever's scroll bar directly. Update also copies the vehicle's indicator state to the two icons.
 */
#include "game/road/cockpit_keys.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "kit/drive_controller.h"
#include "kit/gear_lever.h"

namespace game {

using engine::Key;

bool CockpitKeys::PressHandler(const char* handler, const char* arg) {
  engine::Button* found = nullptr;
  engine().ForEachObject([&](engine::GameObject* o) {
    // Once a match is found the remaining objects are passed over, so the first usable button
    // wins.
    if (found || !o->activeInHierarchy()) return;
    if (auto* b = o->GetComponent<engine::Button>())
      if (b->isActiveAndEnabled() && b->interactable && b->handler == handler && b->argument == arg) found = b;
  });
  // Pressed after the walk, so a handler that adds or removes objects does not do so in the middle
  // of it.
  if (found) found->Press();
  return found != nullptr;
}

void CockpitKeys::Update() {
  auto& in = engine().input();
  if (in.GetKeyDown(Key::H)) PressHandler("GameManager.HornbtnClicked");
  if (in.GetKeyDown(Key::M)) PressHandler("GameManager.MirrorBtnClicked");
  if (in.GetKeyDown(Key::P) || in.GetKeyDown(Key::Escape)) PressHandler("GameManager.PausebtnClicked");
  if (in.GetKeyDown(Key::Comma)) PressHandler("DashboardButton.OnClicked", "LeftIndicator");
  if (in.GetKeyDown(Key::Period)) PressHandler("DashboardButton.OnClicked", "RightIndicator");
  if (in.GetKeyDown(Key::R) && gearLever && gearLever->activeInHierarchy()) {
    // Flip between drive (position 1) and reverse (position 2).
    if (auto* sb = gearLever->GetComponent<engine::Scrollbar>()) sb->SetValue(sb->value() > 0.5f ? 0.25f : 1.0f);
  }
  using I = kit::DriveController::Indicator;
  auto* dc = kit::DriveController::activePlayerVehicle();
  // With no player vehicle both icons are switched off.
  I on = dc ? dc->indicatorsOn : I::Off;
  if (leftIndicatorIcon) leftIndicatorIcon->SetActive(on == I::Left || on == I::All);
  if (rightIndicatorIcon) rightIndicatorIcon->SetActive(on == I::Right || on == I::All);
}

}  // namespace game
