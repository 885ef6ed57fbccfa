// Collision shapes built from the collider components and their objects' scale.
#include <algorithm>

#include "engine/physics/world_impl.h"

namespace engine {

void PhysicsWorld::Impl::BuildShape(Collider* c, Collider::Internal& in, bool onBody) {
  Vec3 s = AbsScale(c->gameObject());
  float maxS = std::max({s.x, s.y, s.z});
  in.volume = 0;
  if (auto* b = dynamic_cast<BoxCollider*>(c)) {
    Vec3 h = glm::max(glm::abs(b->size) * s * 0.5f, Vec3(0.001f));
    in.shape = std::make_unique<btBoxShape>(ToBt(h));
    in.volume = 8 * h.x * h.y * h.z;
  } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
    float r = std::max(0.001f, std::abs(sp->radius) * maxS);
    in.shape = std::make_unique<btSphereShape>(r);
    in.volume = 4.18879f * r * r * r;
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
    int axis = std::clamp(cap->direction, 0, 2);
    float along = s[axis];
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(0.001f, std::abs(cap->radius) * across);
    float h = std::max(0.0f, std::abs(cap->height) * along - 2 * r);
    if (axis == 0) in.shape = std::make_unique<btCapsuleShapeX>(r, h);
    else if (axis == 1) in.shape = std::make_unique<btCapsuleShape>(r, h);
    else in.shape = std::make_unique<btCapsuleShapeZ>(r, h);
    in.volume = 3.14159f * r * r * h + 4.18879f * r * r * r;
  } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
    BuildMesh(mc, in, onBody || mc->convex, s);
  }
  if (!in.shape) {
    LogWarning("Physics: collider on '" + c->gameObject()->name + "' has no usable shape; using a small sphere");
    in.shape = std::make_unique<btSphereShape>(0.05f);
    in.volume = 0.0005f;
  }
  in.shape->setMargin(std::min<btScalar>(0.04f, in.shape->getMargin()));
}

void PhysicsWorld::Impl::BuildMesh(MeshCollider* mc, Collider::Internal& in, bool convex, Vec3 s) {
  if (!mc->mesh || mc->mesh->vertices.empty()) return;
  const Mesh& m = *mc->mesh;
  Vec3 lo(1e30f), hi(-1e30f);
  for (auto v : m.vertices) {
    v *= mc->gameObject()->lossyScale();
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
    in.verts.push_back(v.x);
    in.verts.push_back(v.y);
    in.verts.push_back(v.z);
  }
  Vec3 ext = hi - lo;
  in.volume = std::max(1e-4f, ext.x * ext.y * ext.z);
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>(in.verts.data(), int(m.vertices.size()), sizeof(btScalar) * 3);
    hull->optimizeConvexHull();
    in.shape = std::move(hull);
    return;
  }
  // The box of the corners the triangles use, as Bullet would find it in six walks over them all.
  btVector3 used0(1e30f, 1e30f, 1e30f), used1(-1e30f, -1e30f, -1e30f);
  for (uint32_t i : m.indices) {
    if (i >= m.vertices.size()) {
      LogWarning("Physics: mesh '" + m.name + "' has a bad triangle index; its collider is skipped");
      in.verts.clear();
      in.indices.clear();
      return;
    }
    in.indices.push_back(int(i));
    btVector3 v(in.verts[3 * i], in.verts[3 * i + 1], in.verts[3 * i + 2]);
    used0.setMin(v);
    used1.setMax(v);
  }
  if (in.indices.size() < 3) return;
  in.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      int(in.indices.size() / 3), in.indices.data(), int(3 * sizeof(int)), int(m.vertices.size()),
      in.verts.data(), int(3 * sizeof(btScalar)));
  in.meshArray->setPremadeAabb(used0, used1);
  // Its tree is built when a ray or a body first comes near (ReadyMesh): most of the land's pieces,
  // away from every road, never meet either, and building every tree was a twentieth of a journey.
  in.shape = std::make_unique<btBvhTriangleMeshShape>(in.meshArray.get(), true, false);
}

void PhysicsWorld::Impl::ReadyMesh(const btCollisionShape* shape) {
  if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return;
  auto* mesh = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape));
  // The same tree the constructor would have built from the same triangles.
  if (!mesh->getOptimizedBvh()) mesh->buildOptimizedBvh();
}

}  // namespace engine
