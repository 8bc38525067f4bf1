/*
 * Edits the colour data of single skins built in code, without XML, and checks both the results
 * and which objects are shared, copied or destroyed. A feature holds positions into the skin's
 * list_colors, so reading or writing a swatch through a feature goes by way of those positions.
 * The fixture gives a skin three colours and a feature "cape" whose positions include a negative
 * one and one past the end. Several tests keep their own reference to a feature, palette or colour
 * list, to see from outside what an edit does to it.
 */
#include "kite/editors/EntitySkin.h"

#include <gtest/gtest.h>

#include "kite/editors/ColorFeature.h"
#include "kite/editors/ColorPalette.h"
#include "kite/editors/EntityGraphics.h"

namespace kite::editors {
namespace {

using kite::addons::ui::SwatchData;
using vellum::core::make;
using vellum::core::Ref;
using Colors = EntitySkin::Colors;
using Indexes = ColorFeature::Indexes;

Ref<ColorFeature> feature(const std::string& name, Indexes indexes) {
  return make<ColorFeature>(name, std::make_shared<Indexes>(std::move(indexes)));
}

Ref<SwatchData> swatch(Colors colors) {
  return make<SwatchData>("s", std::make_shared<Colors>(std::move(colors)));
}

class EntitySkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin->list_colors = std::make_shared<Colors>(Colors{0xFF111111u, 0xFF222222u, 0xFF333333u});
    skin->addColorFeature(cape);
  }
  Ref<EntitySkin> skin = make<EntitySkin>();
  // Position 2 goes with the swatch's first colour, -1 with none, 0 with the third, and 7 lies
  // beyond the three colours of the skin.
  Ref<ColorFeature> cape = feature("cape", {2, -1, 0, 7});
};

TEST(EntitySkin, NewSkinsAndTheirText) {
  auto s = make<EntitySkin>();
  EXPECT_EQ(s->scaleX, 1);
  EXPECT_EQ(s->scaleY, 1);
  EXPECT_EQ(s->using_structure, "");
  EXPECT_EQ(s->color_change_mode, EntityGraphics::COLOR_CHANGE_NONE);
  EXPECT_FALSE(s->list_colors || s->list_original_pixel_colors || s->list_color_layers ||
               s->list_color_features);
  EXPECT_FALSE(s->blend.has_value());

  EXPECT_EQ(s->hexColor(0xABC), "0x000ABC");
  // The alpha byte decides the length: eight digits when it is not 0, otherwise six.
  EXPECT_EQ(s->hexColor(0x80FF8800u), "0x80FF8800");
  EXPECT_EQ(s->hexColor(0), "0x000000");
  s->list_colors = std::make_shared<Colors>();
  EXPECT_EQ(s->colorString(), "");
  *s->list_colors = {0xFF0000u, 0xFF00FF00u};
  EXPECT_EQ(s->colorString(), "0xFF0000,0xFF00FF00");
  *s->list_colors = {0};
  EXPECT_EQ(s->colorString(), "0x000000");
}

TEST_F(EntitySkinTest, SwatchesReadAndWriteThroughTheFeature) {
  auto read = skin->getSwatchFromColorFeature("cape");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name, "");
  // Following {2, -1, 0, 7}: the third colour, 0 for -1, the first colour, and 0 for the position
  // past the end.
  EXPECT_EQ(*read->colors, (Colors{0xFF333333u, 0, 0xFF111111u, 0}));

  skin->changeColorFeature("cape", swatch({0xA, 0xB, 0xC, 0xD}));
  // Writing grows the list to reach position 7 and fills the gap with 0. 0xB belongs to -1 and is
  // dropped, and position 1, which the feature does not use, keeps its colour.
  EXPECT_EQ(*skin->list_colors, (Colors{0xC, 0xFF222222u, 0xA, 0, 0, 0, 0, 0xD}));
  skin->changeColorFeature("cape", swatch({1, 2}));
  // A shorter swatch does not leave the rest alone: its missing third and fourth colours write 0
  // to positions 0 and 7.
  EXPECT_EQ(*skin->list_colors, (Colors{0, 0xFF222222u, 1, 0, 0, 0, 0, 0}));

  EXPECT_EQ(skin->getSwatchFromColorFeature("hood"), nullptr);
  skin->list_colors = nullptr;
  EXPECT_EQ(skin->getSwatchFromColorFeature("cape"), nullptr);
  // With no colour list, reading gives null but writing makes a list, again eight long.
  skin->changeColorFeature("cape", swatch({5}));
  EXPECT_EQ(*skin->list_colors, (Colors{0, 0, 5, 0, 0, 0, 0, 0}));
}

