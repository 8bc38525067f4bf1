/*
 * Checks how palettes and culture buckets print, copy and tear down. Two small builders make the
 * inputs, a palette with one swatch and a null slot and a shared list of names, and the tests hand
 * them to the objects and compare texts and pointers. Some parts are left null on purpose, so
 * printing, copying and destroying all meet gaps. Each copy is read again after its source is
 * destroyed, which would show any part the two still shared.
 */
#include "vexil/data/CultureBucket.h"

#include <gtest/gtest.h>

#include "kite/editors/ColorPalette.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::SwatchData;
using vellum::core::make;
using vellum::core::Ref;

Ref<ColorPalette> palette(const std::string& name) {
  auto colors = std::make_shared<SwatchData::Colors>(SwatchData::Colors{0xFF102030u});
  return make<ColorPalette>(name, std::make_shared<ColorPalette::Swatches>(ColorPalette::Swatches{
                                      make<SwatchData>("a", colors), nullptr}));
}

// The list is shared, so a test can keep a handle and see what a bucket does to the very list it
// was given.
std::shared_ptr<CultureBucket::Names> names(std::vector<std::string> list) {
  return std::make_shared<CultureBucket::Names>(std::move(list));
}

TEST(ColorPaletteTest, TextCopyAndDestroy) {
  EXPECT_EQ(make<SwatchData>("dummy")->toString(), "(#FFFFFF,#888888,#444444,#000000,name=dummy)");
  auto p = palette("skin");
  EXPECT_EQ(p->toString(), "Pallete(skin)[(#102030,name=a),null]");
  auto c = p->copy();
  EXPECT_EQ(c->toString(), p->toString());
  // Equal text with unequal pointers, for the swatch and for its colour list, shows the copy is
  // deep at both levels.
  EXPECT_NE((*c->list_colors)[0], (*p->list_colors)[0]);
  EXPECT_NE((*c->list_colors)[0]->colors, (*p->list_colors)[0]->colors);
  // This reference keeps the swatch alive past destroy, so its cleared colours can be seen.
  auto swatch = (*p->list_colors)[0];
  p->destroy();
  EXPECT_EQ(p->list_colors, nullptr);
  EXPECT_EQ(swatch->colors, nullptr);
  EXPECT_EQ(p->name, "skin");
  EXPECT_EQ(p->toString(), "Pallete(skin)null");
  EXPECT_EQ(c->toString(), "Pallete(skin)[(#102030,name=a),null]");
  p->destroy();
}

TEST(CultureBucketTest, ConstructorOrderAndTextForm) {
  auto male = names({"a", "b"});
  auto female = names({"c"});
  auto hide = palette("hide_x");
  // The order is id, eye, skin, hair, men, women, hide. The hide palette has no part in the text
  // form, so it is checked by pointer only.
  auto culture =
      make<CultureBucket>("north", nullptr, palette("skin_north"), nullptr, male, female, hide);
  EXPECT_EQ(culture->list_names_male, male);
  EXPECT_EQ(culture->pallete_hide, hide);
  EXPECT_EQ(culture->pallete_eye, nullptr);
  EXPECT_EQ(culture->toString(),
            "CULTURE(north)..eyes=\nnull\n..skin=\nPallete(skin_north)[(#102030,name=a),null]\n"
            "..hair=\nnull\n..men=\n[a,b]\n..women=\n[c]\n");
  auto bare = make<CultureBucket>("south");
  EXPECT_EQ(bare->toString(),
            "CULTURE(south)..eyes=\nnull\n..skin=\nnull\n..hair=\nnull\n..men=\nnull\n..women=\n"
            "null\n");
}

TEST(CultureBucketTest, CopyIsIndependent) {
  auto culture = make<CultureBucket>("north", palette("eye_north"), nullptr, nullptr,
                                     names({"a", "b"}), names({"c"}), palette("hide_north"));
  auto copy = culture->copy();
  EXPECT_EQ(copy->id, "north");
  ASSERT_TRUE(copy->pallete_hide && copy->pallete_eye);
  EXPECT_NE(copy->pallete_hide, culture->pallete_hide);
  EXPECT_EQ(copy->pallete_hide->toString(), culture->pallete_hide->toString());
  EXPECT_EQ(copy->pallete_skin, nullptr);
  copy->list_names_male->push_back("d");
  EXPECT_EQ(*culture->list_names_male, (CultureBucket::Names{"a", "b"}));
  EXPECT_EQ(*copy->list_names_female, (CultureBucket::Names{"c"}));

  auto hide = culture->pallete_hide;
  auto male = culture->list_names_male;
  culture->destroy();
  EXPECT_FALSE(culture->pallete_eye || culture->pallete_skin || culture->pallete_hair ||
               culture->pallete_hide);
  EXPECT_EQ(hide->list_colors, nullptr);
  // Destroy drops the palettes but keeps the name lists attached and empties them in place, so
  // whoever else holds such a list finds it empty too.
  EXPECT_EQ(culture->list_names_male, male);
  EXPECT_TRUE(male->empty());
  EXPECT_TRUE(culture->list_names_female->empty());
  // The copy kept its own.
  EXPECT_EQ(copy->list_names_male->size(), 3u);
  EXPECT_TRUE(copy->pallete_hide->list_colors);
}

}  // namespace
}  // namespace com::corvanta::vexil
