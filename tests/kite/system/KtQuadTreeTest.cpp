/*
 * Exercises the quad tree that finds overlapping objects, and the linked list its nodes store
 * objects in. A query takes a tree from the cache, loads one or two groups with a notify and an
 * optional process callback, executes it and destroys it, which puts its nodes back in the cache.
 * The tests cover which objects are stored, which pairs are handed over and in what order, and how
 * both caches fill and empty. The caches and the divisions setting are static, so they carry over
 * from one test to the next unless reset.
 */
#include "kite/system/KtQuadTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kite/KtObject.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtLinkedList.h"
#include "vellum/core/Error.h"

using kite::KtBasic;
using kite::KtObject;
using kite::group::KtGroup;
using kite::system::KtLinkedList;
using kite::system::KtQuadTree;
using vellum::core::make;
using vellum::core::Ref;

namespace {

Ref<KtObject> box(double x, double y, double w = 10, double h = 10) {
  return make<KtObject>(x, y, w, h);
}

Ref<KtGroup> groupOf(std::initializer_list<Ref<KtObject>> objects) {
  auto g = make<KtGroup>();
  for (const auto& o : objects) g->add(o);
  return g;
}

// One query over the world of an 800 × 600 game, recording the pairs handed over.
class KtQuadTreeTest : public ::testing::Test {
 protected:
  // Several tests change this static setting; 6 is put back so later tests get the depth they
  // count on.
  void TearDown() override { KtQuadTree::divisions = 6; }

  // Returns what execute() reports, which is whether a pair counted, and leaves the pairs in
  // `pairs`. Without `b` the first group is tested against itself. The default world runs from -10
  // to 810 across and -10 to 610 down, so the root's midlines lie at x 400 and y 300.
  bool query(const Ref<KtBasic>& a, const Ref<KtBasic>& b = nullptr,
             KtQuadTree::ProcessCallback process = nullptr, double x = -10, double y = -10,
             double w = 820, double h = 620) {
    pairs.clear();
    auto tree = KtQuadTree::recycle(x, y, w, h);
    tree->load(
        a, b,
        [this](const Ref<KtObject>& o1, const Ref<KtObject>& o2) {
          pairs.emplace_back(o1.get(), o2.get());
        },
        process);
    bool result = tree->execute();
    tree->destroy();
    return result;
  }
  // Order matters: a pair handed over as (b, a) does not count for (a, b).
  int count(const Ref<KtObject>& a, const Ref<KtObject>& b) const {
    int n = 0;
    for (const auto& p : pairs) n += p == std::pair{a.get(), b.get()};
    return n;
  }

  std::vector<std::pair<KtObject*, KtObject*>> pairs;
};

}  // namespace

TEST_F(KtQuadTreeTest, MinimumNodeSizeBoundsTheDepthAndCachesReuseNodes) {
  // Both caches are emptied first, because the counts below are exact and earlier tests may have
  // left nodes behind.
  KtQuadTree::clearCache();
  KtLinkedList::clearCache();
  // 6 divisions over 820 × 620: nodes of 410 × 310 and 205 × 155 divide, 102.5 × 77.5 do not.
  auto small = box(0, 0, 5, 5);
  EXPECT_FALSE(query(small));
  // The limit is half the sum of the sides divided by the divisions: 1440 / 2 / 6 = 120.
  EXPECT_EQ(KtQuadTree::_min, 120);
  // The box sits in one quadrant at each level, so there is a single node per level: 820, 410, 205
  // and 102.5 wide.
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, 4);
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 8);  // an A and a B head per node
  EXPECT_FALSE(query(small));
  // The second query runs entirely on cached nodes, so the totals do not grow.
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, 4);
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 8);

  KtQuadTree::divisions = 1;  // _min 720: only the root divides
  EXPECT_FALSE(query(small));
  EXPECT_EQ(KtQuadTree::_min, 720);
  // This query takes only two nodes, the root and one quadrant, and gives them back, so the cache
  // returns to 4.
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, 4);
}

TEST_F(KtQuadTreeTest, OneGroupTestsEachPairOnceEarlierFirst) {
  auto a = box(0, 0), b = box(5, 5), c = box(8, 0), d = box(300, 300);
  EXPECT_TRUE(query(groupOf({a, b, c, d})));
  EXPECT_EQ(pairs.size(), 3u);
  EXPECT_EQ(count(a, b), 1);
  EXPECT_EQ(count(a, c), 1);
  EXPECT_EQ(count(b, c), 1);
}

