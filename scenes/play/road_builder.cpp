/*
 * Turns a driven line into solid road pieces. StraightRuns merges neighbouring segments that share
 * a heading, and BuildRoad lays one box along each run. Surface height comes from the style alone,
 * so the road is flat whatever the points' y.
 */
#include "scenes/play/road_builder.h"

#include "scenes/play/play_parts.h"

namespace scenes::play {

std::vector<RoadRun> StraightRuns(const Route& line, float leadIn, float runOut) {
  std::vector<RoadRun> out;
  const auto& p = line.points;
  if (p.size() < 2) return out;
  if (leadIn > 0) out.push_back({p.front() - line.HeadingAt(0) * leadIn, p.front()});
  Vec3 start = p[0];
  Vec3 dir = glm::normalize(p[1] - p[0]);
  for (size_t i = 1; i < p.size(); ++i) {
    Vec3 d = p[i] - p[i - 1];
    float len = glm::length(d);
    if (len < 1e-3f) continue;
    d /= len;
    // A turn of more than about half a degree from the run's first heading starts a new run.
    if (glm::dot(d, dir) < 0.99995f) {
      // Headings are compared with the run's first, so slow bends add up: segments at 0, 0.3 and
      // 0.6 degrees split at the third.
      out.push_back({start, p[i - 1]});
      start = p[i - 1];
      dir = d;
    }
  }
  out.push_back({start, p.back()});
  if (runOut > 0) out.push_back({p.back(), p.back() + line.HeadingAt(line.length()) * runOut});
  return out;
}

GameObject* BuildRoad(GameObject* parent, const std::string& name, const std::vector<RoadRun>& runs,
                      const RoadStyle& style) {
  auto& m = Materials();
  auto* road = Obj(name, parent);
  // Counts only the pieces built, so skipped runs leave no gap in the names.
  int i = 0;
  for (auto& run : runs) {
    Vec3 d = run.b - run.a;
    float len = glm::length(d);
    if (len < 0.05f) continue;
    d /= len;
    Vec3 mid = (run.a + run.b) * 0.5f;
    float yaw = YawOf(d);
    // Pieces overlap a little so corners have no gaps.
    SolidBox(style.pieceName + std::to_string(++i), road, Vec3(mid.x, style.top - 0.1f, mid.z),
             Vec3(2 * style.halfWidth, 0.2f, len + 1.2f), m.road, kLayerRoad, Vec3(0, yaw, 0));
    // The strips are centred 0.4 m inside the edge and 5 mm up, clear of the road's own face: a
    // half-width of 5 puts them at 4.6.
    if (style.edgeLines && len > 8) {
      Vec3 paint(mid.x, style.top + 0.005f, mid.z);
      float edge = style.halfWidth - 0.4f;
      BoxModel("EdgeL" + std::to_string(i), road, paint - RightOf(d) * edge, Vec3(0.2f, 0.01f, len), m.roadLine,
               Vec3(0, yaw, 0));
      BoxModel("EdgeR" + std::to_string(i), road, paint + RightOf(d) * edge, Vec3(0.2f, 0.01f, len), m.roadLine,
               Vec3(0, yaw, 0));
    }
  }
  return road;
}

}  // namespace scenes::play
