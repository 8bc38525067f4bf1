/*
 * Checks that a sprite's resize settings start at their defaults, that the resize point is stored
 * as a copy the caller can't change afterwards, and that destroying the sprite lets go of its
 * owner without ending the owner's life.
 */
#include "kite/addons/ui/KtUISprite.h"

#include <gtest/gtest.h>

#include "kite/math/KtPoint.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {
namespace {

using kite::math::KtPoint;
using vellum::core::make;

TEST(KtUISpriteTest, ResizeSettingsKeepCopiesAndDestroyDropsTheOwner) {
  auto sprite = make<KtUISprite>(0.0, 0.0);
  EXPECT_EQ(sprite->resize_ratio_axis, KtUISprite::RESIZE_RATIO_Y);
  EXPECT_FALSE(sprite->resize_point);
  EXPECT_EQ(sprite->set_resize_ratio(2.5), 2.5);
  EXPECT_EQ(sprite->resize_ratio, 2.5);
  auto point = KtPoint::get(0.25, 1);
  auto kept = sprite->set_resize_point(point);
  ASSERT_TRUE(kept);
  EXPECT_NE(kept, point);
  point->set(9, 9);
  EXPECT_EQ(kept->x, 0.25);
  // None leaves the point as it is.
  EXPECT_EQ(sprite->set_resize_point(nullptr), kept);
  // The test holds its own reference, so the pointer expiring below shows that destroy() cleared
  // it, not that the owner died.
  auto owner = make<KtPoint>(0, 0);
  sprite->ptr_owner = owner;
  EXPECT_FALSE(sprite->ptr_owner.expired());
  sprite->destroy();
  EXPECT_TRUE(sprite->ptr_owner.expired());
  EXPECT_TRUE(owner);  // not owned: still there
  EXPECT_EQ(vellum::core::Reflect::createInstance("kite.addons.ui.KtUISprite")->getClass().name(),
            "kite.addons.ui.KtUISprite");
}

}  // namespace
}  // namespace kite::addons::ui
