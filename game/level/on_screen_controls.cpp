/*
 * Shows or hides the on-screen controls by the stored setting and turns the wheel picture with the
 * steering. SetEnabled stores first and then refreshes the open instance, because Refresh reads
 * the setting back through Enabled.
 */
#include "game/level/on_screen_controls.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/store.h"
#include "game/core/game_enums.h"

namespace game {

OnScreenControls* OnScreenControls::instance = nullptr;

bool OnScreenControls::Enabled() {
  // -1 stands for a choice never made; only then does the screen type decide. With no engine
  // running the default is off.
  int v = engine::Prefs::GetInt(keys::kOnScreenControls, -1);
  if (v >= 0) return v != 0;
  return engine::Engine::HasCurrent() && engine::Engine::Current().app().touchScreen();
}

void OnScreenControls::SetEnabled(bool on) {
  engine::Prefs::SetInt(keys::kOnScreenControls, on ? 1 : 0);
  if (instance) instance->Refresh();
}

void OnScreenControls::OnCreate() { instance = this; }

void OnScreenControls::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void OnScreenControls::OnEnable() { Refresh(); }

void OnScreenControls::Refresh() {
  if (controls) controls->SetActive(Enabled());
}

void OnScreenControls::Update() {
  if (!wheel || !wheel->activeInHierarchy()) return;
  // Up to a third of a turn each way, as a truck's wheel looks turned to full lock.
  float turn = -120.f * engine().controls().steer;
  // Changes under half a degree are skipped. The comparison is with the angle last shown, so slow
  // steering adds up and still gets through. A steer of 0.5 gives -60 degrees.
  if (std::fabs(turn - shownTurn_) < 0.5f) return;
  shownTurn_ = turn;
  wheel->SetLocalEulerAngles({0, 0, turn});
}

}  // namespace game
