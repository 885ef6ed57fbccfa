#pragma once
// Building blocks for the platform's full-screen overlays (ads, web pages, toasts): engine interface
// elements on a canvas above every scene's, kept across scene loads.
#include <functional>
#include <string>

#include "engine/math.h"

namespace engine {
class Engine;
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace platform::overlay {

inline constexpr int kOverlaySortOrder = 1000;

// A persistent root with a top canvas, named `name`.
engine::GameObject* MakeRoot(engine::Engine& engine, const std::string& name, int sortOrder = kOverlaySortOrder);
// A full-canvas dimming panel under parent.
engine::GameObject* MakeBackdrop(engine::GameObject* parent, float alpha);
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::Vec2 pos, int fontSize = 48);
// A button with a caption, bound to handler (its name is what scripts press).
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 pos, const std::string& handler, std::function<void()> fn);

}  // namespace platform::overlay
