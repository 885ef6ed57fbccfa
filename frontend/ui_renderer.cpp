#include "frontend/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "frontend/procedural_pictures.h"
#include "engine/pictures.h"
#include "frontend/scene_renderer.h"
#include "frontend/small_sort.h"

namespace frontend {
namespace {

using engine::Vec2;
using engine::Vec4;

const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every quad of a pass goes into one vertex buffer: its corner and its own centre, size, angle,
// colour, corner radius, fill, flips and texture region ride on each vertex (the same for all four),
// so a run of quads with one shader build and one texture is one draw call.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec2 aCentre;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in float aAngle;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec3 aShape;  // corner radius, fill method, fill amount
layout(location = 6) in vec2 aFlip;
layout(location = 7) in vec4 aRegion;  // the texture's part the quad shows: offset, size
uniform vec2 uCanvas;
out vec2 vUv;
flat out vec4 vColor;
flat out vec2 vHalf;
flat out float vRadius;
flat out int vFill;
flat out float vAmount;
flat out vec2 vFlip;
flat out vec4 vRegion;
void main() {
  vec2 corner = aCorner;
  vUv = corner * 0.5 + 0.5;
  vec2 p = corner * aHalf;
  float c = cos(aAngle), s = sin(aAngle);
  p = vec2(c * p.x - s * p.y, s * p.x + c * p.y) + aCentre;
  gl_Position = vec4(p / (uCanvas * 0.5), 0.0, 1.0);
  vColor = aColor;
  vHalf = aHalf;
  vRadius = aShape.x;
  vFill = int(aShape.y + 0.5);
  vAmount = aShape.z;
  vFlip = aFlip;
  vRegion = aRegion;
}
)";

// Fill: 1 horizontal from the left, 2 vertical from the bottom, 3 radial clockwise from the top.
// Mesa's software renderer runs every branch for every pixel, so each feature is a build of its own
// (FILL, ROUND corners, TEX) and a plain square panel pays for none of them.
const char* kUiFs = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vHalf;
flat in float vRadius;
flat in int vFill;
flat in float vAmount;
flat in vec2 vFlip;
flat in vec4 vRegion;
uniform sampler2D uTex;
uniform float uPx;
out vec4 frag;
void main() {
#ifdef FILL
  if (vFill == 1 && vUv.x > vAmount) discard;
  if (vFill == 2 && vUv.y > vAmount) discard;
  if (vFill == 3) {
    vec2 d = vUv - 0.5;
    float a = atan(d.x, d.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    if (a > vAmount) discard;
  }
#endif
  vec4 c = vColor;
#ifdef TEX
  vec2 uv = vec2(vUv.x, 1.0 - vUv.y);
  uv = mix(uv, 1.0 - uv, vFlip);
  c *= texture(uTex, vRegion.xy + uv * vRegion.zw);
#endif
#ifdef ROUND
  if (vRadius > 0.0) {  // a fill may have square corners
    vec2 p = (vUv - 0.5) * 2.0 * vHalf;
    vec2 q = abs(p) - vHalf + vec2(vRadius);
    float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
    c.a *= clamp(0.5 - sd / uPx, 0.0, 1.0);
  }
#endif
  if (c.a <= 0.0) discard;
  frag = c;
}
)";

Vec4 V(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// The element's own rotation about z, summed up the parent chain (loading spinners, tilted badges).
float Angle(const engine::GameObject* o) {
  float a = 0;
  for (; o && !o->GetComponent<engine::Canvas>(); o = o->parent()) a += glm::eulerAngles(o->localRotation()).z;
  return a;
}

}  // namespace

UiRenderer::UiRenderer() : text_(kFontPath) {}

UiRenderer::~UiRenderer() {
  for (auto& [_, t] : sprites_) glDeleteTextures(1, &t);
  for (auto& [_, t] : runtime_) glDeleteTextures(1, &t.second);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiRenderer::Init() {
  text_.Init();  // without a font the interface still draws, only without words
  for (int features : {0, kRound, kRound | kFill}) {
    for (int tex : {0, kTex}) {
      std::string head = "#version 330 core\n";
      if (features & kRound) head += "#define ROUND 1\n";
      if (features & kFill) head += "#define FILL 1\n";
      if (tex) head += "#define TEX 1\n";
      if (!programs_[features | tex].Build("interface", kUiVs, (head + kUiFs).c_str())) return false;
    }
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // kept by the vertex array
  struct Field {
    int size;
    size_t offset;
  } fields[] = {{2, offsetof(Vertex, corner)}, {2, offsetof(Vertex, centre)}, {2, offsetof(Vertex, half)},
                {1, offsetof(Vertex, angle)},  {4, offsetof(Vertex, color)},  {3, offsetof(Vertex, shape)},
                {2, offsetof(Vertex, flip)},   {4, offsetof(Vertex, region)}};
  for (GLuint i = 0; i < std::size(fields); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, fields[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(fields[i].offset));
  }
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  const size_t quads = vertices_.size() / 4;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  if (quads > indexQuads_) {
    // Two triangles a quad, split along the same diagonal as a strip of its four corners.
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(indexQuads_ * 6);
    for (uint32_t q = 0; q < indexQuads_; ++q)
      for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) idx.push_back(4 * q + k);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  }
  GLuint bound = ~0u;
  for (const Run& r : runs_) {
    GlProgram* p = &programs_[r.program];
    if (p != current_) {
      p->Use();
      current_ = p;
    }
    if ((r.program & kTex) && r.texture != bound) {
      glBindTexture(GL_TEXTURE_2D, r.texture);
      bound = r.texture;
    }
    glDrawElements(GL_TRIANGLES, GLsizei(r.quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(r.first) * 6 * sizeof(uint32_t)));
    ++draws_;
  }
  vertices_.clear();
  runs_.clear();
}

void UiRenderer::Render(engine::Engine& engine, const Letterbox& box, int ww, int wh, engine::GameObject* pressed,
                        SceneRenderer* scene) {
  box_ = box;
  pressed_ = pressed;
  scene_ = scene;
  quads_ = 0;
  draws_ = 0;
  // The scene renderer has walked the active objects this frame already; without it, look at all.
  canvases_.clear();
  if (scene) {
    for (auto* c : scene->canvases())
      if (c->enabled()) canvases_.push_back(c);
  } else {
    engine.ForEachObject([&](engine::GameObject* o) {
      if (auto* c = o->GetComponent<engine::Canvas>(); c && c->enabled() && o->activeInHierarchy())
        canvases_.push_back(c);
    });
  }
  auto& canvases = canvases_;
  StableSortInPlace(canvases.begin(), canvases.end(),
                    [](engine::Canvas* a, engine::Canvas* b) { return a->sortOrder < b->sortOrder; });
  // Interface space: the whole window, the canvas centred in it at the letterbox's scale; anchored
  // elements reach out past the canvas to the window's edges.
  half_ = box.visibleHalfSize();
  glViewport(0, 0, ww, wh);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (GlProgram& p : programs_) {
    if (!p.ok()) continue;
    p.Use();
    p.Set("uCanvas", 2.f * half_);
    p.Set("uTex", 0);
    p.Set("uPx", 1.0f / std::max(box.scale, 0.01f));
  }
  current_ = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (auto* c : canvases) DrawTree(c->gameObject(), Tint{}, 0);
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glViewport(0, 0, ww, wh);
  text_.EndFrame();
}

// Plain quads over the finished frame, in the canvas's letterbox.
template <class DrawQuads>
void UiRenderer::OverlayPass(const Letterbox& box, int ww, int wh, DrawQuads&& drawQuads) {
  half_ = box.visibleHalfSize();
  glViewport(0, 0, ww, wh);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (GlProgram& p : programs_) {
    if (!p.ok()) continue;
    p.Use();
    p.Set("uCanvas", 2.f * half_);
  }
  current_ = nullptr;
  glBindVertexArray(vao_);
  drawQuads();
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glViewport(0, 0, ww, wh);
}

void UiRenderer::RenderCursor(engine::Vec2 at, const Letterbox& box, int ww, int wh) {
  OverlayPass(box, ww, wh, [&] {
    Quad ring{at, Vec2(22), 0, Vec4(0, 0, 0, 0.6f), 0, 22};
    Draw(ring, Tint{});
    Quad dot{at, Vec2(16), 0, Vec4(1, 1, 1, 0.95f), 0, 16};
    Draw(dot, Tint{});
  });
}

void UiRenderer::RenderFocus(engine::Vec2 centre, engine::Vec2 size, const Letterbox& box, int ww, int wh) {
  OverlayPass(box, ww, wh, [&] {
    // A dark frame under a yellow one reads on light and dark buttons alike.
    auto frame = [&](Vec2 inner, float w, Vec4 color) {
      Vec2 outer = inner + Vec2(w);
      Draw(Quad{centre + Vec2(0, inner.y + w / 2), Vec2(outer.x, w / 2), 0, color}, Tint{});
      Draw(Quad{centre - Vec2(0, inner.y + w / 2), Vec2(outer.x, w / 2), 0, color}, Tint{});
      Draw(Quad{centre + Vec2(inner.x + w / 2, 0), Vec2(w / 2, inner.y), 0, color}, Tint{});
      Draw(Quad{centre - Vec2(inner.x + w / 2, 0), Vec2(w / 2, inner.y), 0, color}, Tint{});
    };
    Vec2 half = glm::abs(size) * 0.5f + Vec2(6);
    frame(half - Vec2(3), 13, Vec4(0, 0, 0, 0.75f));
    frame(half, 7, Vec4(1, 0.84f, 0.1f, 1));
  });
}

void UiRenderer::DrawTree(engine::GameObject* o, Tint tint, float angle) {
  if (!o->activeSelf() || o->destroyed()) return;
  auto* button = o->GetComponent<engine::Button>();
  if (button && button->enabled()) {
    if (!button->interactable) {
      tint.mul *= Vec4(0.55f, 0.55f, 0.55f, 0.75f);
    } else if (o == pressed_) {
      tint.mul *= Vec4(0.78f, 0.78f, 0.78f, 1);
      tint.pivot = button->CanvasPosition();
      tint.scale *= 0.95f;  // a held button sinks a little, as on the phone
    }
  }
  // A held pedal sinks as a held button does.
  if (auto* d = o->GetComponent<engine::DriveButton>(); d && d->held() && d->control != engine::HeldDrive::Wheel) {
    tint.mul *= Vec4(0.78f, 0.78f, 0.78f, 1);
    tint.pivot = d->CanvasPosition();
    tint.scale *= 0.95f;
  }
  bool hasImage = false;
  for (auto& comp : o->components()) {
    if (!comp->enabled()) continue;
    engine::Component* c = comp.get();
    if (auto* img = dynamic_cast<engine::Image*>(c)) {
      DrawImage(*img, tint, Angle(o));
      hasImage = true;
    } else if (auto* t = dynamic_cast<engine::Text*>(c)) {
      DrawText(*t, tint, Angle(o));
    } else if (auto* s = dynamic_cast<engine::Slider*>(c)) {
      DrawSlider(*s, tint);
    } else if (auto* sb = dynamic_cast<engine::Scrollbar*>(c)) {
      DrawScrollbar(*sb, tint);
    }
  }
  if (button && button->enabled() && !hasImage) DrawPlainButton(*button, tint);
  for (auto* k : o->children())
    if (!k->GetComponent<engine::Canvas>()) DrawTree(k, tint, angle);  // nested canvases draw by their own order
}

void UiRenderer::Draw(Quad q, const Tint& tint) {
  if (tint.scale != 1) {
    q.centre = tint.pivot + (q.centre - tint.pivot) * tint.scale;
    q.half *= tint.scale;
    q.radius *= tint.scale;
  }
  q.color *= tint.mul;
  if (q.color.a <= 0.003f || q.half.x <= 0 || q.half.y <= 0) return;
  // Skip what lies wholly off the window (slid-out pages wait at x = -1500).
  float reach = std::max(q.half.x, q.half.y) * 1.5f;
  if (q.centre.x + reach < -half_.x || q.centre.x - reach > half_.x || q.centre.y + reach < -half_.y ||
      q.centre.y - reach > half_.y)
    return;
  float radius = std::min({q.radius, q.half.x, q.half.y});
  int features = q.fillMethod != 0 ? kRound | kFill : radius > 0 ? kRound : 0;
  const int program = features | (q.texture ? kTex : 0);
  if (!programs_[program].ok()) return;
  // A new run where the shader build or the texture changes; later quads stay over earlier ones.
  if (runs_.empty() || runs_.back().program != program || runs_.back().texture != q.texture)
    runs_.push_back({program, q.texture, int(vertices_.size() / 4), 0});
  ++runs_.back().quads;
  Vertex v{};
  v.centre[0] = q.centre.x;
  v.centre[1] = q.centre.y;
  v.half[0] = q.half.x;
  v.half[1] = q.half.y;
  v.angle = q.angle;
  for (int i = 0; i < 4; ++i) v.color[i] = q.color[i];
  v.shape[0] = radius;
  v.shape[1] = float(q.fillMethod);
  v.shape[2] = q.fillAmount;
  v.flip[0] = q.flipX ? 1.f : 0.f;
  v.flip[1] = q.flipY ? 1.f : 0.f;
  for (int i = 0; i < 4; ++i) v.region[i] = q.region[i];
  for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    v.corner[0] = corner.x;
    v.corner[1] = corner.y;
    vertices_.push_back(v);
  }
  ++quads_;
}

GLuint UiRenderer::Sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  GLuint t = 0;
  PixelImage img = ProceduralPictures::Sprite(name);
  if (img.width > 0) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  sprites_[name] = t;
  return t;
}

