// The gallery's pictures of the game's models and worlds: every garage truck on the showroom's
// turntable, seen from the front quarter.
#include <cctype>
#include <cstdio>
#include <string>

#include "app/gallery.h"
#include "engine/engine.h"
#include "game/garage/car_selection_handler.h"
#include "game/garage/turntable.h"
#include "scenes/play/play_parts.h"

namespace app::gallery {
namespace {

// The showroom on truck `index`, the turntable stopped with the truck's front quarter to the camera.
Stage& Showroom(Stage& s, int index) {
  s.Scene("0_Upgrade");
  for (int i = 0; i < index; ++i) s.Press("CarSelectionHandler.NextBtnClicked");
  return s.Wait(0.6).Do([](engine::Engine& e) {
    if (auto* table = e.FindObject("Turntable")) {
      table->GetComponent<game::Turntable>()->degreesPerSecond = 0;
      table->SetEulerAngles({0, 215, 0});
    }
  });
}

}  // namespace

std::vector<State> ArtStates() {
  std::vector<State> out;
  for (int i = 0; i < scenes::play::kTruckCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "truck-%02d-%s", i + 1, scenes::play::Truck(i).name);
    std::string lower(name);
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    out.push_back({lower, [i](Stage& s) { Showroom(s, i); }});
  }
  return out;
}

}  // namespace app::gallery
