#pragma once
// A strip on the level-complete page that shows one promoted game at a time, the next one at each
// opening (in turn across runs).
#include <cstdint>
#include <vector>

#include "engine/component.h"

namespace game {

class LCMoreGames : public engine::Component {
 public:
  static LCMoreGames* instance;

  std::vector<engine::GameObject*> MGList;  // one image button per promoted game
  bool IsCreatedMGList = false;
  int32_t MgListCount = 0;

  void OnCreate() override;
  void OnDestroy() override;
  // Puts the downloaded images on the buttons (called when the last image has arrived).
  void CreateMGList(int count);
  void Open();
  void Close();
  void SetMGList();
  void MGBtnClick(int position);
};

}  // namespace game
