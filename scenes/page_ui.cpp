/*
 * Composes the front-end's interface elements from a few primitives. MakeImage, MakeText and
 * MakeGroup each create a child object through the parent's engine and place it at z 0, and the
 * button, shade, loading panel and coin label are built on top of them. The parts of a composite
 * are parented to its own object, so they move and hide with it. Callers get back the component or
 * object to adjust further.
 */
#include "scenes/page_ui.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/menus/button_click_effect.h"
#include "game/menus/coins_label.h"
#include "game/menus/rotate_img.h"

namespace scenes::page {

using engine::Vec2;
using engine::Vec3;

engine::GameObject* MakeCanvas(engine::Engine& e, const std::string& name, int sortOrder) {
  auto* o = e.CreateObject(name);
  o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  return o;
}

engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                         engine::Color color, const std::string& sprite) {
  auto* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition(Vec3(pos, 0));
  auto* img = o->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  img->sprite = sprite;
  // Other sprites keep the component's own corner radius unless the caller sets one afterwards, as
  // MakeButton does.
  if (sprite == "panel") img->cornerRadius = engine::style::kRadiusPanel;
  return img;
}

engine::GameObject* MakeGroup(engine::GameObject* parent, const std::string& name, Vec2 pos) {
  auto* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition(Vec3(pos, 0));
  return o;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
                       int fontSize, Vec2 size, engine::Color color) {
  auto* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition(Vec3(pos, 0));
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->size = size;
  t->color = color;
  return t;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption, Vec2 pos,
                           Vec2 size, engine::Color color, const std::string& handler, std::function<void()> fn,
                           const std::string& arg) {
  auto* img = MakeImage(parent, name, pos, size, color, "button");
  auto* o = img->gameObject();
  auto* b = o->AddComponent<engine::Button>();
  // The button's size repeats the image's, so the pressable area matches the visible plate.
  b->size = size;
  b->Bind(handler, std::move(fn), arg);
  o->AddComponent<game::ButtonClickEffect>();
  img->cornerRadius = engine::style::kRadiusButton;
  if (!caption.empty()) {
    // The size handed to FitFont is 45% of the height, capped at 56: a height of 90 gives 40,
    // while 140 exceeds the cap and gives 56.
    int font = engine::style::FitFont(caption, size.x, size.y, std::min(56, int(size.y * 0.45f)));
    auto* t = MakeText(o, "Text", caption, {0, 0}, font, size);
    t->color = kWhite;
  }
  return b;
}

engine::Image* MakeShade(engine::GameObject* parent) {
  return MakeImage(parent, "Shade", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, kShade);
}

engine::GameObject* MakeLoadingPanel(engine::GameObject* canvas, const std::string& name) {
  auto* cover = MakeImage(canvas, name, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight},
                          engine::style::kCover, "loading_background");
  auto* o = cover->gameObject();
  auto* spinner = MakeImage(o, "Spinner", {0, 40}, {140, 140}, kAccent, "spinner");
  spinner->raycastTarget = false;
  spinner->gameObject()->AddComponent<game::rotateImg>();
  MakeText(o, "Caption", "Loading...", {0, -110}, engine::style::kFontHeading);
  // Spinner and caption hang under the cover, so activating the returned object alone shows the
  // whole panel.
  o->SetActive(false);
  return o;
}

engine::Text* MakeCoinLabel(engine::GameObject* parent, Vec2 pos) {
  auto* box = MakeImage(parent, "Coins", pos, {320, 90}, kPanel, "coin_box");
  MakeImage(box->gameObject(), "CoinIcon", {-110, 0}, {64, 64}, kAccent, "coin")->raycastTarget = false;
  // Measured from the box's centre, the icon spans -142 to -78 and this text -70 to 150, so they
  // stay apart inside the 320-wide box.
  auto* t = MakeText(box->gameObject(), "CoinsText", "0", {40, 0}, 44, {220, 80}, kAccent);
  t->gameObject()->AddComponent<game::CoinsLabel>();
  return t;
}

}  // namespace scenes::page
