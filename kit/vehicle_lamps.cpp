/*
 * Each late update reads the state of one drive controller, turns it into a brightness for each of
 * four lamp groups and writes that to their materials. With no controller found, every group goes
 * dark. Nothing is done on an engine that isn't watched.
 */
#include "kit/vehicle_lamps.h"

#include <cmath>

#include "engine/engine.h"
#include "kit/drive_controller.h"

namespace kit {

void VehicleLamps::Light(engine::MeshRenderer* r, float level, engine::Color glow) {
  if (!r || !r->material) return;
  engine::Material& m = *r->material;
  engine::Color e{glow.r * level, glow.g * level, glow.b * level, 1};
  const char* shader = level > 0 ? "emissive" : "standard";
  // Written only on a change, so a lamp that stays as it is keeps its look from frame to frame.
  if (m.emission == e && m.shader == shader) return;
  m.emission = e;
  m.shader = shader;
}

void VehicleLamps::LateUpdate() {
  if (!engine().watched()) return;
  DriveController* dc = controller ? controller : GetComponent<DriveController>();
  if (!dc) dc = DriveController::activePlayerVehicle();
  bool lights = dc && dc->headLightsOn;
  bool braking = dc && dc->brakeInput > 0.05f;
  using I = DriveController::Indicator;
  I ind = dc ? dc->indicatorsOn : I::Off;
  // The phase comes from the engine clock, so all indicators blink together: at 1.0 s the
  // remainder is 0.3 and they are lit, at 1.1 s it is 0.4 and they are dark.
  bool blink = std::fmod(gameObject()->engine().time().time, 0.7) < 0.35;
  Light(head, lights ? 1.f : 0.f, {1, 0.97f, 0.85f, 1});
  // Braking wins over the lights: 1 with the brake pressed, 0.35 with lights alone.
  Light(tail, braking ? 1.f : lights ? 0.35f : 0.f, {1, 0.08f, 0.05f, 1});
  Light(left, (ind == I::Left || ind == I::All) && blink ? 1.f : 0.f, {1, 0.55f, 0.05f, 1});
  Light(right, (ind == I::Right || ind == I::All) && blink ? 1.f : 0.f, {1, 0.55f, 0.05f, 1});
}

}  // namespace kit