GLuint UiRenderer::RuntimeSprite(const engine::Image& img) {
  if (!img.gameObject()) return 0;
  auto* pics = img.gameObject()->engine().service<engine::Pictures>();
  auto pic = pics ? pics->Find(img.sprite) : nullptr;
  if (!pic || pic->width <= 0 || pic->height <= 0 || !pic->rgba) return 0;
  auto& slot = runtime_[img.sprite];
  if (slot.first == pic->serial && slot.second) return slot.second;
  if (!slot.second) glGenTextures(1, &slot.second);
  slot.first = pic->serial;
  glBindTexture(GL_TEXTURE_2D, slot.second);
  // Pictures from the network come scaled to their place, so they are drawn near their own size and
  // need no mipmaps; making them cost a frame of 100 ms for the menu advertisement in Mesa's
  // software renderer.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic->rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return slot.second;
}

void UiRenderer::DrawImage(const engine::Image& img, const Tint& tint, float angle) {
  Quad q;
  q.centre = img.CanvasPosition();
  q.half = img.CanvasHalfSize();
  q.angle = angle;
  q.color = V(img.color);
  q.fillMethod = int(img.fillMethod);
  q.fillAmount = engine::Clamp01(img.fillAmount);
  const std::string& sp = img.sprite;
  if (sp.rfind("rt:", 0) == 0) {
    std::string target = sp.substr(3);
    if (scene_) {
      scene_->SetTargetAspect(target, q.half.y > 0 ? q.half.x / q.half.y : 1);
      scene_->SetTargetPixels(target, int(2 * q.half.x * box_.scale), int(2 * q.half.y * box_.scale));
      q.texture = scene_->TargetTexture(target);
    }
    q.flipY = true;  // framebuffer rows run bottom up
    q.flipX = target.find("mirror") != std::string::npos;  // a mirror shows the world reversed
    q.radius = 12;
    if (!q.texture) q.color = Vec4(0.1f, 0.1f, 0.12f, q.color.a);
  } else if (!sp.empty()) {
    q.texture = ProceduralPictures::KnowsSprite(sp) ? Sprite(sp) : RuntimeSprite(img);
    // Rounded, unless it covers the whole canvas (a page's background).
    bool fullCanvas = q.half.x >= engine::kCanvasWidth / 2 - 0.5f && q.half.y >= engine::kCanvasHeight / 2 - 0.5f;
    if (!q.texture && !fullCanvas) q.radius = std::min(24.f, std::min(q.half.x, q.half.y) * 0.25f);
  }
  if (img.cornerRadius > 0) q.radius = img.cornerRadius * std::min(std::fabs(img.CanvasScale().x), std::fabs(img.CanvasScale().y));
  Draw(q, tint);
}

