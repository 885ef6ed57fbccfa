/*
 * Builds overlay parts as engine objects: a root carrying the canvas, then backdrop, text and
 * button objects created as its children. Only the root is marked to survive scene loads. Callers
 * get raw pointers back and can adjust the component afterwards, as MakeButton does with its
 * label's size.
 */
#include "platform/overlay_ui.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_style.h"

namespace platform::overlay {

engine::GameObject* MakeRoot(engine::Engine& engine, const std::string& name, int sortOrder) {
  auto* root = engine.CreateObject(name);
  root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  root->DontDestroyOnLoad();
  return root;
}

engine::GameObject* MakeBackdrop(engine::GameObject* parent, float alpha) {
  auto* o = parent->engine().CreateObject("Backdrop", parent);
  auto* img = o->AddComponent<engine::Image>();
  img->size = {engine::kCanvasWidth, engine::kCanvasHeight};
  img->color = engine::style::kCover;
  // Has to follow the colour assignment, which would otherwise overwrite the caller's alpha.
  img->color.a = alpha;
  return o;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 pos,
                       int fontSize) {
  auto* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition({pos.x, pos.y, 0});
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  // The box height follows the font: size 40 gives 1600 by 64.
  t->size = {1600, float(fontSize) * 1.6f};
  return t;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Vec2 pos, const std::string& handler, std::function<void()> fn) {
  auto* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition({pos.x, pos.y, 0});
  auto* img = o->AddComponent<engine::Image>();
  img->size = {420, 110};
  img->color = engine::style::kAction;
  img->cornerRadius = engine::style::kRadiusButton;
  auto* b = o->AddComponent<engine::Button>();
  // The button takes the image's size, so the two areas match.
  b->size = img->size;
  b->Bind(handler, std::move(fn));
  // The label is a child of the button at offset zero. Its 400 by 64 box replaces MakeText's
  // 1600-wide one and stays within the 420 by 110 button.
  MakeText(o, "Label", caption, {0, 0}, engine::style::FitFont(caption, 400, 64))->size = {400, 64};
  return b;
}

}  // namespace platform::overlay