TEST_F(EntitySkinTest, FeatureEditsFindTheFirstOfTheName) {
  // Two features may share a name; the edits below then act on the first one.
  auto twin = feature("cape", {1});
  skin->addColorFeature(twin);
  ASSERT_EQ(skin->list_color_features->size(), 2u);

  auto palette = make<ColorPalette>("blues", std::make_shared<ColorPalette::Swatches>());
  skin->changeColorFeaturePalette("cape", palette);
  // The feature takes the palette object itself, not a copy, and its palette_name follows the
  // palette.
  EXPECT_EQ(cape->palette, palette);
  EXPECT_EQ(cape->palette_name, "blues");
  EXPECT_EQ(twin->palette, nullptr);
  auto reds = make<ColorPalette>("reds", std::make_shared<ColorPalette::Swatches>());
  // The optional last argument renames the feature together with the change of palette.
  skin->changeColorFeaturePalette("cape", reds, "armor2");
  EXPECT_EQ(palette->list_colors, nullptr);  // the old palette is destroyed
  EXPECT_EQ(cape->name, "armor2");
  EXPECT_EQ(cape->palette, reds);

  // "cape" is now the twin; the replacement is a copy and the old one is destroyed.
  auto with = feature("hood", {3});
  skin->replaceColorFeature("cape", with);
  EXPECT_EQ(twin->colors, nullptr);
  EXPECT_EQ(skin->list_color_features->at(1)->name, "hood");
  EXPECT_NE(skin->list_color_features->at(1), with);

  skin->removeColorFeature("armor2");
  EXPECT_EQ(cape->colors, nullptr);
  ASSERT_EQ(skin->list_color_features->size(), 1u);
  EXPECT_EQ(skin->list_color_features->at(0)->name, "hood");

  // Names no feature has change nothing.
  skin->removeColorFeature("none");
  skin->replaceColorFeature("none", with);
  // An unknown name must be noticed before anything else is touched.
  skin->changeColorFeaturePalette("none", palette);
  EXPECT_EQ(skin->list_color_features->size(), 1u);
}

TEST_F(EntitySkinTest, TheObjectsAFeatureHoldsChangeNothing) {
  auto palette = make<ColorPalette>(
      "blues", std::make_shared<ColorPalette::Swatches>(ColorPalette::Swatches{swatch({1})}));
  skin->changeColorFeaturePalette("cape", palette);
  // Giving a feature the palette it already has must not destroy that palette as the old one. The
  // call stops there, so the new name is not taken either.
  skin->changeColorFeaturePalette("cape", palette, "renamed");
  EXPECT_EQ(cape->palette, palette);
  ASSERT_TRUE(palette->list_colors);
  EXPECT_EQ(palette->list_colors->size(), 1u);
  EXPECT_EQ(cape->name, "cape");

  // Replacing a feature by itself would otherwise destroy the object that is meant to stay.
  skin->replaceColorFeature("cape", cape);
  EXPECT_EQ(skin->list_color_features->at(0), cape);
  EXPECT_EQ(*cape->colors, (Indexes{2, -1, 0, 7}));
}

TEST_F(EntitySkinTest, CopyIsIndependentAndDestroyEmptiesInPlace) {
  skin->name = "hero";
  skin->blend = vellum::display::BlendMode::Screen;
  skin->scaleX = 2;
  skin->list_color_layers =
      std::make_shared<EntitySkin::Layers>(EntitySkin::Layers{{"cape", "c", "", 1.5, 2}});
  auto c = skin->copy();
  EXPECT_EQ(c->name, "hero");
  EXPECT_EQ(c->blend, vellum::display::BlendMode::Screen);
  EXPECT_EQ(c->scaleX, 2);
  EXPECT_NE(c->list_colors, skin->list_colors);
  EXPECT_NE(c->list_color_features->at(0), cape);
  // Unlike a copy through XML, this one keeps an alpha above 1, the blend mode and the scale.
  EXPECT_EQ(c->list_color_layers->at(0).alpha, 1.5);
  c->list_color_features->at(0)->set_hilight(1);
  EXPECT_EQ(cape->get_hilight(), 2);

  auto colors = skin->list_colors;
  skin->destroy();
  // The list is emptied before the skin lets go of it, so others who hold it see it empty too. The
  // copy has lists of its own and keeps its three colours.
  EXPECT_TRUE(colors->empty());
  EXPECT_EQ(cape->colors, nullptr);
  EXPECT_FALSE(skin->list_colors || skin->list_color_layers || skin->list_color_features);
  EXPECT_EQ(skin->name, "hero");
  EXPECT_EQ(c->list_colors->size(), 3u);
  EXPECT_EQ(c->list_color_features->size(), 1u);
  skin->destroy();
}

}  // namespace
}  // namespace kite::editors
