// Software rendering pays for every draw call on the main thread, and most of a level (road,
// scenery, buildings, zones) never moves: meshes that have kept their place and look for a while are
// merged, per material look and area, into one mesh in world space. A renderer that moves, changes
// its mesh or material, or goes away leaves its merged mesh, which is rebuilt without it.
#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "frontend/render/mesh_shader.h"
#include "frontend/scene_renderer.h"

namespace frontend {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// Still meshes are merged per area of this size, so the view can still skip areas it does not see.
// Meshes reaching further than half an area (the land's tiles, the water over them) would each be an
// area and a draw call of their own: they are merged in areas of kWideCells by kWideCells.
constexpr float kBatchCell = 96;
constexpr int kWideCells = 4;
// Frames a renderer must keep its place and look before it is merged, and how often it may leave a
// merged mesh again before it is drawn on its own for good (blinking lamps, doors).
constexpr int kStillFrames = 30;
constexpr int kMaxLeaves = 3;
constexpr int kBatchFloats = 16;  // position, normal, mesh coordinates, colour, emission
// Mesa's software renderer fills nothing of a view until it is flushed. Handing it the screen's view
// every few areas (near to far) lets its raster threads fill the near areas, most of the pixels,
// while this thread still sets up the far ones; each hand-over costs the driver a scene of its own,
// so not after every area (on 2 cores: every area 20% slower, every 8th 7-13% faster).
constexpr int kHandOverBatches = 8;

bool ColorLess(const engine::Color& a, const engine::Color& b) {
  return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
}

}  // namespace

bool SceneRenderer::Look::operator<(const Look& o) const {
  if (ColorLess(color, o.color)) return true;
  if (ColorLess(o.color, color)) return false;
  if (ColorLess(emission, o.emission)) return true;
  if (ColorLess(o.emission, emission)) return false;
  return std::tie(shader, texture) < std::tie(o.shader, o.texture);
}

bool SceneRenderer::BatchKey::operator<(const BatchKey& o) const {
  if (std::tie(cellX, cellZ, layer, wide) != std::tie(o.cellX, o.cellZ, o.layer, o.wide))
    return std::tie(cellX, cellZ, layer, wide) < std::tie(o.cellX, o.cellZ, o.layer, o.wide);
  return look < o.look;
}

bool SceneRenderer::TrackStill(DrawItem& it, Track*& track) {
  const engine::Material& mat = *it.renderer->material;
  // Transparent meshes are drawn after the rest, one by one; very large ones gain nothing.
  if (mat.color.a < 0.999f || mat.shader == "sky" || it.mesh->vertices.size() > 8192) return false;
  if (!track) track = &tracks_[it.renderer];
  Track& t = *track;
  it.track = &t;
  bool sameLook = t.look.color == mat.color && t.look.emission == mat.emission && t.look.shader == mat.shader &&
                  t.look.texture == mat.mainTexture;
  bool same = t.seen == frame_ - 1 && t.mesh == it.mesh && t.version == it.mesh->version && sameLook &&
              t.model == it.model && t.coarse == it.renderer->coarseMesh.get();
  t.seen = frame_;
  if (same) {
    ++t.stillFrames;
  } else {
    if (t.batch >= 0) {
      batches_[size_t(t.batch)].dirty = true;
      t.batch = -1;
      ++t.leaves;
    }
    t.stillFrames = 0;
    t.mesh = it.mesh;
    t.version = it.mesh->version;
    t.coarse = it.renderer->coarseMesh.get();
    t.model = it.model;
    if (!sameLook) t.look = Look{mat.color, mat.emission, mat.shader, mat.mainTexture};
  }
  if (t.batch >= 0 || t.stillFrames < kStillFrames || t.leaves >= kMaxLeaves) return t.batch >= 0;
  Vec3 at(it.model[3]);
  // Colours travel in the vertices, so only the shading and the texture split an area's mesh.
  Look shading{{1, 1, 1, 1}, {0, 0, 0, 1}, t.look.shader, t.look.texture};
  int layer = sharedLayers_ >> (it.layer & 31) & 1u ? -1 : it.layer & 31;
  // Small meshes go at the end of their area's mesh, so the far haze can leave them off as it would
  // one by one.
  float reach2 = 0;
  for (const Vec3& v : it.mesh->vertices) {
    Vec3 d = Vec3(it.model * Vec4(v, 1)) - at;
    reach2 = std::max(reach2, glm::dot(d, d));
  }
  t.small = reach2 <= kSmallRadius * kSmallRadius;
  const bool wide = reach2 > kBatchCell * kBatchCell / 4;
  const float cell = wide ? kBatchCell * kWideCells : kBatchCell;
  BatchKey key{int(std::floor(at.x / cell)), int(std::floor(at.z / cell)), std::move(shading), layer, wide};
  auto [pos, inserted] = batchIndex_.try_emplace(key, -1);
  if (inserted) {
    if (!freeBatches_.empty()) {
      pos->second = freeBatches_.back();
      freeBatches_.pop_back();
    } else {
      pos->second = int(batches_.size());
      batches_.emplace_back();
    }
    Batch& fresh = batches_[size_t(pos->second)];
    fresh = Batch{};
    fresh.key = key;
    fresh.used = true;
  }
  Batch& b = batches_[size_t(pos->second)];
  b.members.push_back({it.renderer, &t});
  b.dirty = true;
  t.batch = pos->second;
  return true;
}

