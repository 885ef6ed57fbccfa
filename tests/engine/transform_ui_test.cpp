// Transforms (parenting, Euler degrees) and the value-holding interface elements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

using namespace engine;

namespace {

// Compares each axis separately with an absolute tolerance, so a failure names the axis that is
// off. The failure is reported at these lines, so loops that call it rely on SCOPED_TRACE to tell
// which case failed.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
// Same rotation, whichever sign the quaternion has.
void ExpectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-4); }

TEST(Transform, ParentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Engine e;
  auto* parent = e.CreateObject("parent");
  parent->SetPosition(Vec3(10, -2, 5));
  parent->SetRotation(EulerDegrees(20, 75, -30));
  parent->SetLocalScale(Vec3(2, 2, 2));
  auto* child = e.CreateObject("child");
  child->SetPosition(Vec3(1, 2, 3));
  child->SetRotation(EulerDegrees(0, 45, 0));
  child->SetLocalScale(Vec3(1, 3, 1));

  // With the default second argument the world pose stays and the local one is recomputed. The
  // parent's scale is uniform, so the turned child's world scale can be kept exactly: (1, 3, 1)
  // under a scale of 2 needs a local scale of (0.5, 1.5, 0.5).
  child->SetParent(parent);
  ExpectNear(child->position(), Vec3(1, 2, 3));
  ExpectSameRotation(child->rotation(), EulerDegrees(0, 45, 0));
  ExpectNear(child->lossyScale(), Vec3(1, 3, 1));
  EXPECT_EQ(parent->GetChild(0), child);
  // Moving the parent carries the child along.
  parent->Translate(Vec3(0, 10, 0));
  // The shift arrives as a plain +10 on world y, from 2 to 12, although the parent is turned and
  // scaled, so Translate must work along the world axes here.
  ExpectNear(child->position(), Vec3(1, 12, 3));

  // Letting go keeps the world pose as well. The child becomes a top-level object that the engine
  // still finds by name, and the parent's child list must shrink with it.
  child->SetParent(nullptr);
  ExpectNear(child->position(), Vec3(1, 12, 3));
  ExpectSameRotation(child->rotation(), EulerDegrees(0, 45, 0));
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_EQ(e.FindObject("child"), child);

  // Keeping the local pose instead.
  child->SetLocalPosition(Vec3(1, 0, 0));
  // Passing false keeps the local numbers, so the world position jumps: (1, 0, 0) under a scale of
  // 2 lands two units from the parent, along its turned x axis.
  child->SetParent(parent, false);
  ExpectNear(child->localPosition(), Vec3(1, 0, 0));
  ExpectNear(child->position(), parent->TransformPoint(Vec3(1, 0, 0)));
  // No cycles.
  parent->SetParent(child);
  // The child already hangs under this object, so the request would close a loop and any walk up
  // the parents would never end. It must be refused, leaving the parent at the top.
  EXPECT_EQ(parent->parent(), nullptr);
}