TEST_F(KtQuadTreeTest, TwoGroupsTestOnlyAcrossGroups) {
  // Here a1 and a2 overlap too, yet their pair must not turn up, since both belong to the first
  // group.
  auto a1 = box(0, 0), a2 = box(2, 2), b1 = box(5, 5), b2 = box(500, 500);
  EXPECT_TRUE(query(groupOf({a1, a2}), groupOf({b1, b2})));
  EXPECT_EQ(pairs.size(), 2u);
  EXPECT_EQ(count(a1, b1), 1);
  EXPECT_EQ(count(a2, b1), 1);
  // A single object against a group.
  EXPECT_TRUE(query(b1, groupOf({a1, b2})));
  EXPECT_EQ(pairs.size(), 1u);
  // The object from the first argument comes first in the pair, whichever of the two is the group.
  EXPECT_EQ(count(b1, a1), 1);
}

TEST_F(KtQuadTreeTest, ObjectsThatCannotCollideAreNotStored) {
  auto a = box(0, 0), gone = box(2, 2), ghost = box(4, 4), outside = box(-500, -500);
  auto outside2 = box(-495, -495);
  gone->set_exists(false);
  ghost->set_allowCollisions(KtObject::NONE);
  // All three boxes overlap, but only `a` is stored, so it has no partner. The next query fails
  // for another reason: both boxes overlap each other but lie outside the world.
  EXPECT_FALSE(query(groupOf({a, gone, ghost})));
  EXPECT_FALSE(query(groupOf({outside, outside2})));
  EXPECT_FALSE(query(make<KtGroup>()));
  EXPECT_FALSE(query(groupOf({gone})));
  // A root that cannot divide keeps everything, wherever it lies.
  EXPECT_TRUE(query(groupOf({outside, outside2}), nullptr, nullptr, 0, 0, 0, 0));
  EXPECT_EQ(count(outside, outside2), 1);
}

TEST_F(KtQuadTreeTest, SweptBoxesDecide) {
  auto a = box(0, 0), b = box(10, 0);
  EXPECT_FALSE(query(groupOf({a, b})));  // shared edge only

  // Passed through each other within the step, in one node: the swept boxes overlap.
  KtQuadTree::divisions = 1;
  // Its last position is 0 and its current one 30, so the swept box spans x 0 to 40 and covers the
  // still one at 15 to 25, although the current boxes do not touch.
  auto fast = box(30, 0);
  fast->last->set(0, 0);
  auto still = box(15, 0);
  EXPECT_TRUE(query(groupOf({fast, still})));
  // The same, with the current boxes in different nodes: the pair is never tested.
  auto fast2 = box(420, 0);
  // The swept box spans 390 to 430 and overlaps the other's 385 to 395. But now it stands at 420,
  // east of the midline at x 400, while the other stands west of it, and storing goes by the
  // current box.
  fast2->last->set(390, 0);
  auto still2 = box(385, 0);
  EXPECT_FALSE(query(groupOf({fast2, still2})));
}

