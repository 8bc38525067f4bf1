/*
 * Builds DefaultMapInfo objects from four sizes and checks the filled-in tile count and style,
 * then pins the exact text that toString gives.
 */
#include "vexil/data/DefaultMapInfo.h"

#include <gtest/gtest.h>

namespace com::corvanta::vexil {
namespace {

TEST(DefaultMapInfo, DefaultsAndTextForm) {
  auto info = vellum::core::make<DefaultMapInfo>(20, 15, 48, 48);
  EXPECT_EQ(info->tilesPerSquare, 1);
  EXPECT_EQ(info->tilesetStyle, "ev2");
  EXPECT_EQ(info->toString(),
            "DefaultMapInfo\n{\n sizeInSquares=(20,15)\n squareSize=(48,48)\n tilesPerSquare=1\n"
            " tilesetStyle=ev2\n");
  // Zero and negative sizes are printed as given, so the constructor neither rejects nor clamps
  // them.
  auto odd = vellum::core::make<DefaultMapInfo>(0, -3, -1, 7, 4, "ev1");
  EXPECT_EQ(odd->toString(),
            "DefaultMapInfo\n{\n sizeInSquares=(0,-3)\n squareSize=(-1,7)\n tilesPerSquare=4\n"
            " tilesetStyle=ev1\n");
}

}  // namespace
}  // namespace com::corvanta::vexil
