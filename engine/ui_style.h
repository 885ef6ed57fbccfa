#pragma once
// The one look of the game's interface: palette, panel colours, corner radii, font sizes and the icon
// set. The HUD, the front-end pages, the pop-ups, the platform's overlays and the desktop's own pages
// all take their colours and sizes from here, so a page never looks as if it came from another game.
//
// Icons are sprite names: the desktop renderer paints each one in code (frontend/procedural_pictures),
// so a name here and a painter there are all an icon needs.
#include <algorithm>
#include <string_view>

#include "engine/math.h"

namespace engine::style {

// ---- Palette ------------------------------------------------------------------------------------
// Surfaces. Pop-ups and pages sit on opaque panels over a dimmed screen, so the page behind never
// shows through their text; only the HUD's plates over the road are see-through.
inline constexpr Color kPanel{0.09f, 0.11f, 0.16f, 1};        // page and pop-up boxes
inline constexpr Color kPanelRaised{0.15f, 0.18f, 0.25f, 1};  // rows and fields inside a panel
inline constexpr Color kPanelEdge{0.98f, 0.67f, 0.1f, 1};     // the thin accent line under a title
inline constexpr Color kShade{0.01f, 0.02f, 0.04f, 0.72f};    // dims the screen behind a pop-up
inline constexpr Color kCover{0.03f, 0.04f, 0.07f, 1};        // full-screen covers (loading, map switch)
inline constexpr Color kHudPlate{0.04f, 0.05f, 0.08f, 0.62f}; // read-outs over the road
inline constexpr Color kHudButton{0.1f, 0.12f, 0.17f, 0.82f}; // the play buttons behind their icons
inline constexpr Color kTrack{0.06f, 0.07f, 0.1f, 0.85f};     // empty part of bars and gauges

// Meaning.
inline constexpr Color kAccent{0.98f, 0.67f, 0.1f, 1};  // titles, coins, the brand's amber
inline constexpr Color kGood{0.18f, 0.66f, 0.3f, 1};    // go, yes, claim, resume
inline constexpr Color kBad{0.82f, 0.22f, 0.2f, 1};     // stop, no, give up, close
inline constexpr Color kAction{0.17f, 0.45f, 0.85f, 1}; // other primary actions
inline constexpr Color kNeutral{0.28f, 0.31f, 0.37f, 1};// secondary buttons
inline constexpr Color kWarn{0.95f, 0.75f, 0.1f, 1};    // fuel, rings, warnings
inline constexpr Color kOn{0.25f, 0.85f, 0.35f, 1};     // a switch that is on (cruise, indicators)

// Text.
inline constexpr Color kText{1, 1, 1, 1};
inline constexpr Color kTextDim{0.72f, 0.76f, 0.82f, 1};
inline constexpr Color kTextDark{0.06f, 0.07f, 0.1f, 1};  // on light or amber buttons
inline constexpr Color kClear{0, 0, 0, 0};

// ---- Corner radii (canvas units) ------------------------------------------------------------------
inline constexpr float kRadiusPanel = 28;
inline constexpr float kRadiusButton = 18;
inline constexpr float kRadiusHud = 14;
inline constexpr float kRadiusSmall = 8;

// ---- Font sizes (canvas units, on the 1080-high canvas) -----------------------------------------
inline constexpr int kFontBrand = 96;    // the game's name on the menu
inline constexpr int kFontTitle = 64;    // a page's title
inline constexpr int kFontHeading = 48;  // a pop-up's question, big numbers
inline constexpr int kFontButton = 40;   // largest caption on a button
inline constexpr int kFontBody = 36;
inline constexpr int kFontSmall = 28;    // footers, labels beside gauges
inline constexpr int kFontCaption = 22;  // captions under the play buttons' icons
inline constexpr int kFontMinimum = 14;  // no caption is fitted smaller than this

// ---- Icon set -----------------------------------------------------------------------------------
namespace icon {
inline constexpr const char* kPause = "icon_pause";
inline constexpr const char* kMirror = "icon_mirror";
inline constexpr const char* kHorn = "icon_horn";
inline constexpr const char* kWipers = "icon_wipers";
inline constexpr const char* kOrbit = "icon_orbit";
inline constexpr const char* kCamera = "icon_camera";
inline constexpr const char* kLights = "icon_lights";
inline constexpr const char* kHazard = "icon_hazard";
inline constexpr const char* kIndicatorLeft = "icon_indicator_left";
inline constexpr const char* kIndicatorRight = "icon_indicator_right";
inline constexpr const char* kCruise = "icon_cruise";
inline constexpr const char* kEngine = "icon_engine";
inline constexpr const char* kWheel = "icon_wheel";
inline constexpr const char* kThrottle = "icon_throttle";
inline constexpr const char* kBrake = "icon_brake_pedal";
inline constexpr const char* kHandbrake = "icon_handbrake";
inline constexpr const char* kGearUp = "icon_gear_up";
inline constexpr const char* kGearDown = "icon_gear_down";
inline constexpr const char* kSettings = "icon_settings";
inline constexpr const char* kRestart = "icon_restart";
inline constexpr const char* kStar = "star";
inline constexpr const char* kStarEmpty = "star_empty";
}  // namespace icon

// ---- Fitting captions -----------------------------------------------------------------------------
// DejaVu Sans, the interface's font, averages about this much of the font size per capital letter;
// the renderer measures the real width and shrinks further if a word would still not fit.
inline constexpr float kGlyphWidth = 0.68f;

// The largest font size, up to `largest`, at which every word of `caption` fits on one line of a box
// `width` wide with a margin, and which leaves the caption's lines within `height`. Words never break.
inline int FitFont(std::string_view caption, float width, float height, int largest = kFontButton) {
  size_t longest = 0, lines = 1, run = 0;
  for (char c : caption) {
    if (c == ' ' || c == '\n') {
      longest = std::max(longest, run);
      run = 0;
      if (c == '\n') ++lines;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // count UTF-8 characters, not bytes
      ++run;
    }
  }
  longest = std::max<size_t>({longest, run, 1});
  float byWidth = 0.86f * width / (kGlyphWidth * float(longest));
  float byHeight = 0.8f * height / (1.2f * float(lines));
  return std::max(kFontMinimum, int(std::min({float(largest), byWidth, byHeight})));
}

}  // namespace engine::style
