/*
 * Shows one of the two gear icons by switching its object on and the other's off; an icon that is
 * not set is skipped.
 */
#include "game/road/gear_image.h"

namespace game {

GearImage* GearImage::instance = nullptr;

void GearImage::OnCreate() { instance = this; }
void GearImage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GearImage::Gear_D() {
  if (gearD) gearD->gameObject()->SetActive(true);
  if (gearR) gearR->gameObject()->SetActive(false);
}

void GearImage::Gear_R() {
  if (gearD) gearD->gameObject()->SetActive(false);
  if (gearR) gearR->gameObject()->SetActive(true);
}

}  // namespace game
