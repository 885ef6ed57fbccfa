/*
 * Runs the signal cycle as a chain of coroutines: each Step waits, turns its group green and the
 * others red, then starts the step of the next group. MakeGreen also records the group that
 * greenGroup() reports, so lamps and reported state change together.
 */
#include "game/road/traffic_signal_junction.h"

namespace game {

TrafficSignalJunction* TrafficSignalJunction::instance = nullptr;

void TrafficSignalJunction::OnCreate() { instance = this; }

void TrafficSignalJunction::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Start runs once per component, so a junction deactivated and shown again stays dark: its chain
// ended with the deactivation and is not restarted.
void TrafficSignalJunction::Start() { StartCoroutine(Signal_1(1.0f)); }

// Any number outside 1 to 3 selects the fourth group.
std::vector<engine::GameObject*>& TrafficSignalJunction::Group(int k) {
  switch (k) {
    case 1: return signal1_PoleLights;
    case 2: return signal2_PoleLights;
    case 3: return signal3_PoleLights;
    default: return signal4_PoleLights;
  }
}

void TrafficSignalJunction::MakeGreen(int group) {
  auto setMat = [](engine::GameObject* lamp, const engine::MaterialPtr& m) {
    if (!lamp) return;
    if (auto* r = lamp->GetComponent<engine::MeshRenderer>()) r->material = m;
  };
  // Only the first three lamps of each group are painted; shorter groups and null lamps are
  // skipped.
  for (size_t i = 0; i < 3; ++i) {
    if (i < Group(group).size()) setMat(Group(group)[i], greenSignalMat);
    for (int other = 1; other <= 4; ++other)
      if (other != group && i < Group(other).size()) setMat(Group(other)[i], redSignalMat);
  }
  greenGroup_ = group;
}

// With signalTimeDelay at 5 and the first delay of 1 s, groups 1 to 4 turn green at about 1, 6, 11
// and 16 s, and group 1 again at 21 s.
engine::Task TrafficSignalJunction::Step(int group, float delay) {
  co_await engine::WaitSeconds(delay);
  MakeGreen(group);
  // Read at every step, so a changed signalTimeDelay takes effect from the next wait.
  float next = float(signalTimeDelay);
  switch (group) {
    case 1: StartCoroutine(Signal_2(next)); break;
    case 2: StartCoroutine(Signal_3(next)); break;
    case 3: StartCoroutine(Signal_4(next)); break;
    default: StartCoroutine(Signal_1(next)); break;
  }
}

engine::Task TrafficSignalJunction::Signal_1(float d) { return Step(1, d); }
engine::Task TrafficSignalJunction::Signal_2(float d) { return Step(2, d); }
engine::Task TrafficSignalJunction::Signal_3(float d) { return Step(3, d); }
engine::Task TrafficSignalJunction::Signal_4(float d) { return Step(4, d); }

}  // namespace game