void UiRenderer::DrawText(const engine::Text& t, const Tint& tint, float angle) {
  if (t.text.empty()) return;
  Vec2 centre = t.CanvasPosition();
  Vec2 scale = glm::abs(t.CanvasScale());
  Vec2 half = glm::abs(t.size) * scale * 0.5f;
  float s = box_.scale * std::max(scale.y, 0.01f) * tint.scale;
  int px = int(std::lround(float(t.fontSize) * s));
  if (px < 3) return;
  int wrap = int(std::lround(2 * half.x * box_.scale * tint.scale));
  int align = t.align == engine::TextAlign::Left ? 0 : t.align == engine::TextAlign::Right ? 2 : 1;
  // A text taller than its box is drawn smaller, down to half size, and no more than three box
  // heights of it can show: the rest is cut rather than laid out.
  int shown = half.y > 0 ? int(std::lround(3 * 2 * half.y * box_.scale * tint.scale)) : 0;
  TextTexture tex = text_.Get(t.text, px, wrap > 8 ? wrap : 0, align, shown);
  if (!tex.texture) return;
  // Texture pixels back to canvas units; a text taller than its box shrinks to fit it.
  float unit = 1.0f / (box_.scale * tint.scale);
  Vec2 th(float(tex.width) * unit * 0.5f, float(tex.height) * unit * 0.5f);
  if (half.y > 0 && th.y > half.y * 1.25f) th *= std::max(0.5f, half.y * 1.25f / th.y);
  Quad q;
  q.half = th;
  q.centre = centre;
  if (align == 0) q.centre.x = centre.x - half.x + th.x;
  if (align == 2) q.centre.x = centre.x + half.x - th.x;
  q.angle = angle;
  q.color = V(t.color);
  q.texture = tex.texture;
  q.region = Vec4(tex.region[0], tex.region[1], tex.region[2], tex.region[3]);
  Tint unscaled = tint;
  unscaled.scale = 1;  // the text was rendered at the pressed size already
  if (tint.scale != 1) q.centre = tint.pivot + (q.centre - tint.pivot) * tint.scale;
  Draw(q, unscaled);
}

