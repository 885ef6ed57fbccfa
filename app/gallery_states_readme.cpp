// The README's pictures: a few states of the other lists, shot in a 960 x 540 window so the files
// stay small enough to keep in the repository (docs/pictures/, made with
// `./dev gallery docs/pictures --only readme-`).
#include <algorithm>
#include <iterator>
#include <string>

#include "app/gallery.h"

namespace app::gallery {

std::vector<State> ReadmeStates() {
  static const char* const kShown[] = {"menu",
                                       "garage",
                                       "play-hud-before-coupling",
                                       "play-minimap",
                                       "play-driver-view",
                                       "zone-restaurant",
                                       "play-pre-fail",
                                       "level-complete-run",
                                       "theme-mountain",
                                       "traffic-models"};
  std::vector<State> all = FrontEndStates(), play = PlayStates(), art = ArtStates(), out;
  std::move(play.begin(), play.end(), std::back_inserter(all));
  std::move(art.begin(), art.end(), std::back_inserter(all));
  for (const char* name : kShown)
    for (auto& s : all)
      if (s.name == name)
        out.push_back({"readme-" + s.name, [reach = s.reach](Stage& stage) { reach(stage.Window(960, 540)); }});
  return out;
}

}  // namespace app::gallery