// World poses are kept between changes: every change of an object, of any ancestor or of the chain
// itself must show in the world values of the whole subtree, including values read just before it.
TEST(Transform, KeptWorldPosesFollowEveryChangeUpTheChain) {
  Engine e;
  auto* root = e.CreateObject("root");
  auto* mid = e.CreateObject("mid", root);
  auto* leaf = e.CreateObject("leaf", mid);
  auto* other = e.CreateObject("other");
  root->SetPosition(Vec3(5, 1, -3));
  root->SetRotation(EulerDegrees(0, 30, 0));
  mid->SetLocalPosition(Vec3(0, 2, 4));
  mid->SetLocalRotation(EulerDegrees(10, 0, 5));
  mid->SetLocalScale(Vec3(1, 2, 1));
  leaf->SetLocalPosition(Vec3(1, 0, 1));
  other->SetPosition(Vec3(-8, 0, 2));
  other->SetRotation(EulerDegrees(0, -60, 20));

  // The world pose from the local poses alone, as a reference.
  auto local = [](const GameObject* o) {
    // The order matters: a point is scaled first, then turned, then moved, because the rightmost
    // matrix acts first.
    return glm::translate(Mat4(1), o->localPosition()) * glm::mat4_cast(o->localRotation()) *
           glm::scale(Mat4(1), o->localScale());
  };
  auto reference = [&](const GameObject* o) {
    Mat4 m = local(o);
    // Each ancestor is multiplied in from the left, giving root * mid * leaf for the leaf. Only
    // local values are read, so a stale world pose cannot leak into the expected result.
    for (const GameObject* p = o->parent(); p; p = p->parent()) m = local(p) * m;
    return m;
  };
  // Rotations are composed from the quaternions instead of being taken out of the matrix, whose
  // axes also carry the scales of the chain.
  auto refRotation = [](const GameObject* o) {
    Quat q = o->localRotation();
    for (const GameObject* p = o->parent(); p; p = p->parent()) q = p->localRotation() * q;
    return q;
  };
  // Reads the world values of the three objects through four different calls, so a change that
  // refreshes only some of them is caught. The reads also leave fresh values behind for the next
  // step to make out of date.
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    for (auto* o : {root, mid, leaf}) {
      // Column 3 of a glm matrix is its translation, which is the object's world position.
      ExpectNear(o->position(), Vec3(reference(o)[3]));
      ExpectSameRotation(o->rotation(), refRotation(o));
      ExpectNear(o->TransformPoint(Vec3(1, 2, 3)), Vec3(reference(o) * Vec4(1, 2, 3, 1)));
      // The fourth component is 1 because these are points: with 0 the translation would drop out.
      ExpectNear(o->InverseTransformPoint(Vec3(4, 5, 6)), Vec3(glm::inverse(reference(o)) * Vec4(4, 5, 6, 1)));
    }
  };
  // The steps build on each other and must stay in this order. Moving the new parent, for
  // instance, only tests mid and leaf while mid hangs under it, and the last step takes leaf out
  // of the chain for good.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"first read", [] {}},
      {"root moved", [&] { root->SetPosition(Vec3(-2, 0, 7)); }},
      {"root turned", [&] { root->SetRotation(EulerDegrees(0, -45, 15)); }},
      {"root scaled", [&] { root->SetLocalScale(Vec3(2, 1, 3)); }},
      {"mid moved in world", [&] { mid->SetPosition(Vec3(1, 1, 1)); }},
      {"mid turned in world", [&] { mid->SetRotation(EulerDegrees(90, 0, 0)); }},
      {"leaf moved alone", [&] { leaf->SetLocalPosition(Vec3(0, 3, 0)); }},
      {"mid under another parent", [&] { mid->SetParent(other); }},
      {"new parent moved", [&] { other->Translate(Vec3(0, 4, 0)); }},
      {"mid under another parent, local pose kept", [&] { mid->SetParent(root, false); }},
      {"root posed by the physics layer", [&] { root->SetPoseFromPhysicsInternal(Vec3(3, 3, 3), EulerDegrees(0, 10, 0)); }},
      {"leaf to the top", [&] { leaf->SetParent(nullptr); }},
  };
  // Each change comes right after the whole chain's world values were read, and so kept.
  for (auto& [name, change] : steps) {
    change();
    check(name);
  }
}

