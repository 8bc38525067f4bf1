/*
 * Checks a named set of color indexes together with the palette and swatch it may own. Tones are
 * read and written by fixed places in one list, which grows when a write needs it. Copying must
 * give separate objects, because destroying a feature also empties or destroys the ones it was
 * given. A last test copies a plain color layer value.
 */
#include "kite/editors/ColorFeature.h"

#include <gtest/gtest.h>

#include "kite/editors/ColorPalette.h"
#include "kite/editors/EntityGraphics.h"

namespace kite::editors {
namespace {

using kite::addons::ui::SwatchData;
using vellum::core::make;
using Indexes = ColorFeature::Indexes;

TEST(ColorFeature, TonesReadAndGrowTheList) {
  auto f = make<ColorFeature>("cape");
  EXPECT_TRUE(f->colors->empty());
  EXPECT_EQ(f->get_hilight(), -1);
  EXPECT_EQ(f->get_shadowDark(), -1);
  // shadowDark is place 3, so writing it to an empty list pads places 0 to 2 with 0. That is why
  // hilight changes from -1, meaning no entry, to 0.
  EXPECT_EQ(f->set_shadowDark(5), 5);
  EXPECT_EQ(*f->colors, (Indexes{0, 0, 0, 5}));
  EXPECT_EQ(f->get_hilight(), 0);

  auto g = make<ColorFeature>("trim", std::make_shared<Indexes>(Indexes{2, 3}));
  // Writing a place that exists does not lengthen the list, so the later tones still read -1.
  g->set_hilight(7);
  EXPECT_EQ(*g->colors, (Indexes{7, 3}));
  EXPECT_EQ(g->get_shadowMid(), -1);
  auto h = make<ColorFeature>("long", std::make_shared<Indexes>(Indexes{1, 2, 3, 4, 5, 6}));
  h->set_midtone(9);
  EXPECT_EQ(*h->colors, (Indexes{1, 9, 3, 4, 5, 6}));
}

TEST(ColorFeature, Text) {
  EXPECT_EQ(make<ColorFeature>("cape", std::make_shared<Indexes>(Indexes{0, 1, 2, 3}))->toString(),
            "\nCF(cape:0,1,2,3) palette=\n...null");
  EXPECT_EQ(make<ColorFeature>("cape", std::make_shared<Indexes>(Indexes{4}))->toString(),
            "\nCF(cape:4,-1,-1,-1) palette=\n...null");
  auto palette = make<ColorPalette>("skin", std::make_shared<ColorPalette::Swatches>());
  // A null list is accepted and prints as four missing tones.
  EXPECT_EQ(make<ColorFeature>("c", nullptr, "skin", palette)->toString(),
            "\nCF(c:-1,-1,-1,-1) palette=\n...Pallete(skin)[]");
}

TEST(ColorFeature, CopyIsIndependentAndDestroyReleasesWhatItOwns) {
  auto list = std::make_shared<Indexes>(Indexes{1, 2});
  auto swatch = make<SwatchData>("s");
  auto palette = make<ColorPalette>(
      "p", std::make_shared<ColorPalette::Swatches>(ColorPalette::Swatches{make<SwatchData>("a")}));
  // The feature keeps the caller's list, palette and swatch instead of duplicating them, so
  // destroy is visible through the local references below.
  auto f = make<ColorFeature>("cape", list, "p", palette, swatch);
  auto c = f->copy();
  EXPECT_NE(c->colors, f->colors);
  EXPECT_NE(c->palette, f->palette);
  EXPECT_NE(c->swatch, f->swatch);
  EXPECT_EQ(c->palette->toString(), palette->toString());
  c->set_hilight(9);
  EXPECT_EQ(f->get_hilight(), 1);

  f->destroy();
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(swatch->colors, nullptr);
  EXPECT_EQ(palette->list_colors, nullptr);
  EXPECT_EQ(f->colors, nullptr);
  EXPECT_EQ(f->name, "cape");
  EXPECT_EQ(f->palette_name, "p");
  // The copy still reads 9 after the source is gone, since its list is its own.
  EXPECT_EQ(c->get_hilight(), 9);
  f->destroy();
}

TEST(EntityColorLayer, CopyKeepsEveryValue) {
  EntityColorLayer layer{"cape", "", "meta", 1.5, 3};
  EntityColorLayer copy = EntityGraphics::copyEntityColorLayer(layer);
  copy.name = "other";
  EXPECT_EQ(layer.name, "cape");
  EXPECT_EQ(copy.asset_src, "");
  // An alpha above 1 is carried over without being limited.
  EXPECT_EQ(copy.alpha, 1.5);
  EXPECT_EQ(copy.sort, 3);
}

}  // namespace
}  // namespace kite::editors
