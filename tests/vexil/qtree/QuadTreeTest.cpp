/*
 * Pins the quadtree's rules on small trees whose shape can be worked out by hand. Most tests build
 * an 8 by 8 root, insert points whose ids tell them apart, then walk the nodes or compare the ids
 * a query returns. A node keeps its first four points and hands later ones to its children, so
 * several tests fill the root with four points just to force the next one down. The drawing tests
 * compare the bitmap pixel by pixel.
 */
#include "vexil/battle/qtree/QuadTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil::qtree {
namespace {

using vellum::core::make;
using vellum::core::Ref;

XY pt(double x, double y, int32_t kind = 0, int32_t id = 0) {
  return XY(x, y, kind, id);
}

// A root over (0, 0) to (8, 8).
Ref<QuadTree> field() {
  return make<QuadTree>(make<AABB>(4.0, 4.0, 4.0, 4.0));
}

std::vector<int32_t> ids(const QuadTree::Results& list) {
  std::vector<int32_t> out;
  for (const auto& p : *list) out.push_back(p.id);
  return out;
}

// A missing child is recorded as a failure and the parent is returned in its place, so the caller
// gets a valid reference and the test runs on.
const QuadTree::Node& childOf(const QuadTree& tree, const QuadTree::Node& node,
                              QuadTree::Quadrant q) {
  const QuadTree::Node* c = tree.child(node, q);
  EXPECT_TRUE(c);
  return c ? *c : node;
}

TEST(AABBTest, EdgesBelongToTheBoxAndTouchingBoxesIntersect) {
  AABB box;
  box.init(0, 0, 1, 2);
  EXPECT_TRUE(box.containsPoint(1, 2));
  EXPECT_TRUE(box.containsPoint(-1, -2));
  EXPECT_FALSE(box.containsPoint(1.0000001, 0));
  // Comparisons with NaN are false, so a containment test must treat a failed comparison as
  // outside.
  EXPECT_FALSE(box.containsPoint(std::nan(""), 0));
  EXPECT_FALSE(box.containsPoint(0, std::nan("")));
  AABB corner;
  // This box spans (1, 2) to (3, 6) and shares only the point (1, 2) with the first. The two moves
  // below open a gap of 0.5 on one axis, x and then y, and either gap alone must end the contact.
  corner.init(2, 4, 1, 2);
  EXPECT_TRUE(box.intersectAABB(corner));
  corner.set(2.5, 4, 1, 2);
  EXPECT_FALSE(box.intersectAABB(corner));
  corner.set(0, 4.5, 1, 2);
  EXPECT_FALSE(box.intersectAABB(corner));
}

TEST(QuadTreeTest, RootWithoutBoxCoversTheUnitSquareAroundTheOrigin) {
  auto tree = make<QuadTree>();
  EXPECT_TRUE(tree->insert(pt(1, 1)));
  EXPECT_TRUE(tree->insert(pt(-1, -1)));
  EXPECT_FALSE(tree->insert(pt(2, 0)));
  EXPECT_FALSE(tree->insert(pt(0, -2)));
  EXPECT_FALSE(tree->insert(pt(std::nan(""), 0)));
  // Refused points leave no trace in the count.
  EXPECT_EQ(tree->root()->count, 2);
}

TEST(QuadTreeTest, FifthPointSplitsAndGoesToTheFirstChildThatHoldsIt) {
  auto tree = field();
  // Right and bottom edges of the root are inside.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(tree->insert(pt(8, 8, 0, i)));
  const QuadTree::Node& root = *tree->root();
  EXPECT_FALSE(tree->child(root, QuadTree::NW));
  ASSERT_TRUE(tree->insert(pt(6, 1, 0, 4)));
  // The split adds nodes, so the root is asked for again instead of being read through the
  // reference taken before it.
  ASSERT_TRUE(tree->child(*tree->root(), QuadTree::NW));
  // A split makes all four children at once: 1 + 4 = 5 nodes, three of them still empty here.
  EXPECT_EQ(tree->nodeCount(), 5u);
  // Splitting does not move the points the root already holds.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tree->root()->points[i].id, i);
  const QuadTree::Node& ne = childOf(*tree, *tree->root(), QuadTree::NE);
  EXPECT_EQ(ne.count, 1);
  EXPECT_EQ(ne.depth, 1);
  // The north-east quarter runs from (4, 0) to (8, 4), which gives centre (6, 2) and half size 2.
  EXPECT_EQ(ne.center_x, 6);
  EXPECT_EQ(ne.center_y, 2);
  EXPECT_EQ(ne.halfSize_x, 2);
  for (auto q : {QuadTree::NW, QuadTree::SW, QuadTree::SE})
    EXPECT_EQ(childOf(*tree, *tree->root(), q).count, 0) << q;
  EXPECT_FALSE(tree->insert(pt(9, 4)));
}

TEST(QuadTreeTest, PointsOnTheDividingLinesGoWestAndNorth) {
  struct Case {
    double x, y;
    const char* child;
  };
  // (4, 4) touches all four children and goes to the first one asked, nw. (4, 6) lies between sw
  // and se, (6, 4) between ne and se; (6, 6) is inside se alone.
  const Case cases[] = {{4, 4, "nw"}, {4, 6, "sw"}, {6, 4, "ne"}, {4, 1, "nw"}, {6, 6, "se"}};
  for (const auto& c : cases) {
    auto tree = field();
    for (int i = 0; i < 4; ++i) tree->insert(pt(0, 0));
    ASSERT_TRUE(tree->insert(pt(c.x, c.y, 0, 9)));
    // Names are joined, so a point stored in two children would give a text that matches no row.
    std::string got;
    const QuadTree::Node& root = *tree->root();
    if (childOf(*tree, root, QuadTree::NW).count) got = "nw";
    if (childOf(*tree, root, QuadTree::NE).count) got += "ne";
    if (childOf(*tree, root, QuadTree::SW).count) got += "sw";
    if (childOf(*tree, root, QuadTree::SE).count) got += "se";
    EXPECT_EQ(got, c.child) << c.x << "," << c.y;
  }
}

TEST(QuadTreeTest, QueryIsDepthFirstFiltersByKindAndAppends) {
  auto tree = field();
  // Four in the root, then one in each child and a second split in nw.
  tree->insert(pt(1, 1, 2, 0));
  tree->insert(pt(7, 7, 1, 1));
  tree->insert(pt(2, 6, 2, 2));
  tree->insert(pt(6, 2, 3, 3));
  tree->insert(pt(7, 1, 2, 4));    // ne
  tree->insert(pt(1, 7, 1, 5));    // sw
  tree->insert(pt(1, 0.5, 2, 6));  // nw
  tree->insert(pt(0.5, 1, 2, 7));
  tree->insert(pt(3, 3, 2, 8));
  tree->insert(pt(0.2, 0.2, 2, 9));
  tree->insert(pt(0.3, 0.3, 2, 10));  // nw's fifth: nw splits
  ASSERT_TRUE(tree->child(childOf(*tree, *tree->root(), QuadTree::NW), QuadTree::NW));
  AABB all;
  all.init(4, 4, 4, 4);
  // A node's own points come first, then its children in the order nw, ne, sw, se. So nw's 6 to 9
  // and its child's 10 precede 4 and 5, although those were inserted earlier.
  EXPECT_EQ(ids(tree->queryRange(all)), (std::vector<int32_t>{0, 1, 2, 3, 6, 7, 8, 9, 10, 4, 5}));
  EXPECT_EQ(ids(tree->queryRange(all, 2)), (std::vector<int32_t>{0, 2, 6, 7, 8, 9, 10, 4}));
  EXPECT_EQ(ids(tree->queryRange(all, QuadTree::DEFENDER)), (std::vector<int32_t>{1, 5}));

  auto kept = std::make_shared<std::vector<XY>>();
  kept->push_back(pt(0, 0, 0, 99));
  AABB corner;
  corner.init(0, 0, 1, 1);  // (1, 1) lies on its corner
  // Kind -1 lets every kind through. The caller's list is returned itself, with the matches added
  // behind the 99 it already held.
  auto result = tree->queryRange(corner, -1, kept);
  EXPECT_EQ(result, kept);
  EXPECT_EQ(ids(result), (std::vector<int32_t>{99, 0, 6, 7, 9, 10}));
}

TEST(QuadTreeTest, BoxTouchingANodeAlongAnEdgeStillScansIt) {
  auto tree = field();
  // These four fill the root, so the next point can only be found by descending into ne. An
  // intersection test that asked for a shared area would skip that node and lose the point.
  for (int i = 0; i < 4; ++i) tree->insert(pt(0, 0));
  tree->insert(pt(8, 3, 0, 7));  // into ne, on the root's right edge
  AABB outside;
  outside.init(9, 3, 1, 1);  // from x 8 to 10: touches the root and ne only along x = 8
  EXPECT_EQ(ids(tree->queryRange(outside)), std::vector<int32_t>{7});
}

// The model refills one tree every step: a reset drops the old points and nodes, takes the new
// box, and the tree then splits and answers as a new one would.
TEST(QuadTreeTest, ResetEmptiesTheTreeForANewFill) {
  auto tree = field();
  for (int i = 0; i < 30; ++i) tree->insert(pt(0.25 * i, 0.2 * i, 2, i));
  // More than five nodes means that a child has split too, so the reset has deeper levels to drop.
  ASSERT_GT(tree->nodeCount(), 5u);
  tree->reset(10, 10, 2, 2);  // (8, 8) to (12, 12)
  EXPECT_EQ(tree->nodeCount(), 1u);
  EXPECT_EQ(tree->root()->count, 0);
  EXPECT_EQ(tree->bounds->center_x, 10);
  EXPECT_EQ(tree->bounds->halfSize_y, 2);
  // (1, 1) was inside the old box but is outside the new one.
  EXPECT_FALSE(tree->insert(pt(1, 1)));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(tree->insert(pt(9 + 0.5 * i, 9, 2, 40 + i)));
  AABB all;
  all.init(10, 10, 5, 5);
  EXPECT_EQ(ids(tree->queryRange(all)), (std::vector<int32_t>{40, 41, 42, 43, 44}));
  // The fifth point, (11, 9), is the one that splits the new root, and it falls in the quarter
  // from (10, 8) to (12, 10).
  EXPECT_EQ(childOf(*tree, *tree->root(), QuadTree::NE).count, 1);
}

TEST(QuadTreeTest, CoincidentPointsStopSplittingAtTheDepthLimit) {
  auto tree = field();
  // Each level from 0 to MAX_DEPTH keeps four of these points, 4 * (MAX_DEPTH + 1) in all, which
  // leaves 200 - 4 = 196 for the deepest node's overflow list. Without a limit, equal points could
  // never be parted by splitting.
  const int n = 4 * QuadTree::MAX_DEPTH + 200;
  for (int i = 0; i < n; ++i) ASSERT_TRUE(tree->insert(pt(4, 4, 0, i))) << i;
  // (4, 4) is the centre of the root, then the south-east corner of each deeper node.
  int depth = 0;
  const QuadTree::Node* node = tree->root();
  // Children come four at a time, so a node without nw is a leaf.
  while (tree->child(*node, QuadTree::NW)) {
    node = tree->child(*node, depth == 0 ? QuadTree::NW : QuadTree::SE);
    ++depth;
  }
  EXPECT_EQ(depth, QuadTree::MAX_DEPTH);
  EXPECT_EQ(node->depth, QuadTree::MAX_DEPTH);
  EXPECT_EQ(tree->overflowOf(*node).size(), size_t(n - 4 * (QuadTree::MAX_DEPTH + 1)));
  AABB at;
  at.init(4, 4, 0, 0);
  auto found = ids(tree->queryRange(at));
  ASSERT_EQ(found.size(), size_t(n));
  // All points lie on one path down from the root, so depth-first order equals insertion order,
  // provided the overflow is read after the node's own four.
  for (int i = 0; i < n; ++i) EXPECT_EQ(found[i], i);
}

TEST(QuadTreeTest, DestroyEmptiesTheWholeTree) {
  auto tree = field();
  for (int i = 0; i < 9; ++i) tree->insert(pt(1 + i * 0.5, 1, 0, i));
  ASSERT_GT(tree->nodeCount(), 1u);
  tree->destroy();
  EXPECT_FALSE(tree->root());
  EXPECT_EQ(tree->nodeCount(), 0u);
  EXPECT_FALSE(tree->bounds);
  // A destroyed tree refuses points and answers queries with an empty list until a reset gives it
  // a box again.
  EXPECT_FALSE(tree->insert(pt(1, 1)));
  AABB all;
  all.init(4, 4, 4, 4);
  EXPECT_TRUE(tree->queryRange(all)->empty());
  tree->destroy();  // twice is harmless
  tree->reset(4, 4, 4, 4);
  EXPECT_TRUE(tree->insert(pt(1, 1)));
}

// Leaves the picture in the test's temporary folder for a person to look at; no check reads it
// back. Binary mode keeps the bytes from being changed by newline translation.
void writePng(const vellum::display::BitmapData& bitmap, const std::string& name) {
  auto bytes = bitmap.encode(bitmap.rect());
  std::ofstream(::testing::TempDir() + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

constexpr uint32_t LINE = 0xFF404040;
constexpr uint32_t FILL = 0xFF000000;

TEST(QuadTreeDrawTest, RootShowsAFrameOnAllFourSides) {
  auto tree = field();
  tree->insert(pt(1, 1, QuadTree::DEFENDER));
  auto bitmap = make<vellum::display::BitmapData>(16, 16, false, 0xFF000000);
  tree->draw(*bitmap, LINE, FILL, 2);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t want = (x == 0 || y == 0 || x == 15 || y == 15) ? LINE : FILL;
      // At scale 2 the point (1, 1) lands on pixel (2, 2), and a defender shows as cyan.
      if (x == 2 && y == 2) want = 0xFF00FFFF;
      ASSERT_EQ(bitmap->getPixel32(x, y), want) << x << "," << y;
    }
}

TEST(QuadTreeDrawTest, ChildrenDrawTheirLeftAndTopLinesThenPointsByKind) {
  auto tree = field();
  tree->insert(pt(1, 1, QuadTree::DEFENDER));
  tree->insert(pt(7, 7, QuadTree::ENEMY));
  tree->insert(pt(3, 5, 3));
  tree->insert(pt(0.5, 6.9, QuadTree::ENEMY));
  tree->insert(pt(6, 1, QuadTree::DEFENDER));  // splits: into ne
  auto bitmap = make<vellum::display::BitmapData>(16, 16, false, 0xFF000000);
  tree->draw(*bitmap, LINE, FILL, 2);
  writePng(*bitmap, "qtree_debug.png");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The children's fills reach the root's right and bottom edge and cover its frame there.
      uint32_t want = (x == 0 || y == 0 || x == 8 || y == 8) ? LINE : FILL;
      if ((x == 2 && y == 2) || (x == 12 && y == 2)) want = 0xFF00FFFF;
      // Scaled positions are cut down, not rounded: (0.5, 6.9) becomes (1, 13.8) and lights pixel
      // (1, 13). Enemies are red, and the point of kind 3 below is white.
      if ((x == 14 && y == 14) || (x == 1 && y == 13)) want = 0xFFFF0000;
      if (x == 6 && y == 10) want = 0xFFFFFFFF;
      ASSERT_EQ(bitmap->getPixel32(x, y), want) << x << "," << y;
    }
}

}  // namespace
}  // namespace com::corvanta::vexil::qtree
