#pragma once
// The desktop controls page (F1): every driving action with its keys, click one and press a key to
// rebind it; the steering sensitivity slider; reset and close. Built as engine interface on its own
// canvas over whatever page is open; changes are saved to the controls file at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "frontend/control_bindings.h"

namespace engine {
class Engine;
class Text;
class Slider;
}  // namespace engine

namespace frontend {

class DesktopInput;

class ControlsPage : public engine::Component {
 public:
  static constexpr const char* kObjectName = "DesktopControlsPage";
  // Opens the page, or closes it when it is open.
  static void Toggle(engine::Engine& engine, ControlBindings& bindings, DesktopInput& input, const std::string& path);

  void CloseBtnClicked();
  void ResetBtnClicked();
  void KeyBtnClicked(Action a);

 private:
  void Build();
  void Refresh();
  void Save();

  ControlBindings* bindings_ = nullptr;
  DesktopInput* input_ = nullptr;
  std::string path_;
  std::vector<engine::Text*> keyTexts_;
  engine::Text* sensitivityText_ = nullptr;
  engine::Slider* sensitivity_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int capturing_ = -1;
};

}  // namespace frontend
