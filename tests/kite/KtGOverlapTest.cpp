// The hub's overlap queries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtQuadTree.h"
#include "vellum/core/Error.h"

using kite::KtBasic;
using kite::KtG;
using kite::KtObject;
using kite::group::KtGroup;
using kite::system::KtQuadTree;
using vellum::core::make;
using vellum::core::Ref;

namespace {

Ref<KtObject> box(double x, double y) {
  return make<KtObject>(x, y, 10, 10);
}

// The world of an 800 × 600 game after a reset; the hub's values come back afterwards.
class KtGOverlapTest : public ::testing::Test {
 protected:
  // The hub's rectangle is changed in place, so its values are copied out first; the other order
  // would save the test's own bounds.
  void SetUp() override {
    const auto& b = *KtG::worldBounds;
    saved = kite::math::KtRect::get(b.x, b.y, b.width, b.height);
    KtG::worldBounds->set(-10, -10, 820, 620);
    KtG::worldDivisions = 6;
  }
  // Runs after a failed assertion too, so the zero divisions or widened bounds of a test below
  // can't reach the next one.
  void TearDown() override {
    KtG::worldBounds->copyFrom(saved);
    saved->put();
    KtG::worldDivisions = 6;
  }
  Ref<kite::math::KtRect> saved;
};

}  // namespace

// Box a covers 0 to 10 and b 5 to 15 on both axes, c lies far off: one pair. The group passed
// twice must not add the mirrored (b, a) or self-pairs.
TEST_F(KtGOverlapTest, SameGroupTwiceIsTheGroupAlone) {
  auto a = box(0, 0), b = box(5, 5), c = box(200, 200);
  auto group = make<KtGroup>();
  for (auto& o : {a, b, c}) group->add(o);
  std::vector<std::pair<KtObject*, KtObject*>> alone, twice;
  EXPECT_TRUE(KtG::overlap(group, nullptr, [&](const Ref<KtObject>& o1, const Ref<KtObject>& o2) {
    alone.emplace_back(o1.get(), o2.get());
  }));
  EXPECT_TRUE(KtG::overlap(group, group, [&](const Ref<KtObject>& o1, const Ref<KtObject>& o2) {
    twice.emplace_back(o1.get(), o2.get());
  }));
  EXPECT_EQ(alone, twice);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0], std::pair(a.get(), b.get()));
  EXPECT_FALSE(KtG::overlap(c, group->members->at(2)));  // c against itself: no pair
}

TEST_F(KtGOverlapTest, ProcessCallbackThatRefusesKeepsNotifySilent) {
  auto group = make<KtGroup>();
  group->add(box(0, 0));
  group->add(box(5, 5));
  int notified = 0;
  EXPECT_FALSE(KtG::overlap(
      group, nullptr, [&](const Ref<KtObject>&, const Ref<KtObject>&) { ++notified; },
      [](const Ref<KtObject>&, const Ref<KtObject>&) { return false; }));
  EXPECT_EQ(notified, 0);
  EXPECT_TRUE(KtG::overlap(group));
}

TEST_F(KtGOverlapTest, CollideSeparatesAndCountsOnlyMovedPairs) {
  auto mover = box(5, 0);
  // Gives the mover a step of 5 to the right. It now covers 5 to 15 and the wall 12 to 22, an
  // overlap of 3; the immovable wall yields nothing, so the mover takes it all and ends at 5 - 3 =
  // 2.
  mover->last->set(0, 0);
  auto wall = box(12, 0);
  wall->set_immovable(true);
  auto bystanders = make<KtGroup>();
  bystanders->add(box(300, 300));
  bystanders->add(box(302, 302));  // overlapping but standing still: not separated
  auto all = make<KtGroup>();
  all->add(mover);
  all->add(bystanders);
  std::vector<std::pair<KtObject*, KtObject*>> notified;
  EXPECT_TRUE(KtG::collide(all, wall, [&](const Ref<KtObject>& o1, const Ref<KtObject>& o2) {
    notified.emplace_back(o1.get(), o2.get());
  }));
  EXPECT_DOUBLE_EQ(mover->x, 2);
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0], std::pair(mover.get(), wall.get()));
  // The call above pairs members with the wall only, so the bystanders meet each other here: they
  // overlap by 8, yet without movement the result is false.
  EXPECT_FALSE(KtG::collide(bystanders));
}

TEST_F(KtGOverlapTest, WithoutACurrentStateThereIsNothingToTest) {
  EXPECT_FALSE(KtG::overlap());
  EXPECT_FALSE(KtG::collide());
}

TEST_F(KtGOverlapTest, ZeroDivisionsIsAClearError) {
  auto group = make<KtGroup>();
  group->add(box(0, 0));
  group->add(box(5, 5));
  int32_t cached = KtQuadTree::_NUM_CACHED_QUAD_TREES;
  KtG::worldDivisions = 0;
  try {
    KtG::overlap(group);
    FAIL() << "no error";
  } catch (const vellum::core::Error& e) {
    EXPECT_NE(std::string(e.what()).find("worldDivisions"), std::string::npos) << e.what();
  }
  // The refused query leaves the pool of trees at its old count: none lost, none added.
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, cached);
  KtG::worldDivisions = 6;
  EXPECT_TRUE(KtG::overlap(group));
  EXPECT_EQ(KtQuadTree::divisions, 6);
}

TEST_F(KtGOverlapTest, AQueryInsideACallbackIsRefusedAndTheTreeGoesBack) {
  auto group = make<KtGroup>();
  group->add(box(0, 0));
  group->add(box(5, 5));
  // A first query may have to create trees that join the cache afterwards, so the count is
  // compared only from here on.
  KtG::overlap(group);  // warms the caches
  int32_t cached = KtQuadTree::_NUM_CACHED_QUAD_TREES;
  // The inner query throws inside the outer one's callback, and the error passes out through the
  // outer query, which must still give back its tree and clear its static object.
  EXPECT_THROW(
      KtG::overlap(group, nullptr,
                   [&](const Ref<KtObject>&, const Ref<KtObject>&) { KtG::overlap(group); }),
      vellum::core::Error);
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, cached);
  EXPECT_EQ(KtQuadTree::_object, nullptr);
  // A callback's own error also returns the tree, and the next query runs.
  EXPECT_THROW(KtG::overlap(group, nullptr,
                            [](const Ref<KtObject>&, const Ref<KtObject>&) {
                              throw vellum::core::Error("from the callback");
                            }),
               vellum::core::Error);
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, cached);
  EXPECT_TRUE(KtG::overlap(group));
}

TEST_F(KtGOverlapTest, ObjectsOutsideTheWorldBoundsAreNotTested) {
  auto group = make<KtGroup>();
  group->add(box(-100, 0));
  group->add(box(-95, 5));
  EXPECT_FALSE(KtG::overlap(group));
  // The boxes overlap each other from -95 to -90, left of the old edge at -10. Bounds starting at
  // -200 take them in, and the next query already uses them.
  KtG::worldBounds->set(-200, -10, 1020, 620);
  EXPECT_TRUE(KtG::overlap(group));
}