void UiRenderer::DrawSlider(const engine::Slider& s, const Tint& tint) {
  Vec2 c = s.CanvasPosition(), half = glm::abs(s.size * s.CanvasScale()) * 0.5f;
  bool vertical = half.y > half.x;
  float t = engine::Clamp01(s.normalizedValue());
  float thick = (vertical ? half.x : half.y) * 0.4f;
  Quad track;
  track.centre = c;
  track.half = vertical ? Vec2(thick, half.y) : Vec2(half.x, thick);
  track.color = Vec4(0.1f, 0.1f, 0.12f, 0.8f);
  track.radius = thick;
  Draw(track, tint);
  Quad fill = track;
  fill.color = Vec4(0.25f, 0.75f, 0.3f, 1);
  fill.fillMethod = vertical ? 2 : 1;
  fill.fillAmount = t;
  Draw(fill, tint);
  Quad knob;
  float r = (vertical ? half.x : half.y) * 0.9f;
  knob.centre = vertical ? Vec2(c.x, c.y - half.y + 2 * half.y * t) : Vec2(c.x - half.x + 2 * half.x * t, c.y);
  knob.half = Vec2(r);
  knob.radius = r;
  knob.color = Vec4(0.95f, 0.95f, 0.95f, 1);
  Draw(knob, tint);
}

