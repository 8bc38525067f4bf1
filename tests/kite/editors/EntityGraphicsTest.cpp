#include <gtest/gtest.h>

#include "kite/editors/EntityGraphics.h"
#include "vellum/core/Object.h"

namespace kite::editors {
namespace {

using vellum::core::make;

TEST(EntityGraphics, CopyCarriesTheSettingsButNotTheRemotePath) {
  auto g = make<EntityGraphics>();
  EXPECT_EQ(g->toString(), "kite.editors.EntityGraphics");
  g->name = "slime";
  g->skinName = "green";
  g->remotePath = "mods/x/";
  g->scaleX = 2;
  g->scaleY = 0.5;
  g->scaleSmooth = false;
  g->scaleWithHardware = true;
  g->ignoreColor = 1;

  auto c = g->copy();
  EXPECT_NE(c, g);
  EXPECT_EQ(c->name, "slime");
  EXPECT_EQ(c->skinName, "green");
  EXPECT_EQ(c->remotePath, "");
  EXPECT_EQ(c->scaleX, 2);
  EXPECT_EQ(c->scaleY, 0.5);
  EXPECT_FALSE(c->scaleSmooth);
  EXPECT_TRUE(c->scaleWithHardware);
  EXPECT_EQ(c->ignoreColor, vellum::core::Dynamic(1));

  g->destroy();
  g->destroy();
  EXPECT_EQ(g->name, "");
  EXPECT_EQ(g->skinName, "");
  EXPECT_EQ(g->remotePath, "");
  EXPECT_TRUE(g->ignoreColor.isNull());
  EXPECT_EQ(g->scaleX, 2);
  EXPECT_EQ(c->skinName, "green");
}

}  // namespace
}  // namespace kite::editors
