/*
 * Checks that the two alignment enums convert to and from integers and names, with indices
 * counting up from 0 left to right and top to bottom.
 */
#include <gtest/gtest.h>

#include "kite/util/KtHorizontalAlign.h"
#include "kite/util/KtVerticalAlign.h"
#include "vellum/core/Error.h"

using kite::util::KtHorizontalAlign;
using kite::util::KtVerticalAlign;
using vellum::core::Enum;

TEST(KtAlignTest, ByIndexAndName) {
  EXPECT_EQ(Enum<KtHorizontalAlign>::toInt(KtHorizontalAlign::LEFT), 0);
  EXPECT_EQ(Enum<KtHorizontalAlign>::toInt(KtHorizontalAlign::CENTER), 1);
  EXPECT_EQ(Enum<KtHorizontalAlign>::toInt(KtHorizontalAlign::RIGHT), 2);
  EXPECT_EQ(Enum<KtVerticalAlign>::toInt(KtVerticalAlign::TOP), 0);
  EXPECT_EQ(Enum<KtVerticalAlign>::toInt(KtVerticalAlign::CENTER), 1);
  EXPECT_EQ(Enum<KtVerticalAlign>::toInt(KtVerticalAlign::BOTTOM), 2);
  EXPECT_EQ(Enum<KtHorizontalAlign>::toString(KtHorizontalAlign::RIGHT), "RIGHT");
  EXPECT_EQ(Enum<KtVerticalAlign>::fromString("BOTTOM"), KtVerticalAlign::BOTTOM);
  EXPECT_EQ(Enum<KtVerticalAlign>::fromInt(1), KtVerticalAlign::CENTER);
  // TOP is a name of the vertical enum, so the horizontal lookup has to throw instead of falling
  // back to some default.
  EXPECT_THROW(Enum<KtHorizontalAlign>::fromString("TOP"), vellum::core::Error);
}
