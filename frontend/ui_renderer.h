#pragma once
// Draws every active canvas of the open scenes, lowest sortOrder first, each tree in order (later
// siblings over earlier ones): panels and images with fill, procedural sprites and camera images,
// texts, sliders, scroll bars and buttons with their pressed and disabled looks.
#include <map>
#include <utility>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/math.h"
#include "frontend/gl_program.h"
#include "frontend/letterbox.h"
#include "frontend/text_cache.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
class Slider;
class Scrollbar;
class Button;
class Canvas;
}  // namespace engine

namespace frontend {

class SceneRenderer;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init();
  // pressed: the button object held down (drawn pressed); scene: source of "rt:" camera images.
  void Render(engine::Engine& engine, const Letterbox& box, int windowWidth, int windowHeight,
              engine::GameObject* pressed, SceneRenderer* scene);
  // The gamepad's pointer over the interface.
  void RenderCursor(engine::Vec2 at, const Letterbox& box, int windowWidth, int windowHeight);
  // The keyboard or gamepad focus: a bright frame around a button's rectangle (canvas units).
  void RenderFocus(engine::Vec2 centre, engine::Vec2 size, const Letterbox& box, int windowWidth, int windowHeight);
  int quads() const { return quads_; }
  // Draw calls since the last Render began (with the focus frame and the cursor after it).
  int draws() const { return draws_; }

 private:
  struct Quad {
    engine::Vec2 centre, half;  // canvas units
    float angle = 0;            // radians, counter-clockwise
    engine::Vec4 color{1};
    GLuint texture = 0;
    float radius = 0;  // rounded corners, canvas units
    int fillMethod = 0;
    float fillAmount = 1;
    bool flipX = false, flipY = false;
    engine::Vec4 region{0, 0, 1, 1};  // the part of the texture shown: offset and size in texture units
  };
  // One corner of a queued quad, with the quad's own values.
  struct Vertex {
    float corner[2], centre[2], half[2], angle, color[4], shape[3], flip[2], region[4];
  };
  // Queued quads drawn in one call: one shader build, one texture.
  struct Run {
    int program;
    GLuint texture;
    int first, quads;
  };
  // Draws the queued quads in order, one call per run.
  void Flush();
  struct Tint {
    engine::Vec4 mul{1};
    engine::Vec2 pivot{0};
    float scale = 1;
  };
  void DrawTree(engine::GameObject* o, Tint tint, float angle);
  void DrawImage(const engine::Image& img, const Tint& tint, float angle);
  void DrawText(const engine::Text& t, const Tint& tint, float angle);
  void DrawSlider(const engine::Slider& s, const Tint& tint);
  void DrawScrollbar(const engine::Scrollbar& s, const Tint& tint);
  void DrawPlainButton(const engine::Button& b, const Tint& tint);
  void Draw(Quad q, const Tint& tint);
  template <class DrawQuads>
  void OverlayPass(const Letterbox& box, int windowWidth, int windowHeight, DrawQuads&& drawQuads);
  GLuint Sprite(const std::string& name);
  // A picture made while the game runs (engine::Pictures); uploaded again when it is replaced.
  GLuint RuntimeSprite(const engine::Image& img);

  // The interface shader's builds by feature: a texture, rounded corners, a fill (with rounding).
  static constexpr int kTex = 1, kRound = 2, kFill = 4;
  GlProgram programs_[8];
  GlProgram* current_ = nullptr;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t indexQuads_ = 0;  // quads the index buffer holds
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  TextCache text_;
  std::map<std::string, GLuint> sprites_;
  std::map<std::string, std::pair<uint64_t, GLuint>> runtime_;  // serial drawn, texture
  Letterbox box_;
  engine::Vec2 half_{480, 270};  // half the window in canvas units
  engine::GameObject* pressed_ = nullptr;
  SceneRenderer* scene_ = nullptr;
  int quads_ = 0, draws_ = 0;
  std::vector<engine::Canvas*> canvases_;
};

}  // namespace frontend
