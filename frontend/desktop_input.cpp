#include "frontend/desktop_input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace frontend {
namespace {
using engine::Key;

// The engine key an action shows to game code that reads engine::Input.
Key KeyOf(Action a) {
  switch (a) {
    case Action::Throttle: return Key::Up;
    case Action::Brake: return Key::Down;
    case Action::SteerLeft: return Key::Left;
    case Action::SteerRight: return Key::Right;
    case Action::Handbrake: return Key::Space;
    case Action::Engine: return Key::E;
    case Action::Camera: return Key::C;
    case Action::Horn: return Key::H;
    case Action::Mirror: return Key::M;
    case Action::IndicatorLeft: return Key::Comma;
    case Action::IndicatorRight: return Key::Period;
    case Action::Gear: return Key::R;
    case Action::Pause: return Key::P;
    default: return Key::Count;
  }
}

float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  return float(SDL_GameControllerGetAxis(c, a)) / 32767.f;
}
// The orbit view: degrees per pixel of a mouse drag, per second of a full stick or a held arrow key.
constexpr float kDragDegrees = 0.3f;
constexpr float kLookDegreesPerSecond = 120;

float Deadzone(float v, float dz) {
  if (std::fabs(v) < dz) return 0;
  return std::clamp((std::fabs(v) - dz) / (1 - dz), 0.f, 1.f) * (v < 0 ? -1.f : 1.f);
}
}  // namespace

DesktopInput::DesktopInput(engine::Engine& engine, ControlBindings& bindings, PointerRouter& pointer)
    : engine_(engine), bindings_(bindings), pointer_(pointer), focus_(engine) {}

DesktopInput::~DesktopInput() {
  for (auto& [_, p] : pads_) SDL_GameControllerClose(p);
}

void DesktopInput::OpenControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {
      SDL_GameControllerClose(c);
      continue;
    }
    pads_[id] = c;
    engine::Log("Gamepad connected: " + engine::Escaped(SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
  }
}

bool DesktopInput::InPlay() const { return !playScene.empty() && engine_.activeSceneName() == playScene; }

bool DesktopInput::Driving() const {
  if (InPlay()) return true;
  const std::string& scene = engine_.activeSceneName();
  return std::find(drivingScenes.begin(), drivingScenes.end(), scene) != drivingScenes.end();
}

void DesktopInput::PointerUsed() {
  cursorShown_ = 0;
  focus_.Clear();
}

bool DesktopInput::LookKey(SDL_Keycode sym, bool down) {
  int i = sym == SDLK_UP ? 0 : sym == SDLK_DOWN ? 1 : sym == SDLK_LEFT ? 2 : sym == SDLK_RIGHT ? 3 : -1;
  if (i < 0) return false;
  if (!down) {
    lookKeys_[i] = false;
    return false;
  }
  if (!InPlay() || !engine_.controls().orbitView) return false;
  lookKeys_[i] = true;
  return true;
}

bool DesktopInput::FocusKey(const SDL_KeyboardEvent& k) {
  const bool driving = Driving();
  switch (k.keysym.sym) {
    case SDLK_TAB:
      focus_.Step((k.keysym.mod & KMOD_SHIFT) ? -1 : 1);
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (!k.repeat) focus_.Press();
      return false;  // Enter also reaches the game as a key
    case SDLK_SPACE:
      // Where a truck is driven Space is the handbrake; on the pages it presses, as Enter does.
      if (driving || !focus_.focused()) return false;
      if (!k.repeat) focus_.Press();
      return true;
    // On the pages the arrows move the focus; they still go on as their actions, which nothing
    // there reads.
    case SDLK_UP: if (!driving) focus_.Move({0, 1}); return false;
    case SDLK_DOWN: if (!driving) focus_.Move({0, -1}); return false;
    case SDLK_LEFT: if (!driving) focus_.Move({-1, 0}); return false;
    case SDLK_RIGHT: if (!driving) focus_.Move({1, 0}); return false;
    default: return false;
  }
}

void DesktopInput::EngineKeyDown(Key k) {
  if (k == Key::Count) return;
  engine_.input().PressKey(k);
}

void DesktopInput::EngineKeyUp(Key k) {
  if (k != Key::Count) engine_.input().ReleaseKey(k);
}

void DesktopInput::ActionDown(Action a) {
  if (held_[size_t(a)]) return;
  held_[size_t(a)] = true;
  // Engine (E) and camera (C) go as keys: the kit toggles the engine where its state is known, and a
  // recorded `key E` or `key C` replays the same way.
  EngineKeyDown(KeyOf(a));
}

void DesktopInput::ActionUp(Action a) {
  if (!held_[size_t(a)]) return;
  held_[size_t(a)] = false;
  EngineKeyUp(KeyOf(a));
}

