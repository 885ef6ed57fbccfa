#pragma once
// Building blocks of the front-end pages: canvas, panels, labels, buttons with the press effect, and
// the full-screen loading panel with its spinner.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/ui.h"
#include "engine/ui_style.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes::page {

// The pages' names for the colours of the one interface style (engine/ui_style.h).
inline constexpr engine::Color kPanel = engine::style::kPanel;
inline constexpr engine::Color kAccent = engine::style::kAccent;
inline constexpr engine::Color kGreen = engine::style::kGood;
inline constexpr engine::Color kRed = engine::style::kBad;
inline constexpr engine::Color kBlue = engine::style::kAction;
inline constexpr engine::Color kGrey = engine::style::kNeutral;
inline constexpr engine::Color kWhite = engine::style::kText;
inline constexpr engine::Color kShade = engine::style::kShade;

// A root object with a Canvas.
engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name = "Canvas", int sortOrder = 0);
// An image element at pos (canvas units, relative to the parent element); a "panel" gets the style's
// panel corners.
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, const std::string& sprite = "");
// An empty grouping element (no hits).
engine::GameObject* MakeGroup(engine::GameObject* parent, const std::string& name, engine::Vec2 pos = {0, 0});
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::Vec2 pos, int fontSize, engine::Vec2 size = {600, 80},
                       engine::Color color = kWhite);
// A button with its own image, the press effect and a caption fitted to its width (words never
// break), bound to handler (and arg).
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color, const std::string& handler,
                           std::function<void()> fn, const std::string& arg = {});
// A full-screen shade that dims the page behind a pop-up and takes the pointer, so nothing behind it
// is pressed.
engine::Image* MakeShade(engine::GameObject* parent);
// The full-screen loading panel: dark cover, spinner and caption; inactive until a page shows it.
engine::GameObject* MakeLoadingPanel(engine::GameObject* canvas, const std::string& name = "LoadingPage");
// A coin counter: icon and a number label, returned.
engine::Text* MakeCoinLabel(engine::GameObject* parent, engine::Vec2 pos);

}  // namespace scenes::page
