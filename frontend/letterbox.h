#pragma once
// Where the 16:9 interface canvas sits in a window of any shape, and the mapping between window
// pixels and canvas units (1920 x 1080, centre origin, y up), which goes on past the canvas to the
// window's edges.
#include "engine/math.h"

namespace frontend {

struct Letterbox {
  int x = 0, y = 0, width = 1, height = 1;  // canvas rectangle in window pixels, y down from the top
  float scale = 1;                          // window pixels per canvas unit
  int windowWidth = 1, windowHeight = 1;    // the window it was fitted to

  static Letterbox Fit(int windowWidth, int windowHeight);
  // Half the canvas the whole window shows, in canvas units: 960 x 540 at 16:9, wider or taller in a
  // window of another shape (the interface draws there too: see engine::Anchor).
  engine::Vec2 visibleHalfSize() const {
    return {float(windowWidth) / scale * 0.5f, float(windowHeight) / scale * 0.5f};
  }
  engine::Vec2 ToCanvas(float windowX, float windowY) const;
  bool Inside(float windowX, float windowY) const {
    return windowX >= float(x) && windowX < float(x + width) && windowY >= float(y) && windowY < float(y + height);
  }
};

}  // namespace frontend
