#pragma once
// Cycles the lamps of one four-way junction: green passes 1 -> 2 -> 3 -> 4 -> 1, one step every
// signalTimeDelay seconds of game time. Visual only; traffic reacts to the map's signal markers.
#include <vector>

#include "engine/component.h"
#include "engine/render.h"

namespace game {

class TrafficSignalJunction : public engine::Component {
 public:
  static TrafficSignalJunction* instance;

  std::vector<engine::GameObject*> signal1_PoleLights;
  std::vector<engine::GameObject*> signal2_PoleLights;
  std::vector<engine::GameObject*> signal3_PoleLights;
  std::vector<engine::GameObject*> signal4_PoleLights;
  engine::MaterialPtr redSignalMat;
  engine::MaterialPtr greenSignalMat;
  int signalTimeDelay = 5;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  engine::Task Signal_1(float delay);
  engine::Task Signal_2(float delay);
  engine::Task Signal_3(float delay);
  engine::Task Signal_4(float delay);

  // Which group (1..4) turned green last; 0 before the first change (for the map's markers).
  int greenGroup() const { return greenGroup_; }

 private:
  engine::Task Step(int group, float delay);
  void MakeGreen(int group);
  std::vector<engine::GameObject*>& Group(int k);
  int greenGroup_ = 0;
};

}  // namespace game