void DesktopInput::HandleEvent(const SDL_Event& e, const Letterbox& box) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      std::string name = SDL_GetKeyName(e.key.keysym.sym);
      if (captureKey && !e.key.repeat && e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_F1 &&
          e.key.keysym.sym != SDLK_F11) {
        auto fn = std::move(captureKey);
        captureKey = nullptr;
        fn(name);
        return;
      }
      // Held navigation keys repeat, as in any list; nothing else does.
      if (FocusKey(e.key)) return;
      if (e.key.repeat) return;
      if (e.key.keysym.sym == SDLK_F11) {
        // The player's choice, kept for the next launch.
        engine_.app().SetFullScreen(!engine_.app().fullScreen());
        engine_.store().SetInt(engine::kWindowFullScreenKey, engine_.app().fullScreen() ? 1 : 0);
        EngineKeyDown(Key::F11);
        return;
      }
      if (e.key.keysym.sym == SDLK_F1) {
        if (onControlsPage) onControlsPage();
        return;
      }
      if (e.key.keysym.sym == SDLK_ESCAPE) {
        if (captureKey) {
          captureKey = nullptr;
          return;
        }
        // The topmost page closes first; the scene behind it does not hear the key.
        if (auto* page = engine::ui::TopModalPage(engine_); page && page->onBack) {
          page->onBack();
          return;
        }
        engine_.input().PressKey(Key::Escape);
        escapeKey_ = InPlay() ? Key::P : Key::Back;
        EngineKeyDown(escapeKey_);
        return;
      }
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) EngineKeyDown(Key::Enter);
      if (LookKey(e.key.keysym.sym, true)) return;
      Action a = bindings_.ActionFor(name);
      if (a != Action::Count) ActionDown(a);
      return;
    }
    case SDL_KEYUP: {
      std::string name = SDL_GetKeyName(e.key.keysym.sym);
      if (e.key.keysym.sym == SDLK_TAB) return;
      if (e.key.keysym.sym == SDLK_ESCAPE) {
        engine_.input().ReleaseKey(Key::Escape);
        EngineKeyUp(escapeKey_);
        escapeKey_ = Key::Count;
        return;
      }
      if (e.key.keysym.sym == SDLK_F11) EngineKeyUp(Key::F11);
      if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) EngineKeyUp(Key::Enter);
      LookKey(e.key.keysym.sym, false);  // and on to its action, which may have been held before
      Action a = bindings_.ActionFor(name);
      if (a != Action::Count) ActionUp(a);
      return;
    }
    // A touch screen's fingers come as finger events; SDL's mouse events made from them are left out.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      if (e.button.button == SDL_BUTTON_LEFT && pointer_.pointer() < 0) {
        engine::Vec2 p = box.ToCanvas(float(e.button.x), float(e.button.y));
        // A drag that starts on the world, not on the interface, turns the orbit view.
        lookDrag_ = !engine::ui::HitTest(engine_, p);
        pointer_.Down(p, 0);
      }
      PointerUsed();
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      if (pointer_.pointer() <= 0) pointer_.Move(box.ToCanvas(float(e.motion.x), float(e.motion.y)));
      if (lookDrag_ && (e.motion.state & SDL_BUTTON_LMASK) && engine_.controls().orbitView) {
        engine_.controls().lookYaw += float(e.motion.xrel) * kDragDegrees;
        engine_.controls().lookPitch -= float(e.motion.yrel) * kDragDegrees;
      }
      cursorShown_ = 0;
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      if (e.button.button == SDL_BUTTON_LEFT && pointer_.pointer() == 0) {
        pointer_.Up(box.ToCanvas(float(e.button.x), float(e.button.y)));
        lookDrag_ = false;
      }
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(e.tfinger, box);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      OpenControllers();
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        engine::Log("Gamepad disconnected");
        padSteer_ = padThrottle_ = padBrake_ = 0;
        padHandbrake_ = false;
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    default:
      return;
  }
}

void DesktopInput::Finger(const SDL_TouchFingerEvent& f, const Letterbox& box) {
  // Finger positions are shares of the window; the canvas is letterboxed inside it.
  engine::Vec2 p = box.ToCanvas(f.x * float(box.windowWidth), f.y * float(box.windowHeight));
  if (f.type == SDL_FINGERDOWN) {
    int id = 1;  // the lowest number no finger down has (0 is the mouse)
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
    fingers_[f.fingerId] = id;
    PointerUsed();
    // The first finger drags sliders and shows the pressed look; the others only press and hold.
    if (pointer_.pointer() < 0) pointer_.Down(p, id);
    else engine::ui::PointerDown(engine_, p, id);
    return;
  }
  auto it = fingers_.find(f.fingerId);
  if (it == fingers_.end()) return;
  int id = it->second;
  if (f.type == SDL_FINGERMOTION) {
    if (pointer_.pointer() == id) pointer_.Move(p);
    else engine::ui::PointerMove(engine_, p, id);
    return;
  }
  fingers_.erase(it);
  if (pointer_.pointer() == id) pointer_.Up(p);
  else engine::ui::PointerUp(engine_, p, id);
}

