/*
 * Reads the truck's DriveController each frame and shows it in two ways. The needles are turned to
 * a clamped share of their dial. The speed and gear are built as five characters, and a digit's
 * segment materials are changed only when its character differs from the one last shown.
 */
#include "game/road/dashboard_gauges.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "engine/engine.h"
#include "game/level/speedometer.h"
#include "kit/drive_controller.h"

namespace game {

unsigned DashboardGauges::Segments(char c) {
  // a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
  static const unsigned kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (c) {
    case 'd': return 0x5e;
    case 'r': return 0x50;
    case 'n': return 0x54;
    default: return 0;
  }
}

void DashboardGauges::Start() {
  engine::GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  // A controller assigned beforehand is kept; the root object is searched only when there is none.
  if (!carController) carController = root->GetComponent<kit::DriveController>();
}

void DashboardGauges::Show(std::vector<engine::MeshRenderer*>& digit, char c) {
  unsigned bits = Segments(c);
  // The shift is done before the mask, so bit i selects the material of segment i.
  for (size_t i = 0; i < digit.size() && i < 7; ++i) digit[i]->material = bits >> i & 1 ? segmentOn : segmentOff;
}

void DashboardGauges::Update() {
  const kit::DriveController* dc = carController;
  if (!dc) return;
  auto turn = [this](engine::GameObject* needle, float share) {
    // With a sweep of 270, share 0 gives +135 degrees, 0.5 gives 0 and 1 gives -135. The clamp
    // stops the needle at the end of the scale.
    if (needle) needle->SetLocalRotation(engine::EulerDegrees(0, 0, dialSweep * (0.5f - engine::Clamp01(share))));
  };
  float rpm = dc->engineRunning ? dc->engineRPM() : 0;
  turn(speedNeedle, speedDialMax > 0 ? dc->speed() / speedDialMax : 0);
  turn(revNeedle, revDialMax > 0 ? rpm / revDialMax : 0);

  char now[6];
  // Kept to 0..999 so the text always fills exactly three characters: 7 becomes two spaces and a
  // 7.
  int kmh = std::clamp(int(std::lround(dc->speed())), 0, 999);
  std::snprintf(now, 4, "%3d", kmh);
  // The HUD's gear name ("N", "R", "D3"), in the segments' small letters.
  char gear[8];
  Speedometer::GearName(*dc, gear);
  now[3] = char(std::tolower(static_cast<unsigned char>(gear[0])));
  // A one-letter name gets a space, which clears the number left by the gear before: "D3" shows as
  // "d3", then "R" as "r ".
  now[4] = gear[1] ? gear[1] : ' ';
  now[5] = 0;
  for (int i = 0; i < 5; ++i) {
    if (now[i] == shown_[i]) continue;
    shown_[i] = now[i];
    if (i < 3 && size_t(i) < speedDigits.size()) Show(speedDigits[i], now[i]);
    if (i >= 3 && size_t(i - 3) < gearDigits.size()) Show(gearDigits[i - 3], now[i]);
  }
}

}  // namespace game
