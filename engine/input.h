#pragma once
// Keys and the one shared record of driving inputs that the keyboard, gamepad, autopilot, scripted
// runner and replay all write, and the vehicle kit reads.
#include <array>
#include <string>

namespace engine {

enum class Key {
  Back, Space, Escape, Enter, F11, Up, Down, Left, Right, W, A, S, D, E, C, H, M, R, P, Comma, Period,
  Count
};
// "Back", "Space", ... ; Key::Count when unknown.
Key KeyByName(const std::string& name);
const char* KeyName(Key k);

class InputState {
 public:
  // Marks the key as pressed this frame (and held until ReleaseKey).
  void PressKey(Key k) { down_[size_t(k)] = true; held_[size_t(k)] = true; }
  void ReleaseKey(Key k) { held_[size_t(k)] = false; }
  // Held from now on without a press this frame: a replay taking up a key held since its press.
  void HoldKey(Key k) { held_[size_t(k)] = true; }
  // A tap: down this frame, released at its end.
  void TapKey(Key k) { down_[size_t(k)] = true; tapped_[size_t(k)] = true; }
  bool GetKeyDown(Key k) const { return down_[size_t(k)]; }
  bool GetKey(Key k) const { return held_[size_t(k)] || down_[size_t(k)]; }
  void EndFrame() {
    down_.fill(false);
    tapped_.fill(false);
  }

 private:
  std::array<bool, size_t(Key::Count)> down_{}, held_{}, tapped_{};
};

struct Controls {
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  float steer = 0;     // -1 (left) .. 1 (right)
  bool handbrake = false;
  // Edges: set for one frame by whoever asks; the consumer clears them.
  bool startEngine = false;
  bool stopEngine = false;
  bool changeCamera = false;
  // The orbit view's turn this frame in degrees (mouse drag, right stick, arrow keys): yaw to the
  // right, pitch up. The chase camera's orbit view takes it and clears it.
  float lookYaw = 0, lookPitch = 0;
  // Set by the chase camera while its orbit view is on, so the arrow keys turn the view instead of
  // driving (W, A, S and D still drive).
  bool orbitView = false;
};

// What the on-screen driving controls (engine::DriveButton) hold: how many pointers (the mouse,
// fingers) are down on each pedal, and the steering wheel's turn while it is dragged. Step 1 of every
// frame folds it into the driving record, after the input hook: a held pedal gives full throttle or
// brake whatever else wrote, the dragged wheel sets the steering, and a control let go since the last
// frame returns to rest (the steering back to the middle at 6 a second).
struct HeldControls {
  int throttle = 0, brake = 0, handbrake = 0;
  bool wheelHeld = false;
  float wheel = 0;  // -1 (left) .. 1 (right) while held
  void Apply(Controls& c, double frameTime);
  bool any() const { return throttle + brake + handbrake > 0 || wheelHeld; }

 private:
  bool wasThrottle_ = false, wasBrake_ = false, wasHandbrake_ = false;
  float steer_ = 0;
};

struct Input {
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
};

}  // namespace engine
