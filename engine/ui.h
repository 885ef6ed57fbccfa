#pragma once
// Interface elements on a canvas of 1920 x 1080 reference units, origin at the centre, x right, y up.
// An element's place is its object's local position relative to its parent element; its size is
// `size` scaled by the objects' scales. Later siblings draw over earlier ones.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

inline constexpr float kCanvasWidth = 1920;
inline constexpr float kCanvasHeight = 1080;

// Marks the root of an interface tree; sortOrder orders several canvases (higher on top).
class Canvas : public Component {
 public:
  int sortOrder = 0;
};

// Keeps an interface object (and what is under it) at the window's edges when the window is wider or
// taller than 16:9. The canvas keeps its 1920 x 1080 units; a 21:9 window shows more of it to the sides
// and a 4:3 one more above and below (ui::VisibleHalfSize), and an anchored object moves out with the
// edges it names by that much: edges.x -1 left, 1 right; edges.y -1 bottom, 1 top; 0 stays centred.
class Anchor : public Component {
 public:
  Vec2 edges{0};
};

class UIElement : public Component {
 public:
  Vec2 size{100, 100};
  // Centre on the canvas and scale, through the parent chain up to the canvas (with the anchors').
  Vec2 CanvasPosition() const;
  Vec2 CanvasScale() const;
  // Half the drawn rectangle: the size times the scale, except that an element at least as large as
  // the canvas (a page's background or shade) covers the whole visible canvas.
  Vec2 CanvasHalfSize() const;
  // Whether a canvas point falls inside the element's drawn rectangle.
  bool Contains(Vec2 canvasPoint) const;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public UIElement {
 public:
  Color color;
  std::string sprite;  // name of a picture the renderer draws ("" = plain colour)
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1
  bool raycastTarget = true;
  // Rounded corners in canvas units; 0 leaves the renderer's choice (square for plain colour).
  float cornerRadius = 0;
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }
};

enum class TextAlign { Left, Center, Right };

class Text : public UIElement {
 public:
  std::string text;
  int fontSize = 40;
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
};

class Slider : public UIElement {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Within the current [minValue, maxValue], also when the range was narrowed after the last set.
  float value() const;
  // Kept within [minValue, maxValue] (NaN counts as the minimum); notifies onValueChanged when it changes.
  void SetValue(float v);
  float normalizedValue() const;
  std::function<void(float)> onValueChanged;

 private:
  float value_ = 0;
};

class Scrollbar : public UIElement {
 public:
  float barSize = 0.2f;
  float value() const { return value_; }
  // Kept within [0, 1] (NaN counts as 0); notifies onValueChanged when it changes.
  void SetValue(float v);
  std::function<void(float)> onValueChanged;

 private:
  float value_ = 0;
};

// A button is clicked by a pointer released over it while it is interactable, or by the scripted
// runner's `press Class.Handler [arg]`, which finds it by its handler name and argument.
class Button : public UIElement {
 public:
  bool interactable = true;
  std::string handler;   // "GameManager.PausebtnClicked"
  std::string argument;  // bound argument, "" for none
  std::function<void()> onClick;

  // Binds the handler; returns this for chaining in scene builders.
  Button* Bind(std::string handlerName, std::function<void()> fn, std::string arg = {}) {
    handler = std::move(handlerName);
    onClick = std::move(fn);
    argument = std::move(arg);
    return this;
  }
  // Pointer down, pointer up and click on this button's object, as a tap would; a hidden (inactive or
  // disabled) button takes no tap and logs a warning.
  void Press();
  // The click alone.
  void Click() {
    if (onClick) onClick();
  }
};

// The part of the driving record an on-screen control holds.
enum class HeldDrive { Throttle, Brake, Handbrake, Wheel };

// An on-screen driving control: a pedal held while one or more pointers (the mouse, fingers) are
// down on it, so one finger can steer while another keeps the throttle down; or the steering wheel,
// turned by dragging sideways from where it was grabbed (a drag of wheelReach canvas units is a full
// turn) and held by that pointer wherever it goes. A pointer sliding off a pedal lets go of it and one
// sliding onto a pedal takes hold. While held it drives its part of the shared driving record
// (engine::HeldControls); hidden, it lets go.
class DriveButton : public UIElement {
 public:
  HeldDrive control = HeldDrive::Throttle;
  float wheelReach = 160;
  bool held() const { return !pointers_.empty(); }
  void Hold(int pointer, Vec2 canvasPoint);
  void Drag(int pointer, Vec2 canvasPoint);
  void Release(int pointer);
  bool HeldBy(int pointer) const;
  void OnDisable() override;

 private:
  void Count(int delta);
  std::vector<int> pointers_;
  Vec2 grab_{0};
};

// A page that holds the pointer and the keyboard while it is shown (a pop-up, the pause page): the
// pointer reaches only the topmost such page (ui::HitTest), so the keyboard's focus moves only among
// its buttons, and on the desktop Escape runs its onBack, when it has one, before anything behind the
// page hears the key.
class ModalPage : public Component {
 public:
  std::function<void()> onBack;
};

namespace ui {
// Half the canvas a window shows: 960 x 540 at 16:9, wider or taller in other shapes. The desktop sets
// it from its window every frame; headless it stays 960 x 540.
Vec2 VisibleHalfSize(const Engine& engine);
void SetVisibleHalfSize(Engine& engine, Vec2 half);
// Topmost active element under the canvas point that takes pointer hits (images with raycastTarget,
// buttons, sliders, scroll bars, drive buttons), within the topmost modal page when one is shown;
// nullptr if none.
UIElement* HitTest(Engine& engine, Vec2 canvasPoint);
// Pointer events as a touch screen sends them; each finger has its own pointer number (the mouse is
// 0), and a button is clicked by the pointer that pressed it being released over it.
void PointerDown(Engine& engine, Vec2 canvasPoint, int pointer = 0);
void PointerMove(Engine& engine, Vec2 canvasPoint, int pointer = 0);
void PointerUp(Engine& engine, Vec2 canvasPoint, int pointer = 0);
// The topmost shown modal page (in drawing order), or nullptr.
ModalPage* TopModalPage(Engine& engine);
}  // namespace ui

}  // namespace engine
