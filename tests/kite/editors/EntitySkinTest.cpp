#include "kite/editors/EntitySkin.h"

#include <gtest/gtest.h>

#include "kite/editors/EntityGraphics.h"

namespace kite::editors {
namespace {

using vellum::core::make;

TEST(EntitySkin, NewSkinsAndTheirDefinitionsDestroy) {
  auto skin = make<EntitySkin>();
  EXPECT_FALSE(skin->name.has_value());
  EXPECT_EQ(skin->width, 0);
  EXPECT_EQ(skin->scaleX, 1);
  EXPECT_EQ(skin->scaleY, 1);
  EXPECT_FALSE(skin->blend.has_value());
  EXPECT_EQ(skin->color_change_mode, EntityGraphics::COLOR_CHANGE_NONE);

  auto g = make<EntityGraphics>();
  EXPECT_EQ(g->map_skins, nullptr);
  g->map_skins = std::make_shared<EntityGraphics::SkinMap>();
  skin->list_colors = std::make_shared<std::vector<uint32_t>>(2, 0xff000000u);
  (*g->map_skins)["hd"] = skin;
  g->destroy();
  EXPECT_EQ(g->map_skins, nullptr);
  EXPECT_EQ(skin->list_colors, nullptr);
  g->destroy();
}

}  // namespace
}  // namespace kite::editors
