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
// Inside an area, the view culls and grades its members in chunks of this size.
constexpr float kChunkCell = 32;
// Frames a renderer must keep its place and look before it is merged, and how often it may leave a
// merged mesh again before it is drawn on its own for good (blinking lamps, doors).
constexpr int kStillFrames = 30;
constexpr int kMaxLeaves = 3;
constexpr int kBatchFloats = 16;  // position, normal, mesh coordinates, colour, emission
// Mesa's software renderer fills nothing of a view until it is flushed. Handing it the screen's view
// every few areas (near to far) lets its raster threads fill the near areas, most of the pixels,
// while this thread still sets up the far ones; each hand-over costs the driver a scene of its own,
// so not after every area (on 2 cores: after every area the frame took 30% longer, every 8th 7-13%
// less).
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
  Vec3 lo(1e30f), hi(-1e30f), chunkLo(1e30f), chunkHi(-1e30f);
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
      chunkLo = glm::min(chunkLo, w);
      chunkHi = glm::max(chunkHi, w);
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
  // The members in chunks, the land and large buildings first, then the small things standing on
  // them: those are left off in the far haze, and what lies flat on another surface wins the tie in
  // depth when drawn after it. A wide area's members (the land's tiles) are a chunk each.
  struct Place {
    bool small;
    int x, z;
    size_t member;
    bool operator<(const Place& o) const { return std::tie(small, x, z, member) < std::tie(o.small, o.x, o.z, o.member); }
    bool Joins(const Place& o) const { return small == o.small && x == o.x && z == o.z; }
  };
  std::vector<Place> order;
  order.reserve(b.members.size());
  for (size_t k = 0; k < b.members.size(); ++k) {
    const Track& t = *b.members[k].second;
    if (b.key.wide) {
      order.push_back({t.small, int(k), 0, k});
    } else {
      Vec3 at(t.model[3]);
      order.push_back({t.small, int(std::floor(at.x / kChunkCell)), int(std::floor(at.z / kChunkCell)), k});
    }
  }
  std::sort(order.begin(), order.end());
  // Each member's indices are kept, for the coarse set of a chunk where that member has no coarse mesh.
  std::vector<std::pair<size_t, size_t>> ranges(b.members.size());
  b.chunks.clear();
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    Chunk c;
    c.small = order[i].small;
    c.first = GLsizei(batchIdx_.size());
    chunkLo = Vec3(1e30f);
    chunkHi = Vec3(-1e30f);
    bool coarse = false;
    for (; j < order.size() && order[j].Joins(order[i]); ++j) {
      auto& [renderer, t] = b.members[order[j].member];
      size_t first = batchIdx_.size();
      emit(*renderer->mesh, *t);  // seen this frame, so still alive
      ranges[order[j].member] = {first, batchIdx_.size()};
      if (renderer->coarseMesh && !renderer->coarseMesh->indices.empty()) {
        coarse = true;
        c.coarseDistance = std::max(c.coarseDistance, renderer->coarseDistance);
      }
    }
    c.count = GLsizei(batchIdx_.size()) - c.first;
    c.coarseCount = coarse ? 1 : 0;  // set below, once every chunk's own meshes are in
    c.lo = chunkLo;
    c.hi = chunkHi;
    c.centre = (chunkLo + chunkHi) * 0.5f;
    c.radius = glm::length(chunkHi - chunkLo) * 0.5f;
    lo = glm::min(lo, chunkLo);
    hi = glm::max(hi, chunkHi);
    // The chunk's members in order, for the coarse set below.
    c.coarseFirst = GLsizei(i);
    b.chunks.push_back(c);
    i = j;
  }
  // The coarse set after all the fine ones, chunk by chunk in the same order.
  for (Chunk& c : b.chunks) {
    if (!c.coarseCount) continue;
    size_t i = size_t(c.coarseFirst);
    c.coarseFirst = GLsizei(batchIdx_.size());
    for (size_t j = i; j < order.size() && order[j].Joins(order[i]); ++j) {
      auto& [renderer, t] = b.members[order[j].member];
      if (renderer->coarseMesh && !renderer->coarseMesh->indices.empty()) {
        emit(*renderer->coarseMesh, *t);  // within the chunk's bounds, already taken
      } else {
        auto [first, last] = ranges[order[j].member];
        for (size_t k = first; k < last; ++k) batchIdx_.push_back(batchIdx_[k]);
      }
    }
    c.coarseCount = GLsizei(batchIdx_.size()) - c.coarseFirst;
  }
  b.centre = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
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
    if (b.drawCounts.empty()) {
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
    const GLsizei n = GLsizei(b.drawCounts.size());
    if (n == 1) glDrawElements(GL_TRIANGLES, b.drawCounts[0], GL_UNSIGNED_INT, b.drawOffsets[0]);
    else glMultiDrawElements(GL_TRIANGLES, b.drawCounts.data(), GL_UNSIGNED_INT, b.drawOffsets.data(), n);
    for (GLsizei count : b.drawCounts) stats_.triangles += count / 3;
    if (b.drawsCoarse) ++stats_.coarse;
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
  // Each chunk in view: coarse once all of it lies past its members' distance; small ones go away
  // in the far haze. Map views draw every chunk in view as it is.
  const bool perspective = !orthographic_;
  b.drawCounts.clear();
  b.drawOffsets.clear();
  b.drawsCoarse = false;
  size_t end = ~size_t(0);  // where the last range ends, to join the next one to it
  for (const Chunk& c : b.chunks) {
    if (!c.count) continue;
    const float gap = glm::length(c.centre - eye_) - c.radius;
    if (perspective && c.small && gap > smallDistance_) continue;
    if (!VisibleSphere(c.centre, c.radius) || !BoxInView(c.lo, c.hi)) continue;
    const bool coarse = perspective && c.coarseCount && gap > c.coarseDistance;
    const size_t first = size_t(coarse ? c.coarseFirst : c.first);
    const GLsizei count = coarse ? c.coarseCount : c.count;
    b.drawsCoarse |= coarse;
    if (first == end) {
      b.drawCounts.back() += count;
    } else {
      b.drawCounts.push_back(count);
      b.drawOffsets.push_back(reinterpret_cast<const void*>(first * sizeof(uint32_t)));
    }
    end = first + size_t(count);
  }
}

bool SceneRenderer::BoxInView(Vec3 lo, Vec3 hi) const {
  for (const Vec4& p : planes_) {
    // The box's corner furthest along the plane's normal.
    const Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (glm::dot(Vec3(p), far) + p.w < 0) return false;
  }
  return true;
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