void UiRenderer::DrawScrollbar(const engine::Scrollbar& s, const Tint& tint) {
  Vec2 c = s.CanvasPosition(), half = glm::abs(s.size * s.CanvasScale()) * 0.5f;
  bool vertical = half.y > half.x;
  Quad track;
  track.centre = c;
  track.half = half;
  track.color = Vec4(0.1f, 0.1f, 0.12f, 0.5f);
  track.radius = std::min(half.x, half.y);
  Draw(track, tint);
  float bar = std::clamp(s.barSize, 0.05f, 1.f), v = engine::Clamp01(s.value());
  Quad handle = track;
  handle.color = Vec4(0.85f, 0.85f, 0.9f, 0.9f);
  if (vertical) {
    handle.half.y = half.y * bar;
    handle.centre.y = c.y - half.y + handle.half.y + (2 * half.y - 2 * handle.half.y) * v;
  } else {
    handle.half.x = half.x * bar;
    handle.centre.x = c.x - half.x + handle.half.x + (2 * half.x - 2 * handle.half.x) * v;
  }
  Draw(handle, tint);
}

void UiRenderer::DrawPlainButton(const engine::Button& b, const Tint& tint) {
  Quad q;
  q.centre = b.CanvasPosition();
  q.half = glm::abs(b.size * b.CanvasScale()) * 0.5f;
  q.angle = Angle(b.gameObject());
  q.color = Vec4(0.16f, 0.45f, 0.8f, 1);
  q.radius = std::min(q.half.x, q.half.y) * 0.3f;
  Draw(q, tint);
}

}  // namespace frontend