void SceneRenderer::UpdateBatches() {
  for (size_t i = 0; i < batches_.size(); ++i) {
    Batch& b = batches_[i];
    if (!b.used) continue;
    if (!b.dirty)
      for (auto& [r, t] : b.members)
        if (t->seen != frame_ || t->batch != int(i)) {
          b.dirty = true;  // gone inactive or destroyed since the last frame
          break;
        }
    if (b.dirty) BuildBatch(int(i));
  }
}

void SceneRenderer::BuildBatch(int index) {
  Batch& b = batches_[size_t(index)];
  b.dirty = false;
  std::erase_if(b.members, [&](auto& m) {
    Track* t = m.second;
    if (t->batch != index) return true;
    if (t->seen == frame_) return false;
    t->batch = -1;
    ++t->leaves;
    return true;
  });
  if (b.members.empty()) {
    FreeBatch(b);
    batchIndex_.erase(b.key);
    b = Batch{};
    freeBatches_.push_back(index);
    return;
  }
  batchVerts_.clear();
  batchIdx_.clear();
  Vec3 lo(1e30f), hi(-1e30f), smallLo(1e30f), smallHi(-1e30f);
  // A member's mesh in world space, its colours in the vertices, each triangle wound to its normals
  // (the meshes are built in either winding) so the merged mesh can skip back faces.
  auto emit = [&](const engine::Mesh& mesh, const Track& t) {
    const auto& v = mesh.vertices;
    const auto& n = mesh.normals;
    glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(t.model));
    uint32_t base = uint32_t(batchVerts_.size() / kBatchFloats);
    const engine::Color& col = t.look.color;
    const engine::Color& em = t.look.emission;
    const auto& tint = mesh.colors;
    for (size_t i = 0; i < v.size(); ++i) {
      Vec3 w(t.model * Vec4(v[i], 1));
      Vec3 nn = normalMat * (i < n.size() ? n[i] : Vec3(0, 1, 0));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
      if (t.small) {
        smallLo = glm::min(smallLo, w);
        smallHi = glm::max(smallHi, w);
      }
      engine::Color c = col;
      if (i < tint.size()) c = {col.r * tint[i].r, col.g * tint[i].g, col.b * tint[i].b, col.a * tint[i].a};
      batchVerts_.insert(batchVerts_.end(), {w.x, w.y, w.z, nn.x, nn.y, nn.z, v[i].x, v[i].y, v[i].z, c.r, c.g, c.b,
                                             c.a, em.r, em.g, em.b});
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      uint32_t a = mesh.indices[i], c = mesh.indices[i + 1], d = mesh.indices[i + 2];
      if (!(a < v.size() && c < v.size() && d < v.size())) continue;
      auto at = [&](uint32_t k, int field) {
        const float* f = &batchVerts_[size_t(base + k) * kBatchFloats + size_t(field)];
        return Vec3(f[0], f[1], f[2]);
      };
      Vec3 face = glm::cross(at(c, 0) - at(a, 0), at(d, 0) - at(a, 0));
      if (glm::dot(face, at(a, 3) + at(c, 3) + at(d, 3)) < 0) std::swap(c, d);
      batchIdx_.insert(batchIdx_.end(), {base + a, base + c, base + d});
    }
  };
  // The land and large buildings first, then the small things standing on them: those are left off
  // in the far haze, and what lies flat on another surface wins the tie in depth when drawn after it.
  // Each member's indices are kept, for the far set of a member with no coarse mesh.
  std::vector<std::pair<size_t, size_t>> ranges(b.members.size());
  b.largeCoarse = b.smallCoarse = false;
  b.coarseDistance = b.largeCoarseDistance = 0;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) b.largeCount = GLsizei(batchIdx_.size());
    for (size_t k = 0; k < b.members.size(); ++k) {
      auto& [renderer, t] = b.members[k];
      if (t->small != (pass == 1)) continue;
      size_t first = batchIdx_.size();
      emit(*renderer->mesh, *t);  // seen this frame, so still alive
      ranges[k] = {first, batchIdx_.size()};
      if (!renderer->coarseMesh || renderer->coarseMesh->indices.empty()) continue;
      (t->small ? b.smallCoarse : b.largeCoarse) = true;
      float& reach = t->small ? b.coarseDistance : b.largeCoarseDistance;
      reach = std::max(reach, renderer->coarseDistance);
    }
  }
  b.farStart = b.farSmallStart = GLsizei(batchIdx_.size());
  if (b.largeCoarse || b.smallCoarse)
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) b.farSmallStart = GLsizei(batchIdx_.size());
      for (size_t k = 0; k < b.members.size(); ++k) {
        auto& [renderer, t] = b.members[k];
        if (t->small != (pass == 1)) continue;
        if (renderer->coarseMesh && !renderer->coarseMesh->indices.empty()) {
          emit(*renderer->coarseMesh, *t);
        } else {
          auto [first, last] = ranges[k];
          for (size_t i = first; i < last; ++i) batchIdx_.push_back(batchIdx_[i]);
        }
      }
    }
  b.centre = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
  b.smallCentre = (smallLo + smallHi) * 0.5f;
  b.smallRadius = glm::length(smallHi - smallLo) * 0.5f;
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
  }
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batchVerts_.size() * sizeof(float)), batchVerts_.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batchIdx_.size() * sizeof(uint32_t)), batchIdx_.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kBatchFloats * sizeof(float);
  const GLint sizes[5] = {3, 3, 3, 4, 3};
  size_t offset = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += size_t(sizes[a]);
  }
  glBindVertexArray(0);
  b.count = GLsizei(batchIdx_.size());
  ++stats_.batchRebuilds;
}

