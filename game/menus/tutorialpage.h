#pragma once
// The paged tutorial: six pictures, shown in two visits until completed once ("help" = 1).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class Tutorialpage : public engine::Component {
 public:
  static Tutorialpage* instance;
  static const std::string Help;  // the stored key, "help"

  std::vector<engine::Image*> tutorialimage;  // pages 0..5
  engine::GameObject* nextbtn = nullptr;
  engine::GameObject* contnubtn = nullptr;
  engine::Text* cameratutorial = nullptr;  // caption of the last page only
  int count = 0;                           // current page

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void Nextbtn();
  void continuebtn();

 private:
  engine::Image* Picture(int i) const;
  void ShowPicture(int i, bool on) const;
};

}  // namespace game
