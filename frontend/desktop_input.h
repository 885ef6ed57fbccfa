#pragma once
// Keyboard, mouse and gamepad into the engine: driving actions into engine::Controls (the one shared
// record of driving inputs), action keys into engine::InputState, pointer presses on the interface.
//
// Default keys: arrows / WASD throttle, brake, steer; Space handbrake; E engine start/stop; C camera;
// H horn; M mirrors; , and . indicators; R gear lever; P pause. Escape pauses in play and is the back
// key elsewhere; F11 full screen; F1 the controls page. Gamepad: triggers throttle and brake, left
// stick steers, X engine, Y camera, shoulders indicators, left stick press horn, right stick press
// mirrors, d-pad up handbrake, d-pad down gear, Start pause, B back; the right stick moves an
// interface cursor and A taps under it. In the orbit view (engine::Controls::orbitView) a mouse drag
// that starts off the interface, the right stick and the arrow keys turn the view instead.
//
// Without a pointer: Tab / Shift+Tab (and, outside the play scene and drivingScenes, the arrow keys)
// move a focus over the buttons a tap could reach, and Enter (or Space outside them) presses the
// focused one. On a gamepad the d-pad moves the focus (left and right only in play, where up and
// down drive) and A presses it; the pointer takes over again once the mouse or the right stick is
// used.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/input.h"
#include "engine/math.h"
#include "frontend/control_bindings.h"
#include "frontend/focus_navigator.h"
#include "frontend/letterbox.h"
#include "frontend/pointer_router.h"

namespace engine {
class Engine;
}

namespace frontend {

class DesktopInput {
 public:
  DesktopInput(engine::Engine& engine, ControlBindings& bindings, PointerRouter& pointer);
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  // Opens the game controllers already plugged in.
  void OpenControllers();
  void HandleEvent(const SDL_Event& e, const Letterbox& box);
  // Once per frame before the engine's frame: writes the driving record from what is held.
  void UpdateControls(double frameTime);

  // Toggle of the controls page (F1).
  std::function<void()> onControlsPage;
  // While set, the next key pressed is handed over (rebinding) instead of driving.
  std::function<void(const std::string&)> captureKey;

  // The scene in which Escape pauses (elsewhere it is the back key).
  std::string playScene = "GamePlay";
  // Other scenes where the arrows and Space drive, as in play, instead of working the focus.
  std::vector<std::string> drivingScenes;

  engine::Vec2 cursor() const { return cursor_; }
  bool cursorVisible() const { return cursorShown_ > 0; }
  int controllers() const { return int(pads_.size()); }
  // The button the keyboard or gamepad focus is on (drawn highlighted), or nullptr.
  engine::Button* focusedButton() const { return focus_.focused(); }
  FocusNavigator& focus() { return focus_; }

 private:
  void ActionDown(Action a);
  void ActionUp(Action a);
  void EngineKeyDown(engine::Key k);
  void EngineKeyUp(engine::Key k);
  void PadButton(int button, bool down);
  bool InPlay() const;
  bool Driving() const;  // in play or a driving scene
  // Tab, Enter, and outside play the arrows and Space: true when the key went to the focus alone.
  bool FocusKey(const SDL_KeyboardEvent& k);
  // An arrow key turning the orbit view (up, down, left, right); true when it went to the view alone.
  bool LookKey(SDL_Keycode sym, bool down);
  void PointerUsed();

  engine::Engine& engine_;
  ControlBindings& bindings_;
  PointerRouter& pointer_;
  FocusNavigator focus_;
  bool held_[size_t(Action::Count)] = {};
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  float padSteer_ = 0, padThrottle_ = 0, padBrake_ = 0;
  engine::Vec2 padCursor_{0};
  bool padHandbrake_ = false;
  // Fingers on a touch screen by SDL's finger id, each with the engine pointer number it drives.
  std::map<int64_t, int> fingers_;
  void Finger(const SDL_TouchFingerEvent& f, const Letterbox& box);
  float keySteer_ = 0;
  engine::Key escapeKey_ = engine::Key::Count;  // what Escape pressed, released with it
  engine::Vec2 cursor_{0};
  float cursorShown_ = 0;
  bool lookDrag_ = false;
  bool lookKeys_[4] = {};
};

}  // namespace frontend