TEST(Transform, EulerDegreesAreWithin0To360AndRoundTrip) {
  struct Case {
    Vec3 in, out;
  };
  // Results are expected in 0 to 360: -90 becomes 270, and 450 loses a full turn to give 90. The
  // tiny negative yaw guards the upper edge, since it must not come out as 360 itself.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{30, 200, -45}, {30, 200, 315}},
      {{0, 359.9f, 0}, {0, 359.9f, 0}},
      {{0, -0.0001f, 0}, {0, 0, 0}},
  };
  for (auto& c : cases) {
    Vec3 got = ToEulerDegrees(EulerDegrees(c.in));
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z << " -> " << got.x << "," << got.y
                                    << "," << got.z);
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(got[a], 0);
      EXPECT_LT(got[a], 360);
      // Compared around the circle, so 359.9999 counts as 0.0001 away from 0 and not as almost a
      // full turn.
      EXPECT_NEAR(DeltaAngle(got[a], c.out[a]), 0, 1e-2);
    }
  }
  // Straight up or down (no unique yaw/roll split) still gives the same rotation back.
  for (Vec3 in : {Vec3(90, 30, 10), Vec3(-90, 45, 0), Vec3(270, 0, 0)}) {
    Vec3 got = ToEulerDegrees(EulerDegrees(in));
    ExpectSameRotation(EulerDegrees(got), EulerDegrees(in));
  }
  // Yaw turns about y, forward is +z.
  ExpectNear(Forward(EulerDegrees(0, 90, 0)), Vec3(1, 0, 0));
  // The result is the signed short way from the first angle to the second: 350 to 10 passes
  // through 0 and gives +20, the reverse gives -20.
  EXPECT_NEAR(DeltaAngle(350, 10), 20, 1e-4);
  EXPECT_NEAR(DeltaAngle(10, 350), -20, 1e-4);
}

TEST(UiValues, SliderAndScrollbarKeepTheirValueInRange) {
  Engine e;
  auto* s = e.CreateObject("slider")->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 62;
  int notified = 0;
  s->onValueChanged = [&](float) { ++notified; };
  struct Case {
    float in, want;
  };
  // NAN needs its own case because every ordered comparison with it is false, so a clamp made of
  // comparisons can let it through. It must land on the minimum.
  const Case sliderCases[] = {{31, 31}, {-5, 0}, {100, 62}, {62, 62}, {NAN, 0}, {INFINITY, 62}, {-INFINITY, 0}};
  for (auto& c : sliderCases) {
    s->SetValue(c.in);
    EXPECT_EQ(s->value(), c.want) << c.in;
  }
  // The values run 31, 0, 62, 62, 0, 62, 0. The second 62 in a row changes nothing, which leaves
  // six notifications from seven calls.
  EXPECT_EQ(notified, 6);  // only changes are notified
  EXPECT_NEAR(s->normalizedValue(), 0, 1e-6);
  s->SetValue(50);
  // A range narrowed afterwards holds the value too.
  s->maxValue = 10;
  // No SetValue follows the new maximum, yet reading must already give 10 and not the 50 set
  // before.
  EXPECT_EQ(s->value(), 10);
  s->wholeNumbers = true;
  s->SetValue(3.4f);
  EXPECT_EQ(s->value(), 3);

  auto* bar = e.CreateObject("bar")->AddComponent<Scrollbar>();
  // A scrollbar has no range to set here: its values are held between 0 and 1.
  const Case barCases[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {NAN, 0}};
  for (auto& c : barCases) {
    bar->SetValue(c.in);
    EXPECT_EQ(bar->value(), c.want) << c.in;
  }
  auto* img = e.CreateObject("img")->AddComponent<Image>();
  img->SetFillAmount(NAN);
  EXPECT_EQ(img->fillAmount, 0);
  img->SetFillAmount(1.5f);
  EXPECT_EQ(img->fillAmount, 1);
}

}  // namespace

namespace {
TEST(UiButton, PressClicksOnlyAShownInteractableButton) {
  Engine e;
  int clicks = 0;
  auto* panel = e.CreateObject("Panel");
  auto* b = e.CreateObject("PlayBtn", panel)->AddComponent<Button>();
  b->Bind("MainMenu.PlaybtnClicked", [&] { ++clicks; });
  b->Press();
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  b->Press();
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  // The button's own object is not switched off, only its panel, so Press has to take the
  // ancestors into account. The interactable flag is restored first so that the hidden panel is
  // the only reason left to refuse.
  panel->SetActive(false);
  LogCapture log;
  b->Press();
  EXPECT_EQ(clicks, 1);
  // The refused press leaves one log line that names the button by its path from the top object.
  EXPECT_EQ(log.Count("Panel/PlayBtn"), 1);
}
}  // namespace
