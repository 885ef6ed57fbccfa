/*
 * Routes a dashboard button's press by its kind. The cruise-control and camera kinds are handled
 * first because they need no vehicle; the rest act on the active player vehicle and do nothing
 * without one. Assist toggles only flip flags on the DriveController, which its next physics step
 * reads.
 */
#include "kit/dashboard_button.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "kit/chase_camera.h"
#include "kit/drive_controller.h"

namespace kit {

const char* DashboardButtonTypeName(DashboardButtonType t) {
  switch (t) {
    case DashboardButtonType::Start: return "Start";
    case DashboardButtonType::Stop: return "Stop";
    case DashboardButtonType::ABS: return "ABS";
    case DashboardButtonType::ESP: return "ESP";
    case DashboardButtonType::TCS: return "TCS";
    case DashboardButtonType::Headlights: return "Headlights";
    case DashboardButtonType::LeftIndicator: return "LeftIndicator";
    case DashboardButtonType::RightIndicator: return "RightIndicator";
    case DashboardButtonType::HazardLights: return "HazardLights";
    case DashboardButtonType::GearUp: return "GearUp";
    case DashboardButtonType::GearDown: return "GearDown";
    case DashboardButtonType::ChangeCamera: return "ChangeCamera";
    case DashboardButtonType::AutoAcceleration: return "AutoAcceleration";
  }
  return "?";
}

void DashboardButton::OnCreate() {
  auto* b = GetComponent<engine::Button>();
  // The argument is fixed here, while OnClicked reads buttonType at each press, so changing the
  // kind later alters the action but not the bound name.
  if (b && b->handler.empty())
    b->Bind("DashboardButton.OnClicked", [this] { OnClicked(); }, DashboardButtonTypeName(buttonType));
}

void DashboardButton::OnClicked() {
  using T = DashboardButtonType;
  using I = DriveController::Indicator;
  if (buttonType == T::AutoAcceleration) {
    if (onAutoAcceleration) onAutoAcceleration();
    return;
  }
  if (buttonType == T::ChangeCamera) {
    if (auto* cam = engine().FindObjectOfType<ChaseCamera>()) cam->ChangeCamera();
    return;
  }
  DriveController* dc = DriveController::activePlayerVehicle();
  if (!dc) return;
  // One field holds the indicator state, so choosing another replaces it: Left then Right gives
  // Right, and Right again gives Off.
  auto toggle = [&](I i) { dc->indicatorsOn = dc->indicatorsOn == i ? I::Off : i; };
  switch (buttonType) {
    // On a running engine this still runs the onEngineStart hook; only the delayed start is
    // skipped.
    case T::Start: dc->StartEngine(); break;
    case T::Stop: dc->StopEngine(); break;
    case T::ABS: dc->ABS = !dc->ABS; break;
    case T::ESP: dc->ESP = !dc->ESP; break;
    case T::TCS: dc->TCS = !dc->TCS; break;
    case T::Headlights: dc->headLightsOn = !dc->headLightsOn; break;
    case T::LeftIndicator: toggle(I::Left); break;
    case T::RightIndicator: toggle(I::Right); break;
    case T::HazardLights: toggle(I::All); break;
    case T::GearUp: dc->GearShiftUp(); break;
    // From first gear this selects reverse only below 3 km/h; GearUp in reverse goes back to
    // first.
    case T::GearDown: dc->GearShiftDown(); break;
    default: break;
  }
}

}  // namespace kit
