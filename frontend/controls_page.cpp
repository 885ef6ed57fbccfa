/*
 * Builds the controls page as a tree of interface objects and connects its buttons and slider to
 * the ControlBindings. Toggle creates the page, or closes the one already open. A click on a key
 * button hands the input a callback that binds the next key, rewrites the texts and saves. Changes
 * act on the caller's bindings at once and are saved one by one, so closing has nothing left to
 * write. The page keeps plain pointers to the bindings and the input, so both must outlive it.
 */
#include "frontend/controls_page.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_style.h"
#include "frontend/desktop_input.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Vec2;
using engine::Vec3;

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, Vec2 pos) {
  auto* o = engine::NewObject(name, parent);
  o->SetLocalPosition(Vec3(pos, 0));
  return o;
}
// Only the "panel" sprite gets the panel's corner radius; MakeButton sets its own afterwards.
engine::Image* Panel(engine::GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color c,
                     std::string sprite = "panel") {
  auto* img = Child(parent, name, pos)->AddComponent<engine::Image>();
  img->size = size;
  img->color = c;
  img->sprite = std::move(sprite);
  img->cornerRadius = img->sprite == "panel" ? engine::style::kRadiusPanel : 0;
  return img;
}
engine::Text* Label(engine::GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, std::string text,
                    int fontSize, engine::TextAlign align = engine::TextAlign::Center) {
  auto* t = Child(parent, name, pos)->AddComponent<engine::Text>();
  t->size = size;
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->align = align;
  return t;
}
// The image and the button share one object, and the caption is a child named "Text". Build finds
// the caption by that name, so the two must change together.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                           const std::string& caption, Color c) {
  auto* img = Panel(parent, name, pos, size, c, "button");
  img->cornerRadius = engine::style::kRadiusButton;
  auto* b = img->gameObject()->AddComponent<engine::Button>();
  b->size = size;
  Label(img->gameObject(), "Text", Vec2(0), size, caption, engine::style::FitFont(caption, size.x, size.y, 30));
  return b;
}
std::string KeysText(const std::vector<std::string>& keys) {
  // An action has no keys left once Bind has given its last one to another action.
  if (keys.empty()) return "(none)";
  std::string s = keys[0];
  if (keys.size() > 1) s += "  /  " + keys[1];
  return s;
}
}  // namespace

void ControlsPage::Toggle(engine::Engine& engine, ControlBindings& bindings, DesktopInput& input, const std::string& path) {
  // A page already marked as destroyed does not count as open, so toggling then makes a new one.
  if (auto* open = engine.FindObject(kObjectName); open && !open->destroyed()) {
    if (auto* page = open->GetComponent<ControlsPage>()) page->CloseBtnClicked();
    return;
  }
  auto* root = engine.CreateObject(kObjectName);
  root->AddComponent<engine::Canvas>()->sortOrder = 900;
  auto* page = root->AddComponent<ControlsPage>();
  root->AddComponent<engine::ModalPage>()->onBack = [page] { page->CloseBtnClicked(); };
  // These fields must be set before Build, which reads the bindings for the slider and, through
  // Refresh, for every key text.
  page->bindings_ = &bindings;
  page->input_ = &input;
  page->path_ = path;
  page->Build();
}