void SceneRenderer::FreeBatch(Batch& b) {
  if (!b.vao) return;
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ibo);
  b.vao = b.vbo = b.ibo = 0;
}

void SceneRenderer::DrawBatches(uint32_t layers) {
  const Mat4 identity(1);
  for (int mapping = 0; mapping < 3; ++mapping) {
    MeshProgram& p = UseMeshProgram(mapping);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix4fv(p.normalMat, 1, GL_FALSE, &identity[0][0]);
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform3f(p.emission, 0, 0, 0);
  }
  MeshProgram* program = nullptr;
  int sinceHandOver = 0;
  batchOrder_.clear();
  for (auto& b : batches_) {
    if (!b.used || !b.count) continue;
    if (b.key.layer >= 0 && !(layers >> b.key.layer & 1u)) continue;
    if (!VisibleSphere(b.centre, b.radius)) {
      ++stats_.culled;
      continue;
    }
    ChooseRanges(b);
    if (!b.drawRanges[0][1] && !b.drawRanges[1][1]) {
      ++stats_.culled;
      continue;
    }
    batchOrder_.push_back({glm::length(b.centre - eye_) - b.radius, &b});
  }
  std::sort(batchOrder_.begin(), batchOrder_.end(), [](auto& x, auto& y) { return x.first < y.first; });
  // The still world is wound to its normals (see BuildBatch); the view's flip of z turns the
  // outside's counter-clockwise turn clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (auto& [distance, bp] : batchOrder_) {
    Batch& b = *bp;
    const Look& look = b.key.look;
    GLuint tex = look.texture.empty() ? 0 : TextureFor(look.texture);
    const int mapping = tex ? TextureMapping(look.texture) : 0;
    if (program != &meshPrograms_[mapping]) program = &UseMeshProgram(mapping);
    glUniform1i(program->mode, ShadingMode(look.shader));
    if (tex) glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(b.vao);
    // The large members' range and the small members': one call, two ranges where they do not join.
    GLsizei counts[2], n = 0;
    const void* offsets[2];
    for (auto [first, count] : b.drawRanges) {
      if (!count) continue;
      if (n && size_t(first) == reinterpret_cast<size_t>(offsets[n - 1]) / sizeof(uint32_t) + size_t(counts[n - 1])) {
        counts[n - 1] += count;
        continue;
      }
      offsets[n] = reinterpret_cast<const void*>(size_t(first) * sizeof(uint32_t));
      counts[n++] = count;
    }
    if (n == 1) glDrawElements(GL_TRIANGLES, counts[0], GL_UNSIGNED_INT, offsets[0]);
    else glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, n);
    for (GLsizei i = 0; i < n; ++i) stats_.triangles += counts[i] / 3;
    if (b.drawRanges[0][0] >= b.farStart || b.drawRanges[1][0] >= b.farStart) ++stats_.coarse;
    ++stats_.drawCalls;
    ++stats_.batches;
    if (handOver_ && ++sinceHandOver == kHandOverBatches) {
      glFlush();
      sinceHandOver = 0;
    }
  }
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::ChooseRanges(Batch& b) const {
  // Large members go coarse once the whole batch lies past their distance; small members once all
  // of them do, and go away in the far haze.
  const bool perspective = !orthographic_;
  const bool largeFar = perspective && b.largeCoarse && glm::length(b.centre - eye_) - b.radius > b.largeCoarseDistance;
  b.drawRanges[0][0] = largeFar ? b.farStart : 0;
  b.drawRanges[0][1] = largeFar ? b.farSmallStart - b.farStart : b.largeCount;
  const float smallGap = glm::length(b.smallCentre - eye_) - b.smallRadius;
  const bool hidden = perspective && smallGap > smallDistance_;
  const bool smallFar = perspective && b.smallCoarse && smallGap > b.coarseDistance;
  b.drawRanges[1][0] = smallFar ? b.farSmallStart : b.largeCount;
  b.drawRanges[1][1] = hidden ? 0 : smallFar ? b.count - b.farSmallStart : b.farStart - b.largeCount;
}

void SceneRenderer::ResetBatches() {
  for (auto& b : batches_) FreeBatch(b);
  batches_.clear();
  freeBatches_.clear();
  batchIndex_.clear();
  tracks_.clear();
  DropWalkTracks();
}

}  // namespace frontend
