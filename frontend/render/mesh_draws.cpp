// Meshes drawn one by one each frame (what moves, and what has not yet stood still long enough to
// be merged): geometry shared by content on the GPU, equal meshes drawn as instances of one call.
#include <algorithm>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/engine.h"
#include "frontend/render/mesh_shader.h"
#include "frontend/render/view_math.h"
#include "frontend/scene_renderer.h"

namespace frontend {
namespace {

using engine::Mat4;
using engine::Vec3;

constexpr int kInstanceFloats = 32;  // colour, emission, model matrix, normal matrix
constexpr int kShapeFloats = 10;     // position, normal, vertex colour

}  // namespace

void SceneRenderer::DrawMeshes(bool transparent, uint32_t layers) {
  glActiveTexture(GL_TEXTURE0);
  draws_.clear();
  for (auto& it : items_) {
    if (!(layers >> (it.layer & 31) & 1u)) continue;
    const engine::Material& mat = *it.renderer->material;
    if ((mat.color.a < 0.999f) != transparent) continue;
    if (mat.shader == "sky") continue;
    Shape* g = Upload(it.renderer->mesh);
    if (!g || !g->count) continue;
    if (!Visible(*g, it.model)) {
      ++stats_.culled;
      continue;
    }
    if (const auto& coarse = it.renderer->coarseMesh;
        coarse && !coarse->indices.empty() && Coarse(*it.renderer, *g, it.model)) {
      if (Shape* c = Upload(coarse); c && c->count) {
        g = c;
        ++stats_.coarse;
      }
    }
    GLuint tex = mat.mainTexture.empty() ? 0 : TextureFor(mat.mainTexture);
    const bool mirrored = g->closed && glm::determinant(glm::mat3(it.model)) < 0;
    draws_.push_back({g, ShadingMode(mat.shader), tex, tex ? TextureMapping(mat.mainTexture) : 0, mirrored, &it});
  }
  if (draws_.empty()) return;
  // Opaque meshes go in any order, so equal ones are gathered; transparent ones keep theirs. Items
  // were taken in the order they lie in items_, so their addresses keep that order among equals
  // (as a stable sort would, without its heap buffer).
  // Sorted by texture, then by culling, so the state changes between runs are few.
  if (!transparent)
    std::sort(draws_.begin(), draws_.end(), [](const InstanceDraw& a, const InstanceDraw& b) {
      return std::tie(a.texture, a.shape->closed, a.mirrored, a.shape, a.mode, a.item) <
             std::tie(b.texture, b.shape->closed, b.mirrored, b.shape, b.mode, b.item);
    });
  instanceData_.clear();
  for (const InstanceDraw& d : draws_) {
    const engine::Material& mat = *d.item->renderer->material;
    const Mat4& m = d.item->model;
    glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    instanceData_.insert(instanceData_.end(), {mat.color.r, mat.color.g, mat.color.b, mat.color.a, mat.emission.r,
                                               mat.emission.g, mat.emission.b});
    instanceData_.insert(instanceData_.end(), &m[0][0], &m[0][0] + 16);
    instanceData_.insert(instanceData_.end(), &n[0][0], &n[0][0] + 9);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
  for (int mapping = 0; mapping < 3; ++mapping) {
    MeshProgram& p = UseMeshProgram(mapping);
    glUniform1i(p.instanced, 1);
    glUniform4f(p.color, 1, 1, 1, 1);
    glUniform3f(p.emission, 0, 0, 0);
  }
  MeshProgram* program = nullptr;
  // Closed meshes are wound to their normals (see Upload); the view's flip of z turns the outside's
  // counter-clockwise turn clockwise on screen, and a mirroring placement turns it back.
  int culling = -1;  // 0 off, 1 clockwise fronts, 2 counter-clockwise fronts
  glCullFace(GL_BACK);
  for (size_t i = 0; i < draws_.size();) {
    size_t j = i + 1;
    while (j < draws_.size() && draws_[j].shape == draws_[i].shape && draws_[j].mode == draws_[i].mode &&
           draws_[j].texture == draws_[i].texture && draws_[j].mirrored == draws_[i].mirrored)
      ++j;
    const InstanceDraw& d = draws_[i];
    if (int want = d.shape->closed ? (d.mirrored ? 2 : 1) : 0; want != culling) {
      if (want) {
        if (culling <= 0) glEnable(GL_CULL_FACE);
        glFrontFace(want == 1 ? GL_CW : GL_CCW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      culling = want;
    }
    if (program != &meshPrograms_[d.mapping]) program = &UseMeshProgram(d.mapping);
    glUniform1i(program->mode, d.mode);
    if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
    glBindVertexArray(d.shape->vao);
    // The instance attributes of this run: colour, emission, model matrix, normal matrix.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const GLint sizes[9] = {4, 3, 4, 4, 4, 4, 3, 3, 3};
    size_t offset = i * kInstanceFloats;
    for (GLuint a = 0; a < 9; ++a) {
      glVertexAttribPointer(3 + a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
      offset += size_t(sizes[a]);
    }
    glDrawElementsInstanced(GL_TRIANGLES, d.shape->count, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
    ++stats_.drawCalls;
    stats_.triangles += d.shape->count / 3 * int(j - i);
    i = j;
  }
  if (culling > 0) glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  for (MeshProgram& p : meshPrograms_) {
    p.program.Use();
    glUniform1i(p.instanced, 0);
  }
  glBindVertexArray(0);
}

SceneRenderer::Shape* SceneRenderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  // A freed mesh whose address came back is a different mesh.
  if (g.hasShape && g.mesh.lock() != mesh) g.version = ~0ull;
  g.lastUsed = frame_;
  if (g.hasShape && g.version == mesh->version) return &shapes_[g.shape];
  const auto& v = mesh->vertices;
  const auto& n = mesh->normals;
  const auto& ix = mesh->indices;
  // FNV-1a over the content: equal meshes share one shape.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t bytes) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ c[i]) * 1099511628211ull;
  };
  const auto& col = mesh->colors;
  size_t sizes[5] = {v.size(), n.size(), ix.size(), col.size(), mesh->closed ? 1u : 0u};
  mix(sizes, sizeof sizes);
  mix(v.data(), v.size() * sizeof(Vec3));
  mix(n.data(), n.size() * sizeof(Vec3));
  mix(ix.data(), ix.size() * sizeof(uint32_t));
  mix(col.data(), col.size() * sizeof(engine::Color));
  if (g.hasShape) Release(g.shape);
  g.mesh = mesh;
  g.version = mesh->version;
  g.shape = h;
  g.hasShape = true;
  ++stats_.meshUploads;
  Shape& s = shapes_[h];
  ++s.refs;
  if (s.vao) return &s;
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glGenBuffers(1, &s.ibo);
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : v) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  s.centre = v.empty() ? Vec3(0) : (lo + hi) * 0.5f;
  s.radius = v.empty() ? 0 : glm::length(hi - lo) * 0.5f;
  std::vector<float> data;
  data.reserve(v.size() * kShapeFloats);
  for (size_t i = 0; i < v.size(); ++i) {
    Vec3 nn = i < n.size() ? n[i] : Vec3(0, 1, 0);
    engine::Color c = i < col.size() ? col[i] : engine::Color{};
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
  }
  // Indices past the vertex list would read outside the buffer; drop such triangles.
  std::vector<uint32_t> idx;
  idx.reserve(ix.size());
  for (size_t i = 0; i + 2 < ix.size(); i += 3) {
    uint32_t a = ix[i], b = ix[i + 1], c = ix[i + 2];
    if (!(a < v.size() && b < v.size() && c < v.size())) continue;
    // A closed mesh's triangles are wound to their normals (the shapes are built in either winding),
    // so the faces turned away from the eye can be skipped.
    if (mesh->closed) {
      Vec3 na = a < n.size() ? n[a] : Vec3(0, 1, 0), nb = b < n.size() ? n[b] : Vec3(0, 1, 0),
           nc = c < n.size() ? n[c] : Vec3(0, 1, 0);
      if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), na + nb + nc) < 0) std::swap(b, c);
    }
    idx.insert(idx.end(), {a, b, c});
  }
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  const GLsizei stride = kShapeFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kTintAttribute);
  glVertexAttribPointer(kTintAttribute, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Colour, emission and the two matrices come per instance; their pointers are set at each draw.
  for (GLuint a = 3; a < 12; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  s.count = GLsizei(idx.size());
  s.closed = mesh->closed;
  return &s;
}

void SceneRenderer::Release(uint64_t shape) {
  auto it = shapes_.find(shape);
  if (it == shapes_.end() || --it->second.refs > 0) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  shapes_.erase(it);
}

}  // namespace frontend