void ControlsPage::Build() {
  engine::GameObject* root = gameObject();
  auto* shade = Panel(root, "Shade", Vec2(0), Vec2(1920, 1080), engine::style::kShade, "");
  shade->raycastTarget = true;  // the page takes every click while it is open
  // Everything below sits inside the box: its half height is kHalf.
  constexpr float kHalf = 500;
  auto* box = Panel(root, "Box", Vec2(0), Vec2(1500, 2 * kHalf), engine::style::kPanel)->gameObject();
  Label(box, "Title", Vec2(0, 440), Vec2(1400, 80), "Controls", engine::style::kFontTitle)->color = engine::style::kAccent;
  Label(box, "Hint", Vec2(0, 380), Vec2(1400, 50), "Click a key to change it, then press the new key (Escape cancels).",
        engine::style::kFontSmall - 2);
  // Refresh treats the index in this list as the Action's value, so the loop must add exactly one
  // text per action, in order.
  keyTexts_.clear();
  for (int i = 0; i < int(Action::Count); ++i) {
    Action a = Action(i);
    // Seven actions go in the left column and the rest in the right. Pause, number 12, lands in
    // column 1, row 5, at height 300 - 5 * 80 = -100.
    int col = i < 7 ? 0 : 1, row = i < 7 ? i : i - 7;
    Vec2 at(col == 0 ? -370.f : 370.f, 300.f - float(row) * 80.f);
    Label(box, std::string("Label_") + ControlBindings::ActionId(a), at + Vec2(-170, 0), Vec2(320, 70),
          ControlBindings::ActionLabel(a), 28, engine::TextAlign::Left);
    // The caption starts empty; the Refresh at the end of Build fills it in.
    auto* b = MakeButton(box, std::string("Key_") + ControlBindings::ActionId(a), at + Vec2(170, 0), Vec2(300, 70), "",
                         engine::style::kPanelRaised);
    b->Bind("ControlsPage.KeyBtnClicked", [this, a] { KeyBtnClicked(a); }, ControlBindings::ActionId(a));
    keyTexts_.push_back(b->gameObject()->Find("Text")->GetComponent<engine::Text>());
  }
  sensitivityText_ = Label(box, "SensitivityLabel", Vec2(-370, -275), Vec2(600, 60), "", 30);
  auto* so = Child(box, "Sensitivity", Vec2(300, -275));
  sensitivity_ = so->AddComponent<engine::Slider>();
  sensitivity_->size = Vec2(560, 44);
  sensitivity_->minValue = ControlBindings::kMinSensitivity;
  sensitivity_->maxValue = ControlBindings::kMaxSensitivity;
  // Set before the handler below is attached, so showing the stored value cannot trigger a save.
  sensitivity_->SetValue(bindings_->steeringSensitivity());
  sensitivity_->onValueChanged = [this](float v) {
    bindings_->SetSteeringSensitivity(v);
    Refresh();
    Save();
  };
  Label(box, "Fixed", Vec2(0, -345), Vec2(1450, 60),
        "Esc: pause / back   F11: full screen   F1: this page   Tab, Shift+Tab (arrows off the road): pick a "
        "button   Enter: press\n"
        "Gamepad: triggers drive, left stick steers, X engine, Y camera, d-pad picks a button (left / right in "
        "play), A presses it, B back",
        20);
  MakeButton(box, "ResetBtn", Vec2(-200, -kHalf + 75), Vec2(340, 80), "Reset defaults", engine::style::kNeutral)
      ->Bind("ControlsPage.ResetBtnClicked", [this] { ResetBtnClicked(); });
  MakeButton(box, "CloseBtn", Vec2(200, -kHalf + 75), Vec2(340, 80), "Close", engine::style::kGood)
      ->Bind("ControlsPage.CloseBtnClicked", [this] { CloseBtnClicked(); });
  Refresh();
}

void ControlsPage::Refresh() {
  // While no key is awaited capturing_ is -1, which equals no index, so every button shows its
  // keys.
  for (int i = 0; i < int(keyTexts_.size()); ++i)
    keyTexts_[size_t(i)]->text = i == capturing_ ? "press a key..." : KeysText(bindings_->Keys(Action(i)));
  char buf[64];
  std::snprintf(buf, sizeof buf, "Steering sensitivity %.2f", double(bindings_->steeringSensitivity()));
  sensitivityText_->text = buf;
}

void ControlsPage::Save() { bindings_->Save(path_); }

// Clicking a second key button while the first still waits replaces both capturing_ and the
// callback, so only the latest action receives the key.
void ControlsPage::KeyBtnClicked(Action a) {
  capturing_ = int(a);
  Refresh();
  // The callback lives in the input and may outlast this page. It holds only a weak pointer and
  // checks it before touching any member; CloseBtnClicked lets it expire.
  std::weak_ptr<bool> alive = alive_;
  input_->captureKey = [this, alive, a](const std::string& key) {
    if (alive.expired()) return;
    // Bind ignores a reserved or empty key, so the old keys stay, and the lines below still end
    // the prompt.
    bindings_->Bind(a, key);
    capturing_ = -1;
    Refresh();
    Save();
  };
}

void ControlsPage::ResetBtnClicked() {
  bindings_->ResetToDefaults();
  capturing_ = -1;
  // The reset also restores the sensitivity, and Refresh rewrites only texts, so the slider has to
  // be moved here.
  sensitivity_->SetValue(bindings_->steeringSensitivity());
  Refresh();
  Save();
}

void ControlsPage::CloseBtnClicked() {
  // Expires the weak pointer held by a waiting callback, then the callback itself is cleared, and
  // only after that is the object given up for destruction.
  alive_.reset();
  if (input_) input_->captureKey = nullptr;
  engine::Destroy(gameObject());
}

}  // namespace frontend
