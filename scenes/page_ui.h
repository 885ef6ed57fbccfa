#pragma once
// Building blocks of the front-end pages: canvas, panels, labels, buttons with the press effect, and
// the full-screen loading panel with its spinner.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/ui.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes::page {

inline const engine::Color kPanel{0.08f, 0.1f, 0.14f, 0.92f};
inline const engine::Color kAccent{0.98f, 0.67f, 0.1f, 1};
inline const engine::Color kGreen{0.2f, 0.7f, 0.3f, 1};
inline const engine::Color kRed{0.8f, 0.22f, 0.2f, 1};
inline const engine::Color kBlue{0.2f, 0.45f, 0.85f, 1};
inline const engine::Color kGrey{0.35f, 0.38f, 0.42f, 1};
inline const engine::Color kWhite{1, 1, 1, 1};

// A root object with a Canvas.
engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name = "Canvas", int sortOrder = 0);
// An image element at pos (canvas units, relative to the parent element).
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                         engine::Color color, const std::string& sprite = "");
// An empty grouping element (no hits).
engine::GameObject* MakeGroup(engine::GameObject* parent, const std::string& name, engine::Vec2 pos = {0, 0});
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::Vec2 pos, int fontSize, engine::Vec2 size = {600, 80},
                       engine::Color color = kWhite);
// A button with its own image, the press effect and a caption, bound to handler (and arg).
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color, const std::string& handler,
                           std::function<void()> fn, const std::string& arg = {});
// The full-screen loading panel: dark cover, spinner and caption; inactive until a page shows it.
engine::GameObject* MakeLoadingPanel(engine::GameObject* canvas, const std::string& name = "LoadingPage");
// A coin counter: icon and a number label, returned.
engine::Text* MakeCoinLabel(engine::GameObject* parent, engine::Vec2 pos);

}  // namespace scenes::page