void DesktopInput::PadButton(int b, bool down) {
  auto act = [&](Action a) { down ? ActionDown(a) : ActionUp(a); };
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      // A presses the focused button when the d-pad picked one, else taps under the pointer.
      if (focus_.active()) {
        if (down) focus_.Press();
        break;
      }
      cursorShown_ = 5;
      down ? pointer_.Down(cursor_) : pointer_.Up(cursor_);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      // As Escape: the topmost page closes first.
      if (auto* page = engine::ui::TopModalPage(engine_); down && page && page->onBack) {
        page->onBack();
        break;
      }
      down ? EngineKeyDown(Key::Back) : EngineKeyUp(Key::Back);
      break;
    case SDL_CONTROLLER_BUTTON_X: act(Action::Engine); break;
    case SDL_CONTROLLER_BUTTON_Y: act(Action::Camera); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: act(Action::IndicatorLeft); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: act(Action::IndicatorRight); break;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: act(Action::Horn); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: act(Action::Mirror); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      if (Driving()) act(Action::Gear);
      else if (down) focus_.Move({0, -1});
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      if (Driving()) padHandbrake_ = down;
      else if (down) focus_.Move({0, 1});
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      if (down) Driving() ? focus_.Step(-1) : focus_.Move({-1, 0});
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      if (down) Driving() ? focus_.Step(1) : focus_.Move({1, 0});
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (InPlay()) act(Action::Pause);
      else down ? EngineKeyDown(Key::Back) : EngineKeyUp(Key::Back);
      break;
    default: break;
  }
}

void DesktopInput::UpdateControls(double dt) {
  float frame = float(std::clamp(dt, 0.0, 0.1));
  padSteer_ = padThrottle_ = padBrake_ = 0;
  padCursor_ = engine::Vec2(0);
  for (auto& [_, p] : pads_) {
    padSteer_ += Deadzone(Axis(p, SDL_CONTROLLER_AXIS_LEFTX), 0.15f);
    padThrottle_ = std::max(padThrottle_, Deadzone(Axis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.05f));
    padBrake_ = std::max(padBrake_, Deadzone(Axis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.05f));
    padCursor_ += engine::Vec2(Deadzone(Axis(p, SDL_CONTROLLER_AXIS_RIGHTX), 0.2f), -Deadzone(Axis(p, SDL_CONTROLLER_AXIS_RIGHTY), 0.2f));
  }
  engine::Controls& look = engine_.controls();
  if (look.orbitView) {
    // In the orbit view the right stick and the arrow keys turn the view instead.
    float keysX = float(lookKeys_[3]) - float(lookKeys_[2]), keysY = float(lookKeys_[0]) - float(lookKeys_[1]);
    look.lookYaw += (padCursor_.x + keysX) * kLookDegreesPerSecond * frame;
    look.lookPitch += (padCursor_.y + keysY) * kLookDegreesPerSecond * 0.6f * frame;
    padCursor_ = engine::Vec2(0);
  }
  if (glm::length(padCursor_) > 0) {
    focus_.Clear();
    engine::Vec2 half = engine::ui::VisibleHalfSize(engine_);
    cursor_ = glm::clamp(cursor_ + padCursor_ * 1400.f * frame, -half, half);
    pointer_.Move(cursor_);
    cursorShown_ = 5;
  }
  cursorShown_ = std::max(0.f, cursorShown_ - frame);
  focus_.Update(!Driving());

  // Keys steer smoothly, faster back to the middle than away from it, scaled by the sensitivity.
  float sens = bindings_.steeringSensitivity();
  float target = (held_[size_t(Action::SteerRight)] ? 1.f : 0.f) - (held_[size_t(Action::SteerLeft)] ? 1.f : 0.f);
  float rate = (target == 0 || target * keySteer_ < 0 ? 6.f : 2.5f) * sens;
  float step = rate * frame;
  keySteer_ += std::clamp(target - keySteer_, -step, step);

  engine::Controls& c = engine_.controls();
  c.throttle = std::max(held_[size_t(Action::Throttle)] ? 1.f : 0.f, padThrottle_);
  c.brake = std::max(held_[size_t(Action::Brake)] ? 1.f : 0.f, padBrake_);
  float padSteer = std::clamp(padSteer_ * sens, -1.f, 1.f);
  c.steer = std::clamp(std::fabs(padSteer) > std::fabs(keySteer_) ? padSteer : keySteer_, -1.f, 1.f);
  c.handbrake = held_[size_t(Action::Handbrake)] || padHandbrake_;
}

}  // namespace frontend
