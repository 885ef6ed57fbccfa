/*
 * Fits the canvas into a window at the largest uniform scale, centred, and maps window pixels back
 * through the same offset and scale.
 */
#include "frontend/letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/ui.h"

namespace frontend {

Letterbox Letterbox::Fit(int w, int h) {
  // A zero size would give a zero scale, by which ToCanvas divides.
  w = std::max(w, 1);
  h = std::max(h, 1);
  Letterbox b;
  b.windowWidth = w;
  b.windowHeight = h;
  // The tighter axis wins: 1920 x 1200 gives scale 1 and y 60, so ToCanvas puts the window's top
  // edge at 600.
  b.scale = std::min(float(w) / engine::kCanvasWidth, float(h) / engine::kCanvasHeight);
  b.width = std::max(1, int(std::lround(engine::kCanvasWidth * b.scale)));
  b.height = std::max(1, int(std::lround(engine::kCanvasHeight * b.scale)));
  b.x = (w - b.width) / 2;
  b.y = (h - b.height) / 2;
  return b;
}

engine::Vec2 Letterbox::ToCanvas(float wx, float wy) const {
  float cx = (wx - float(x)) / scale - engine::kCanvasWidth / 2;
  float cy = engine::kCanvasHeight / 2 - (wy - float(y)) / scale;
  return {cx, cy};
}

}  // namespace frontend
