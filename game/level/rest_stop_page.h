#pragma once
// What the restaurant and the hotel pages have in common: a price picked from a table each time the
// page is shown, a question panel, and a progress panel whose bar fills while the player eats or
// sleeps, after which the page can be closed. Each page keeps its own class and field names and hands
// its parts to the steps here.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class RestStopPage : public engine::Component {
 public:
  void OnEnable() override;  // each showing picks a new price
  void Update() override;    // the fill step

  void CancelBtnClicked();
  void CloseBtnClicked();

 protected:
  struct Parts {
    const std::vector<int>& prices;  // never empty
    engine::Text* priceText;
    bool& filling;
    engine::GameObject* closeBtn;
    engine::GameObject* progress;  // the panel with the bar
    engine::Slider* bar;           // 0..100
    engine::GameObject* prompt;    // the question panel
  };
  virtual Parts parts() = 0;
  // The page's accept button: the meal or the room is taken and the bar starts filling.
  void Accept();
};

}  // namespace game
