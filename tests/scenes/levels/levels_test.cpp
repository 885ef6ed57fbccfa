// The driven line's lookups: found from a hint, a walk along the line gives exactly what a fresh
// search gives, whichever way the walk goes.
#include <gtest/gtest.h>

#include <vector>

#include "scenes/levels/level_data.h"

TEST(Route, HintedLookupsGiveWhatAFreshSearchGives) {
  for (int level : {1, 8, 15}) {
    SCOPED_TRACE(level);
    const scenes::Route route = scenes::BuildRoute(scenes::Level(level).map1, scenes::MapOrigin(1));
    ASSERT_GT(route.points.size(), 10u);
    const float end = route.length();
    // Small steps ahead (the autopilot's look ahead), long jumps both ways, past both ends, and
    // exactly onto stored points.
    std::vector<float> walk;
    for (float s = -3; s < end + 3; s += 2.5f) walk.push_back(s);
    for (float s : {end * 0.8f, end * 0.1f, end * 0.5f, end, 0.0f, end * 0.3f, -1.0f, end + 9})
      walk.push_back(s);
    for (size_t i = 0; i < route.distance.size(); i += 7) walk.push_back(route.distance[i]);
    size_t pointHint = 0, headingHint = 0;
    for (float s : walk) {
      SCOPED_TRACE(s);
      const engine::Vec3 p = route.PointAt(s, pointHint), h = route.HeadingAt(s, headingHint);
      const engine::Vec3 wantP = route.PointAt(s), wantH = route.HeadingAt(s);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p[k], wantP[k]);
        EXPECT_EQ(h[k], wantH[k]);
      }
    }
  }
}
