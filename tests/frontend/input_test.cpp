// Keyboard and pointer handling against a live engine, with SDL events made by hand.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "frontend/controls_page.h"
#include "frontend/desktop_input.h"
#include "frontend/letterbox.h"
#include "frontend/pointer_router.h"

namespace {
using engine::Key;

SDL_Event KeyEvent(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  engine::Engine e;
  frontend::ControlBindings bindings;
  frontend::PointerRouter pointer{e};
  frontend::DesktopInput input{e, bindings, pointer};
  frontend::Letterbox box = frontend::Letterbox::Fit(1920, 1080);
  engine::Button* button = nullptr;
  engine::Slider* slider = nullptr;
  int clicks = 0;

  void SetUp() override {
    e.RegisterScene("0_MenuScene", 1, [this](engine::Engine& en) {
      auto* c = en.CreateObject("Canvas");
      c->AddComponent<engine::Canvas>();
      auto* b = en.CreateObject("Play", c);
      b->SetLocalPosition({200, 100, 0});
      button = b->AddComponent<engine::Button>();
      button->size = {200, 100};
      button->Bind("MainMenu.PlaybtnClicked", [this] { ++clicks; });
      auto* s = en.CreateObject("Volume", c);
      s->SetLocalPosition({0, -300, 0});
      slider = s->AddComponent<engine::Slider>();
      slider->size = {400, 40};
    });
    e.RegisterScene("GamePlay", 4, [](engine::Engine&) {});
    e.LoadScene(1);
    e.ApplyPendingLoad();
  }
  void Tap(SDL_Keycode k) {
    input.HandleEvent(KeyEvent(k, true), box);
    input.HandleEvent(KeyEvent(k, false), box);
  }
  void Mouse(Uint32 type, engine::Vec2 canvas) {
    SDL_Event ev{};
    ev.type = type;
    float wx = canvas.x + 960, wy = 540 - canvas.y;  // a 1920 x 1080 window
    if (type == SDL_MOUSEMOTION) {
      ev.motion.x = int(wx);
      ev.motion.y = int(wy);
    } else {
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.x = int(wx);
      ev.button.y = int(wy);
    }
    input.HandleEvent(ev, box);
  }
};

TEST_F(InputTest, EscapeIsBackOutsidePlayAndPauseInPlay) {
  Tap(SDLK_ESCAPE);
  EXPECT_TRUE(e.input().GetKeyDown(Key::Back));
  EXPECT_FALSE(e.input().GetKeyDown(Key::P));
  e.LoadScene("GamePlay");
  e.Frame(1.0 / 60);
  Tap(SDLK_ESCAPE);
  EXPECT_TRUE(e.input().GetKeyDown(Key::P));
  EXPECT_FALSE(e.input().GetKeyDown(Key::Back));
}

TEST_F(InputTest, ActionKeysReachTheEngineAndDrivingTheControls) {
  input.HandleEvent(KeyEvent(SDLK_w, true), box);
  input.HandleEvent(KeyEvent(SDLK_SPACE, true), box);
  Tap(SDLK_h);
  Tap(SDLK_COMMA);
  input.UpdateControls(1.0 / 60);
  EXPECT_EQ(e.controls().throttle, 1);
  EXPECT_TRUE(e.controls().handbrake);
  EXPECT_TRUE(e.input().GetKeyDown(Key::H));
  EXPECT_TRUE(e.input().GetKeyDown(Key::Comma));
  input.HandleEvent(KeyEvent(SDLK_w, false), box);
  input.HandleEvent(KeyEvent(SDLK_SPACE, false), box);
  input.UpdateControls(1.0 / 60);
  EXPECT_EQ(e.controls().throttle, 0);
  EXPECT_FALSE(e.controls().handbrake);
}

TEST_F(InputTest, EngineAndCameraGoAsKeysSoReplaysMatch) {
  Tap(SDLK_e);
  Tap(SDLK_c);
  EXPECT_TRUE(e.input().GetKeyDown(Key::E));
  EXPECT_TRUE(e.input().GetKeyDown(Key::C));
  EXPECT_FALSE(e.controls().startEngine || e.controls().stopEngine || e.controls().changeCamera);
}

TEST_F(InputTest, KeyboardSteeringRampsAndSensitivityScalesIt) {
  input.HandleEvent(KeyEvent(SDLK_RIGHT, true), box);
  input.UpdateControls(0.1);
  float slow = e.controls().steer;
  EXPECT_GT(slow, 0);
  EXPECT_LT(slow, 1);
  for (int i = 0; i < 10; ++i) input.UpdateControls(0.1);
  EXPECT_FLOAT_EQ(e.controls().steer, 1);
  input.HandleEvent(KeyEvent(SDLK_RIGHT, false), box);
  for (int i = 0; i < 10; ++i) input.UpdateControls(0.1);
  EXPECT_FLOAT_EQ(e.controls().steer, 0);
  bindings.SetSteeringSensitivity(2);
  input.HandleEvent(KeyEvent(SDLK_LEFT, true), box);
  input.UpdateControls(0.1);
  EXPECT_NEAR(e.controls().steer, -2 * slow, 1e-5);
}

TEST_F(InputTest, ReboundKeysDriveTheirNewAction) {
  bindings.Bind(frontend::Action::Horn, "J");
  Tap(SDLK_j);
  EXPECT_TRUE(e.input().GetKeyDown(Key::H));
  std::string captured;
  input.captureKey = [&](const std::string& k) { captured = k; };
  Tap(SDLK_k);
  EXPECT_EQ(captured, "K");
  EXPECT_FALSE(input.captureKey);
}

TEST_F(InputTest, FullScreenKeyGoesThroughTheApplicationAndIsKept) {
  Tap(SDLK_F11);
  EXPECT_TRUE(e.app().fullScreen());
  EXPECT_EQ(e.store().GetInt(engine::kWindowFullScreenKey, -1), 1) << "the next launch opens full screen";
  Tap(SDLK_F11);
  EXPECT_FALSE(e.app().fullScreen());
  EXPECT_EQ(e.store().GetInt(engine::kWindowFullScreenKey, -1), 0);
}

// Escape closes the topmost page that has a way back, and the scene behind it does not hear the key;
// a page without one lets the key through, and with no page it is the back key.
TEST_F(InputTest, EscapeClosesTheTopmostPageFirst) {
  auto* canvas = e.FindObject("Canvas");
  auto page = [&](const char* name, bool closes) {
    auto* o = e.CreateObject(name, canvas);
    auto* m = o->AddComponent<engine::ModalPage>();
    if (closes) m->onBack = [o] { o->SetActive(false); };
    return o;
  };
  auto* lower = page("Lower", true);
  auto* upper = page("Upper", true);
  Tap(SDLK_ESCAPE);
  EXPECT_FALSE(upper->activeSelf());
  EXPECT_TRUE(lower->activeSelf());
  EXPECT_FALSE(e.input().GetKeyDown(Key::Back));
  Tap(SDLK_ESCAPE);
  EXPECT_FALSE(lower->activeSelf());
  EXPECT_FALSE(e.input().GetKeyDown(Key::Back));
  Tap(SDLK_ESCAPE);
  EXPECT_TRUE(e.input().GetKeyDown(Key::Back));
  e.Frame(1.0 / 60);
  page("Gift", false);
  Tap(SDLK_ESCAPE);
  EXPECT_TRUE(e.input().GetKeyDown(Key::Back));
}

// The F1 page says "Escape cancels": Escape closes it, and the menu behind (whose back key would open
// the exit prompt) hears nothing.
TEST_F(InputTest, EscapeClosesTheControlsPage) {
  frontend::ControlsPage::Toggle(e, bindings, input, "/nonexistent/controls.json");
  ASSERT_NE(e.FindObject(frontend::ControlsPage::kObjectName), nullptr);
  Tap(SDLK_ESCAPE);
  EXPECT_FALSE(e.input().GetKeyDown(Key::Back));
  e.Frame(1.0 / 60);
  EXPECT_EQ(e.FindObject(frontend::ControlsPage::kObjectName), nullptr);
}

// Fingers on a touch screen: one holds the throttle pedal while another turns the wheel, a third taps
// a button; SDL's mouse events made from the touches are not taken a second time.
TEST_F(InputTest, SeveralFingersDriveAndTapTogether) {
  auto* canvas = e.FindObject("Canvas");
  auto drive = [&](const char* name, engine::Vec2 at, engine::HeldDrive what) {
    auto* o = e.CreateObject(name, canvas);
    o->SetLocalPosition({at.x, at.y, 0});
    auto* d = o->AddComponent<engine::DriveButton>();
    d->size = {200, 200};
    d->control = what;
    return d;
  };
  auto* throttle = drive("Throttle", {700, -300}, engine::HeldDrive::Throttle);
  drive("Wheel", {-700, -300}, engine::HeldDrive::Wheel);
  auto finger = [&](Uint32 type, SDL_FingerID id, engine::Vec2 canvas) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = (canvas.x + 960) / 1920;
    ev.tfinger.y = (540 - canvas.y) / 1080;
    input.HandleEvent(ev, box);
  };
  finger(SDL_FINGERDOWN, 11, {700, -300});
  finger(SDL_FINGERDOWN, 22, {-700, -300});
  finger(SDL_FINGERMOTION, 22, {-620, -250});  // half the wheel's reach to the right
  SDL_Event synthesized{};
  synthesized.type = SDL_MOUSEBUTTONDOWN;
  synthesized.button.which = SDL_TOUCH_MOUSEID;
  synthesized.button.button = SDL_BUTTON_LEFT;
  synthesized.button.x = 960 + 200;
  synthesized.button.y = 540 - 100;
  input.HandleEvent(synthesized, box);
  input.UpdateControls(1.0 / 60);  // the keyboard writes its part first, as in the window's loop
  e.Frame(1.0 / 60);
  EXPECT_TRUE(throttle->held());
  EXPECT_FLOAT_EQ(e.controls().throttle, 1);
  EXPECT_NEAR(e.controls().steer, 0.5f, 1e-4);
  finger(SDL_FINGERDOWN, 33, {200, 100});
  finger(SDL_FINGERUP, 33, {200, 100});
  EXPECT_EQ(clicks, 1);
  finger(SDL_FINGERUP, 11, {700, -300});
  input.UpdateControls(1.0 / 60);
  e.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(e.controls().throttle, 0);
  EXPECT_NEAR(e.controls().steer, 0.5f, 1e-4) << "the wheel is still held";
  // A finger sliding off a pedal lets go; onto one, it takes hold.
  finger(SDL_FINGERDOWN, 44, {0, 0});
  finger(SDL_FINGERMOTION, 44, {700, -300});
  EXPECT_TRUE(throttle->held());
  finger(SDL_FINGERMOTION, 44, {0, 0});
  EXPECT_FALSE(throttle->held());
  finger(SDL_FINGERUP, 22, {-620, -250});
  for (int i = 0; i < 10; ++i) {
    input.UpdateControls(1.0 / 60);
    e.Frame(1.0 / 60);
  }
  EXPECT_EQ(e.controls().steer, 0) << "let go, the wheel comes back to the middle";
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  Mouse(SDL_MOUSEBUTTONDOWN, {200, 100});
  EXPECT_EQ(pointer.pressedButton(), button->gameObject());
  Mouse(SDL_MOUSEMOTION, {-500, 0});
  EXPECT_EQ(pointer.pressedButton(), nullptr);  // no pressed look once the pointer left
  Mouse(SDL_MOUSEBUTTONUP, {-500, 0});
  EXPECT_EQ(clicks, 0);
  Mouse(SDL_MOUSEBUTTONDOWN, {150, 80});
  Mouse(SDL_MOUSEBUTTONUP, {250, 120});
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Mouse(SDL_MOUSEBUTTONDOWN, {200, 100});
  Mouse(SDL_MOUSEBUTTONUP, {200, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, SliderFollowsTheDragAndStaysInRange) {
  Mouse(SDL_MOUSEBUTTONDOWN, {100, -300});
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
  Mouse(SDL_MOUSEMOTION, {-100, -280});
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  Mouse(SDL_MOUSEMOTION, {-900, -300});
  EXPECT_EQ(slider->value(), 0);
  Mouse(SDL_MOUSEBUTTONUP, {-900, -300});
  Mouse(SDL_MOUSEMOTION, {150, -300});
  EXPECT_EQ(slider->value(), 0);  // released: no more dragging
}

TEST_F(InputTest, HeldButtonDestroyedMidPressIsForgotten) {
  Mouse(SDL_MOUSEBUTTONDOWN, {200, 100});
  e.Destroy(button->gameObject());
  e.Frame(1.0 / 60);  // freed at the end of the frame
  Mouse(SDL_MOUSEMOTION, {200, 100});
  EXPECT_EQ(pointer.pressedButton(), nullptr);
  Mouse(SDL_MOUSEBUTTONUP, {200, 100});
  EXPECT_EQ(clicks, 0);
}

// A page of buttons, one greyed out, one still off the canvas, and a dialog that can cover them.
class FocusTest : public InputTest {
 protected:
  std::map<std::string, int> pressed;
  engine::GameObject* dialog = nullptr;
  void SetUp() override {
    InputTest::SetUp();
    auto* canvas = e.FindObject("Canvas");
    auto add = [&](engine::GameObject* parent, const std::string& name, engine::Vec2 at) {
      auto* o = e.CreateObject(name, parent);
      o->SetLocalPosition({at.x, at.y, 0});
      auto* b = o->AddComponent<engine::Button>();
      b->size = {160, 80};
      b->Bind("Page." + name, [this, name] { ++pressed[name]; });
      return b;
    };
    add(canvas, "Left", {-400, 300});
    add(canvas, "Right", {400, 300});
    add(canvas, "Below", {-380, -100});
    add(canvas, "Greyed", {0, -400})->interactable = false;
    add(canvas, "SlidOut", {-1500, 0});
    // The dialog: a dimmer over the whole canvas with one button of its own.
    auto* top = e.CreateObject("Dialog");
    top->AddComponent<engine::Canvas>()->sortOrder = 5;
    auto* dim = e.CreateObject("Dim", top);
    dim->AddComponent<engine::Image>()->size = {1920, 1080};
    add(dim, "Ok", {0, 0});
    top->SetActive(false);
    dialog = top;
  }
  std::string Focused() const {
    auto* b = input.focusedButton();
    return b ? b->gameObject()->name : "";
  }
};

TEST_F(FocusTest, TabWalksTheReachableButtonsInReadingOrderAndEnterPressesAsATap) {
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    Tap(SDLK_TAB);
    order.push_back(Focused());
  }
  // Rows from the top, left to right; the greyed and the slid-out buttons are skipped; Tab wraps.
  EXPECT_EQ(order, (std::vector<std::string>{"Left", "Right", "Play", "Below", "Left"}));
  SDL_Event back = KeyEvent(SDLK_TAB, true);
  back.key.keysym.mod = KMOD_LSHIFT;
  input.HandleEvent(back, box);
  EXPECT_EQ(Focused(), "Below");
  Tap(SDLK_RETURN);
  EXPECT_EQ(pressed["Below"], 1);
  EXPECT_TRUE(e.input().GetKeyDown(Key::Enter)) << "Enter still reaches the game";

  // A dialog covers the page: only its button is reachable, and the lost focus moves onto it.
  dialog->SetActive(true);
  input.UpdateControls(1.0 / 60);
  EXPECT_EQ(Focused(), "Ok");
  Tap(SDLK_TAB);
  EXPECT_EQ(Focused(), "Ok");
  Tap(SDLK_SPACE);
  EXPECT_EQ(pressed["Ok"], 1);
  EXPECT_FALSE(e.controls().handbrake);

  // The mouse takes over: no highlight until the next navigation key.
  Mouse(SDL_MOUSEBUTTONDOWN, {0, 0});
  EXPECT_EQ(Focused(), "");
  dialog->SetActive(false);
  input.UpdateControls(1.0 / 60);
  EXPECT_EQ(Focused(), "");
}

TEST_F(FocusTest, ArrowsMoveTheFocusOnPagesAndDriveInPlay) {
  Tap(SDLK_DOWN);  // the first arrow shows the focus on the first button
  EXPECT_EQ(Focused(), "Left");
  const std::pair<SDL_Keycode, const char*> steps[] = {
      {SDLK_RIGHT, "Right"}, {SDLK_DOWN, "Play"}, {SDLK_LEFT, "Below"}, {SDLK_UP, "Left"}, {SDLK_UP, "Left"}};
  for (auto [key, to] : steps) {
    Tap(key);
    EXPECT_EQ(Focused(), to) << SDL_GetKeyName(key);
  }

  e.LoadScene("GamePlay");
  e.Frame(1.0 / 60);
  EXPECT_EQ(Focused(), "") << "the focus went with its scene";
  auto* c = e.CreateObject("Canvas");
  c->AddComponent<engine::Canvas>();
  auto* o = e.CreateObject("Pause", c);
  o->AddComponent<engine::Button>()->Bind("GameManager.PausebtnClicked", [this] { ++clicks; });
  input.HandleEvent(KeyEvent(SDLK_UP, true), box);
  input.HandleEvent(KeyEvent(SDLK_SPACE, true), box);
  input.UpdateControls(1.0 / 60);
  EXPECT_EQ(e.controls().throttle, 1);
  EXPECT_TRUE(e.controls().handbrake);
  EXPECT_EQ(Focused(), "");
  Tap(SDLK_TAB);
  EXPECT_EQ(Focused(), "Pause");
  Tap(SDLK_RETURN);
  EXPECT_EQ(clicks, 1);
}

TEST(LetterboxTest, CanvasKeepsItsShapeInAnyWindow) {
  auto wide = frontend::Letterbox::Fit(2560, 1080);  // bars left and right
  EXPECT_EQ(wide.height, 1080);
  EXPECT_EQ(wide.width, 1920);
  EXPECT_EQ(wide.x, 320);
  EXPECT_EQ(wide.ToCanvas(320, 0), engine::Vec2(-960, 540));
  EXPECT_FALSE(wide.Inside(100, 500));
  auto tall = frontend::Letterbox::Fit(1280, 1024);  // bars above and below
  EXPECT_EQ(tall.width, 1280);
  EXPECT_EQ(tall.height, 720);
  EXPECT_EQ(tall.y, 152);
  EXPECT_EQ(tall.ToCanvas(640, 512), engine::Vec2(0, 0));
}

}  // namespace

