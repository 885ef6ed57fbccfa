#pragma once
// The star-rating pop-up offered after chosen levels: 4 or 5 stars open the store page (and pay the
// orchestrator's RateCoins), 1 to 3 stars only thank. Either way the offer never returns.
#include <functional>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

// A notification without arguments that components listen to while enabled.
class Notification {
 public:
  int Add(std::function<void()> fn) {
    listeners_.emplace_back(++next_, std::move(fn));
    return next_;
  }
  void Remove(int token) { std::erase_if(listeners_, [&](auto& l) { return l.first == token; }); }
  void Raise() {
    auto copy = listeners_;
    for (auto& l : copy) l.second();
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_ = 0;
};

class RatePage : public engine::Component {
 public:
  static RatePage* instance;
  // Raised when the player rated (either button).
  static Notification RateSuccessCallBack;

  engine::GameObject* PopUp = nullptr;
  std::vector<engine::GameObject*> FillStars;
  engine::GameObject* RateBtn = nullptr;
  engine::GameObject* ThankYouBtn = nullptr;
  engine::Text* Desc = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Open();
  void Close();
  void StarClick(int StarCount);
  void RateClick();
  void ThankYouClick();
};

}  // namespace game
