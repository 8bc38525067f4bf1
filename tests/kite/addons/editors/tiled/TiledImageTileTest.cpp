/*
 * Builds tiles from small XML texts and checks which image supplies the path and size, and what is
 * left when an image or an attribute is absent.
 */
#include "kite/addons/editors/tiled/TiledImageTile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kite::addons::editors::tiled::TiledImageTile;
using vellum::core::make;
using vellum::xml::XmlElement;

TEST(TiledImageTile, TheLastImageGivesSourceAndSize) {
  struct Case {
    const char* tile;
    const char* source;
    double width, height;
    bool idSet;  // only a tile without an image gets the empty id
  };
  // In the second row the last image has no height, so the result is 0 and not the 8 of the image
  // before it: values are not merged. A width that is no number becomes NaN, and a negative height
  // is kept.
  const Case cases[] = {
      {"<tile id='3'><image source='a.png' width='32' height='16'/></tile>", "a.png", 32, 16,
       false},
      {"<tile><image source='a.png' width='8' height='8'/><image source='../b.png' width='4.5'/>"
       "</tile>",
       "../b.png", 4.5, 0, false},
      {"<tile><image/></tile>", "", 0, 0, false},
      {"<tile><image source='c.png' width='wide' height='-3'/></tile>", "c.png", NAN, -3, false},
      {"<tile id='4'><properties/></tile>", "", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    auto tile =
        make<TiledImageTile>(XmlElement::parse(std::string(c.tile), "set.tsx").element("tile"));
    EXPECT_EQ(tile->source, c.source);
    // NaN is unequal to itself, so an equality check would fail even on the right result.
    if (std::isnan(c.width))
      EXPECT_TRUE(std::isnan(tile->width));
    else
      EXPECT_EQ(tile->width, c.width);
    EXPECT_EQ(tile->height, c.height);
    EXPECT_EQ(tile->id.has_value(), c.idSet);
    if (c.idSet) {
      EXPECT_EQ(*tile->id, "");
    }
  }
}

}  // namespace