namespace {
// In the orbit view the arrows turn the view (W, A, S and D still drive) and so does a drag that
// starts off the interface; outside the orbit view neither does.
TEST_F(InputTest, TheOrbitViewTurnsWithTheArrowsAndADragOnTheWorld) {
  e.LoadScene("GamePlay");
  e.Frame(1.0 / 60);
  auto& c = e.controls();
  c.orbitView = true;
  input.HandleEvent(KeyEvent(SDLK_RIGHT, true), box);
  input.HandleEvent(KeyEvent(SDLK_w, true), box);
  input.UpdateControls(0.5);
  EXPECT_GT(c.lookYaw, 10);
  EXPECT_EQ(c.steer, 0) << "the arrow turned the view, not the wheels";
  EXPECT_EQ(c.throttle, 1);
  input.HandleEvent(KeyEvent(SDLK_RIGHT, false), box);
  input.HandleEvent(KeyEvent(SDLK_w, false), box);
  c.lookYaw = 0;
  input.UpdateControls(0.1);
  EXPECT_EQ(c.lookYaw, 0);

  auto drag = [&](engine::Vec2 from, float dx, float dy) {
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.state = SDL_BUTTON_LMASK;
    ev.motion.x = int(from.x + 960 + dx);
    ev.motion.y = int(540 - from.y + dy);
    ev.motion.xrel = int(dx);
    ev.motion.yrel = int(dy);
    input.HandleEvent(ev, box);
    Mouse(SDL_MOUSEBUTTONUP, from);
  };
  drag({-400, 0}, 100, -50);
  EXPECT_GT(c.lookYaw, 10);
  EXPECT_GT(c.lookPitch, 5) << "dragged up: looking up";
  c.lookYaw = c.lookPitch = 0;
  c.orbitView = false;
  drag({-400, 0}, 100, 0);
  input.HandleEvent(KeyEvent(SDLK_LEFT, true), box);
  input.UpdateControls(0.5);
  EXPECT_EQ(c.lookYaw, 0);
  EXPECT_LT(c.steer, 0) << "out of the orbit view the arrows steer";
}
}  // namespace
