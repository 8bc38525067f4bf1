// The group drawn as one picture: what goes into the picture, where, and when it is redrawn.
#include "vexil/ui/CompositeGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "CountingAllocatorCount.h"
#include "kite/GameFixture.h"
#include "vellum/display/BitmapData.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtSprite;
using vellum::core::make;
using vellum::core::Ref;

class CompositeGroupTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start();
    frame(0);
  }
  static Ref<KtSprite> box(double x, double y, int32_t w, int32_t h, uint32_t colour) {
    auto s = make<KtSprite>(x, y);
    s->makeGraphic(w, h, colour, true);
    return s;
  }
  static uint32_t at(const Ref<CompositeGroup>& g, int32_t x, int32_t y) {
    return g->_composite->get_pixels()->getPixel32(x, y);
  }
};

TEST_F(CompositeGroupTest, HiddenMembersLeaveAClearPictureOfTheirBoundsAndNoneGiveTwoByTwo) {
  auto g = make<CompositeGroup>();
  auto a = box(5, 5, 10, 4, 0xFFFF0000u), b = box(12, 8, 6, 6, 0xFF00FF00u);
  a->set_visible(false);
  b->set_visible(false);
  g->add(a);
  g->add(b);
  g->update(0);
  auto pixels = g->_composite->get_pixels();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width(), 13);
  EXPECT_EQ(pixels->height(), 9);
  EXPECT_EQ(g->_composite->x, 5);
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 13; ++x) ASSERT_EQ(pixels->getPixel32(x, y), 0u) << x << "," << y;

  auto empty = make<CompositeGroup>();
  empty->composite(1);
  EXPECT_EQ(empty->_composite->get_pixels()->width(), 2);
  EXPECT_EQ(empty->_composite->get_pixels()->height(), 2);
  EXPECT_EQ(empty->_composite->get_pixels()->getPixel32(1, 1), 0u);
}

TEST_F(CompositeGroupTest, TheGroupsAlphaFadesThePictureAsAWholeAndLeavesTheMembers) {
  auto g = make<CompositeGroup>();
  auto under = box(0, 0, 10, 10, 0xFFFF0000u), over = box(5, 0, 10, 10, 0xFF0000FFu);
  g->add(under);
  g->add(over);
  g->set_alpha(0.9);
  EXPECT_DOUBLE_EQ(under->alpha, 1);
  EXPECT_DOUBLE_EQ(over->alpha, 1);
  EXPECT_DOUBLE_EQ(g->_composite->alpha, 0.9);
  // The overlap is the later member alone, opaque in the picture: the red does not show through.
  EXPECT_EQ(at(g, 7, 5), 0xFF0000FFu);
  EXPECT_EQ(at(g, 2, 5), 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(g->alpha, 0.9);
}

TEST_F(CompositeGroupTest, MembersAreStampedAtWholePixels) {
  auto g = make<CompositeGroup>();
  g->add(box(0, 0, 2, 2, 0xFFFF0000u));
  g->add(box(10.7, 0.2, 3, 2, 0xFF00FF00u));
  g->update(0);
  EXPECT_EQ(at(g, 9, 0), 0u);
  EXPECT_EQ(at(g, 10, 0), 0xFF00FF00u);
  EXPECT_EQ(at(g, 12, 0), 0xFF00FF00u);
}

TEST_F(CompositeGroupTest, ThePictureChangesOnlyAtTheUpdateAfterAnAddOrARefresh) {
  auto g = make<CompositeGroup>();
  auto first = box(0, 0, 4, 4, 0xFFFF0000u);
  g->add(first);
  g->update(0);
  auto before = g->_composite->get_pixels();
  const uint64_t version = before->version();
  auto second = box(0, 0, 4, 4, 0xFF0000FFu);
  second->set_visible(false);
  g->add(second);
  EXPECT_TRUE(g->_dirty);
  EXPECT_EQ(g->_composite->get_pixels(), before);
  EXPECT_EQ(before->version(), version) << "adding does not redraw";
  g->update(0);
  EXPECT_FALSE(g->_dirty);
  EXPECT_EQ(at(g, 1, 1), 0xFFFF0000u) << "hidden at the redraw: left out";
  second->set_visible(true);
  g->update(0);
  EXPECT_EQ(at(g, 1, 1), 0xFFFF0000u) << "shown later: still out until the next redraw";
  g->refresh();
  g->update(0);
  EXPECT_EQ(at(g, 1, 1), 0xFF0000FFu);
}

// A redraw at the picture's size (a new line in the same bubble) draws into the bitmap it has,
// cleared, so no fresh picture is taken a line and nothing of the last drawing stays; a
// redraw at another size takes a picture of that size.
TEST_F(CompositeGroupTest, ARedrawOfTheSameSizeClearsAndReusesThePicture) {
  auto g = make<CompositeGroup>();
  auto left = box(0, 0, 300, 100, 0xFFFF0000u), right = box(300, 0, 300, 100, 0xFF00FF00u);
  g->add(left);
  g->add(right);
  g->update(0);
  auto pixels = g->_composite->get_pixels();
  left->set_visible(false);
  g->refresh();
  const size_t picture = size_t{600} * 100 * sizeof(uint32_t);
  countingAllocator::minSize = picture / 2;
  const uint64_t taken = countingAllocator::countOver(1, [&] { g->update(0); });
  countingAllocator::minSize = 0;
  EXPECT_EQ(taken, 0u) << "no fresh picture for a redraw of the same size";
  EXPECT_EQ(g->_composite->get_pixels(), pixels);
  EXPECT_EQ(at(g, 10, 10), 0u) << "the hidden member's pixels are cleared";
  EXPECT_EQ(at(g, 310, 10), 0xFF00FF00u);
  right->x = 400;
  g->refresh();
  g->update(0);
  EXPECT_EQ(g->_composite->get_pixels()->width(), 700);
  EXPECT_EQ(at(g, 410, 10), 0xFF00FF00u);
}

// Members spread wider or taller than a bitmap may be (or placed at NaN): nothing is drawn,
// one line names where they came from, and a later redraw that fits draws again.
TEST_F(CompositeGroupTest, ABoxTooLargeForABitmapDrawsNothingAndSaysSoOnce) {
  struct Case {
    const char* what;
    double x, y;
  };
  for (const Case& c : {Case{"wide", 20000, 0}, Case{"tall", 0, 20000}, Case{"far", 1e30, 0},
                        Case{"not a number", std::nan(""), 0}}) {
    auto g = make<CompositeGroup>();
    g->source = "scenes.xml: line 3";
    auto a = box(0, 0, 10, 10, 0xFFFF0000u), b = box(c.x, c.y, 10, 10, 0xFF00FF00u);
    g->add(a);
    g->add(b);
    ::testing::internal::CaptureStderr();
    g->update(0);
    g->refresh();
    g->update(0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("scenes.xml: line 3: a box of ", 0), 0u) << c.what << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    ASSERT_TRUE(g->_composite->get_pixels()) << c.what;
    EXPECT_EQ(g->_composite->get_pixels()->width(), 1) << c.what;
    EXPECT_EQ(at(g, 0, 0), 0u) << c.what;
    b->x = 20;
    b->y = 0;
    g->refresh();
    g->update(0);
    EXPECT_EQ(g->_composite->get_pixels()->width(), 30) << c.what << ": fits again";
  }
}

}  // namespace
}  // namespace com::corvanta::vexil