TEST_F(KtQuadTreeTest, ProcessCallbackDecidesWhatCounts) {
  auto a = box(0, 0), b = box(5, 5), c = box(6, 6);
  int asked = 0;
  // A process callback that answers false suppresses the notify callback and keeps the pair out of
  // the result.
  EXPECT_FALSE(query(groupOf({a, b}), nullptr, [&](const Ref<KtObject>&, const Ref<KtObject>&) {
    ++asked;
    return false;
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(pairs.empty());
  EXPECT_TRUE(query(groupOf({a, b, c}), nullptr,
                    [&](const Ref<KtObject>& o1, const Ref<KtObject>&) { return o1 == a; }));
  // All three pairs overlap; (a, b) and (a, c) are let through and (b, c) is turned down.
  EXPECT_EQ(pairs.size(), 2u);
  EXPECT_EQ(count(b, c), 0);
}

TEST_F(KtQuadTreeTest, APairSharingTwoNodesIsHandedOverInEach) {
  // Both straddle the root's vertical midline (x 400): north-west and north-east.
  auto a = box(395, 0), b = box(398, 5);
  EXPECT_TRUE(query(groupOf({a, b})));
  // Duplicates are not filtered out, so a notify callback must cope with getting the same pair
  // more than once in a single run.
  EXPECT_EQ(count(a, b), 2);
}

TEST_F(KtQuadTreeTest, ObjectRemovedByACallbackFinishesItsInnerWalkOnly) {
  auto b = box(0, 0), a = box(2, 2), c = box(4, 4);
  auto tree = KtQuadTree::recycle(-10, -10, 820, 620);
  std::vector<std::pair<KtObject*, KtObject*>> seen;
  tree->load(groupOf({b, a, c}), nullptr, [&](const Ref<KtObject>& o1, const Ref<KtObject>& o2) {
    seen.emplace_back(o1.get(), o2.get());
    // The first pair handed over is (b, a). Switching `a` off at that moment does not stop the
    // walk for `b`, which goes on to `c`, but `a` never gets its own turn, so (a, c) is missing.
    a->set_exists(false);
  });
  EXPECT_TRUE(tree->execute());
  tree->destroy();
  ASSERT_EQ(seen.size(), 2u);  // (b, a), (b, c); a is passed over as outer object
  EXPECT_EQ(seen[0], std::pair(b.get(), a.get()));
  EXPECT_EQ(seen[1], std::pair(b.get(), c.get()));
}

TEST_F(KtQuadTreeTest, NestedGroupsAreWalkedWhenTheyExist) {
  auto a = box(0, 0), b = box(5, 5), c = box(6, 6);
  auto inner = groupOf({b});
  auto hidden = groupOf({c});
  hidden->set_exists(false);
  auto outer = make<KtGroup>();
  outer->add(a);
  outer->add(inner);
  outer->add(hidden);
  EXPECT_TRUE(query(outer));
  // Only `b` is reached through its nested group; `c` overlaps both but sits in a group that does
  // not exist.
  EXPECT_EQ(pairs.size(), 1u);
  EXPECT_EQ(count(a, b), 1);
  // The group given to the query is walked whether it exists or not.
  outer->set_exists(false);
  EXPECT_TRUE(query(outer));
  // Engine objects without a box take no part.
  outer->add(make<KtBasic>());
  EXPECT_TRUE(query(outer));
  EXPECT_FALSE(query(nullptr));
}

TEST_F(KtQuadTreeTest, DivisionsBelowOneAreAnError) {
  for (int32_t divisions : {0, -3}) {
    KtQuadTree::divisions = divisions;
    int32_t cached = KtQuadTree::_NUM_CACHED_QUAD_TREES;
    EXPECT_THROW(KtQuadTree::recycle(0, 0, 100, 100), vellum::core::Error) << divisions;
    // The failing call must leave the cache count alone, so no node is lost to the error.
    EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, cached);
  }
  KtQuadTree::divisions = 0;
  EXPECT_THROW(make<KtQuadTree>(0.0, 0.0, 100.0, 100.0), vellum::core::Error);
}

TEST_F(KtQuadTreeTest, DestroyTwiceCachesOnce) {
  auto tree = KtQuadTree::recycle(0, 0, 100, 100);
  // Read after recycle(), so the tree itself is not in this number and the expected growth is
  // exactly one.
  int32_t cached = KtQuadTree::_NUM_CACHED_QUAD_TREES;
  tree->destroy();
  tree->destroy();
  EXPECT_EQ(KtQuadTree::_NUM_CACHED_QUAD_TREES, cached + 1);
  EXPECT_FALSE(tree->exists);
  // A destroyed tree has given up its lists, so running it again is an error and not an empty
  // result.
  EXPECT_THROW(tree->execute(), vellum::core::NullReferenceError);
}

TEST(KtLinkedList, DestroyReturnsTheChainInOrderInFrontOfTheCache) {
  KtLinkedList::clearCache();
  auto older = KtLinkedList::recycle();
  older->destroy();
  auto head = KtLinkedList::recycle();  // takes `older` back
  EXPECT_EQ(head, older);
  EXPECT_TRUE(head->exists);
  auto second = KtLinkedList::recycle();
  auto third = KtLinkedList::recycle();
  auto spare = KtLinkedList::recycle();
  // Put back first, so that the test can see the chain land in front of an already cached entry.
  spare->destroy();
  head->next = second;
  second->next = third;
  head->object = box(0, 0);
  third->object = box(1, 1);

  head->destroy();
  // Destroying the head caches the whole chain: three nodes plus the spare.
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 4);
  third->destroy();  // already cached: nothing
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 4);
  EXPECT_EQ(head->object, nullptr);
  EXPECT_EQ(third->object, nullptr);
  // The nodes come out as head, second, third and then the spare, so the chain kept its own order.
  EXPECT_EQ(KtLinkedList::recycle(), head);
  EXPECT_EQ(KtLinkedList::recycle(), second);
  EXPECT_EQ(KtLinkedList::recycle(), third);
  EXPECT_EQ(KtLinkedList::recycle(), spare);
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 0);
  EXPECT_NE(KtLinkedList::recycle(), nullptr);  // a new one
}

TEST(KtLinkedList, LongChainsAreReleasedWithoutDeepRecursion) {
  KtLinkedList::clearCache();
  auto head = KtLinkedList::recycle();
  auto tail = head;
  for (int i = 0; i < 200000; ++i) {
    // The nodes are made directly, not recycled, so the cache stays empty until the chain is
    // destroyed and then holds these 200000 plus the head.
    tail->next = std::make_shared<KtLinkedList>();
    tail = tail->next;
  }
  // Drops the extra reference, leaving the chain held through its head alone.
  tail = nullptr;
  head->destroy();
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 200001);
  head = nullptr;
  // Left to shared_ptr alone, freeing the first node would free the next inside its destructor,
  // and so on 200001 levels deep, enough to exhaust the stack. The links have to be undone one at
  // a time.
  KtLinkedList::clearCache();
  EXPECT_EQ(KtLinkedList::_NUM_CACHED_KT_LIST, 0);
}
