// Ray-cast suspension wheels: each step a ray per wheel, then spring, damper, drive, brakes and grip
// at the contact point; and the component's own calls.
#include <algorithm>
#include <cmath>

#include "engine/physics/tyre.h"
#include "engine/physics/world_impl.h"

namespace engine {

uint64_t PhysicsWorld::Impl::MountStamp(const WheelCollider* w, const GameObject* bodyObj) {
  uint64_t s = 0;
  for (const GameObject* o = w->gameObject(); o && o != bodyObj; o = o->parent()) s += o->poseVersion() * 31 + 7;
  return s;
}

Rigidbody* PhysicsWorld::Impl::WheelBody(WheelCollider* w) {
  Rigidbody* rb = w->cacheGen_ == wheelGen ? w->cachedBody_ : nullptr;
  if (rb && MountStamp(w, rb->gameObject()) == w->cacheStamp_) return rb;
  rb = w->body();
  w->cachedBody_ = rb;
  w->cacheGen_ = wheelGen;
  if (!rb) return nullptr;
  GameObject* bo = rb->gameObject();
  w->cacheStamp_ = MountStamp(w, bo);
  w->localMount_ = glm::inverse(bo->rotation()) * (w->gameObject()->position() - bo->position());
  return rb;
}

void PhysicsWorld::Impl::SimulateWheels(float dt) {
  if (wheels.empty()) return;
  ++wheelPass;
  for (auto* rb : bodies) rb->internal_->groundedWheels = rb->internal_->wheelCount = 0;
  Vec3 g = owner->gravity();
  // Pass 1: suspension rays. Registered wheels are the enabled ones on active objects.
  for (size_t wi = 0; wi < wheels.size(); ++wi) {
    WheelCollider* w = wheels[wi];
    w->grounded_ = false;
    w->simulated_ = false;
    Rigidbody* rb = WheelBody(w);
    if (!rb || !rb->internal_ || w->radius <= 0) continue;
    auto* bi = rb->internal_;
    if (bi->kinematic) continue;  // a frozen body: its wheels keep their pose and push nothing
    w->simulated_ = true;
    ++bi->wheelCount;
    const btTransform& bt = bi->body->getWorldTransform();
    // The body's rotation once per step for all its wheels (a matrix to quaternion is not cheap).
    if (bi->wheelRotStep != wheelPass) {
      bi->wheelRot = FromBt(bt.getRotation());
      bi->wheelRotStep = wheelPass;
    }
    Quat br = bi->wheelRot;
    Vec3 up = br * Vec3(0, 1, 0);
    Vec3 mount = FromBt(bt.getOrigin()) + br * (w->localMount_ - bi->comApplied);
    w->mountWorld_ = mount;
    w->upWorld_ = up;
    float len = w->suspensionDistance + w->radius;
    btVector3 from = ToBt(mount), to = ToBt(mount - up * len);
    int wl = w->gameObject()->layer;
    float bestF = 2;
    Vec3 bestN(0, 1, 0);
    Collider* bestC = nullptr;
    CastRay(
        from, to,
        [&](const ObjRec* r) {
          if (r->trigger || (r->kind == ObjRec::Body && r->rb == rb)) return false;
          int l = LayerOf(r);
          return !(LayerOk(wl) && LayerOk(l) && owner->GetIgnoreLayerCollision(wl, l));
        },
        [&](const ObjRec*, Collider* c, float f, Vec3 n) {
          if (f < bestF) {
            bestF = f;
            bestN = n;
            bestC = c;
          }
        },
        &wheelNear[wi]);
    w->prevLength_ = w->suspensionLength_;
    if (bestF > 1) {
      w->suspensionLength_ = w->prevLength_ = w->suspensionDistance;
      continue;
    }
    w->grounded_ = true;
    float d = bestF * len;
    w->hit_.point = mount - up * d;
    w->hit_.normal = glm::length(bestN) > 0 ? glm::normalize(bestN) : up;
    w->hit_.collider = bestC;
    w->suspensionLength_ = std::clamp(d - w->radius, 0.0f, w->suspensionDistance);
    ++bi->groundedWheels;
  }
  // Pass 2: forces.
  for (auto* w : wheels) {
    if (!w->simulated_) continue;
    Rigidbody* rb = w->cachedBody_;
    auto* bi = rb->internal_;
    float travel = std::max(0.01f, w->suspensionDistance);
    w->compression_ = 1 - w->suspensionLength_ / travel;
    if (!w->grounded_) {
      w->slide_ = TyreSlide::None;
      w->gripUsed_ = w->peakForward_ = 0;
      w->rpm_ *= 0.98f;
      w->spin_ = std::fmod(w->spin_ + w->rpm_ * 6 * dt, 360.0f);
      w->hit_.force = 0;
      continue;
    }
    btRigidBody* body = bi->body.get();
    float m = rb->mass > 0 ? rb->mass : 0.001f;
    float share = m / float(std::max(1, bi->wheelCount));
    float k = w->suspensionSpring > 0 ? w->suspensionSpring : share * glm::length(g) / (0.5f * travel);
    float c = w->suspensionDamper > 0 ? w->suspensionDamper : 2 * 0.6f * std::sqrt(k * share);
    Vec3 up = w->upWorld_;
    Quat br = bi->wheelRot;  // the pose has not changed since pass 1
    float compression = w->suspensionDistance - w->suspensionLength_;
    // The damper sees the body's motion at the mount, not the jump in ray length when the road
    // steps or a wheel lands (a massless wheel would otherwise kick the body).
    Vec3 mountVel = FromBt(body->getVelocityInLocalPoint(ToBt(w->mountWorld_) - body->getCenterOfMassPosition()));
    float compVel = -glm::dot(mountVel, up);
    float fs = std::max(0.0f, k * compression + c * compVel);
    w->hit_.force = fs;
    Vec3 n = w->hit_.normal;
    Vec3 fwd = glm::angleAxis(glm::radians(w->steerAngle), up) * (br * Vec3(0, 0, 1));
    Vec3 f = fwd - n * glm::dot(fwd, n);
    if (glm::length(f) < 1e-4f) continue;
    f = glm::normalize(f);
    Vec3 s = glm::normalize(glm::cross(n, f));  // points to the wheel's right
    Vec3 p = w->hit_.point;
    Vec3 comW = FromBt(body->getCenterOfMassPosition());
    Vec3 v = FromBt(body->getVelocityInLocalPoint(ToBt(p - comW)));
    float vf = glm::dot(v, f), vs = glm::dot(v, s);
    w->hit_.forwardSlip = vf;
    w->hit_.sidewaysSlip = vs;
    TyreInput ti;
    ti.load = fs;
    ti.vf = vf;
    ti.vs = vs;
    ti.drive = w->motorTorque / w->radius;
    ti.brake = std::max(0.0f, w->brakeTorque) / w->radius;
    ti.share = share;
    ti.dt = dt;
    ti.slide = w->slide_;
    TyreForce tf = TyreForces(*w, ti);
    w->slide_ = tf.slide;
    w->gripUsed_ = tf.gripUsed;
    w->peakForward_ = tf.peakForward;
    Vec3 force = up * fs;
    // Tyre forces act part of the way up to the centre of mass height (forceHeight): a tall truck
    // leans in a bend without being thrown over.
    Vec3 tp = p + up * (glm::dot(comW - p, up) * std::clamp(w->forceHeight, 0.0f, 1.0f));
    Vec3 tyre = f * tf.fx + s * tf.fy;
    body->applyForce(ToBt(force), ToBt(p - comW));
    body->applyForce(ToBt(tyre), ToBt(tp - comW));
    w->rpm_ = tf.rpm;
    w->spin_ = std::fmod(w->spin_ + w->rpm_ * 6 * dt, 360.0f);
  }
}

WheelCollider::~WheelCollider() {
  if (registered_ && gameObject()) WorldOf(this)->RemoveWheel(this);
}
void WheelCollider::OnEnable() { WorldOf(this)->AddWheel(this); }
void WheelCollider::OnDisable() {
  WorldOf(this)->RemoveWheel(this);
  grounded_ = false;
}
Rigidbody* WheelCollider::attachedRigidbody() const {
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}
Rigidbody* WheelCollider::body() const { return body_ ? body_ : attachedRigidbody(); }
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}
void WheelCollider::GetWorldPose(Vec3& pos, Quat& rot) const {
  float len = registered_ ? suspensionLength_ : suspensionDistance;
  if (registered_ && cachedBody_ && cacheGen_ != 0) {
    // The mount rides on the body: no walk down the hierarchy each frame.
    const GameObject* bo = cachedBody_->gameObject();
    Quat br = bo->rotation();
    pos = bo->position() + br * localMount_ - br * Vec3(0, len, 0);
    rot = br * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(spin_), Vec3(1, 0, 0));
    return;
  }
  Rigidbody* rb = body();
  Quat br = rb ? rb->gameObject()->rotation() : gameObject()->rotation();
  Vec3 up = br * Vec3(0, 1, 0);
  pos = gameObject()->position() - up * len;
  rot = br * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(spin_), Vec3(1, 0, 0));
}

bool WheelCollider::GetLocalPose(const GameObject* space, Vec3& pos, Quat& rot) const {
  if (!registered_ || !cachedBody_ || cacheGen_ == 0 || !space || cachedBody_->gameObject() != space ||
      space->localScale() != Vec3(1) || (space->parent() && space->lossyScale() != Vec3(1)))
    return false;
  pos = localMount_ - Vec3(0, suspensionLength_, 0);
  rot = glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(spin_), Vec3(1, 0, 0));
  return true;
}

}  // namespace engine
