/*
 * Checks how the font table names its classes, registers a wrapper for each row and answers
 * lookups. A test first puts the font files it needs in place with copyFont, then calls library(),
 * and reads the registered wrappers back with newFonts(). Fonts are then looked up through
 * Font::findFont, the library's getFont or vellum::Assets::getFont, which differ in whether they
 * share objects and keep the file path. A row keeps its stored name even when its file is absent.
 */
#include "evig1/FontAsset.h"

#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "evig1/FontAssetWrapper.h"
#include "vellum/core/Reflect.h"

namespace {

using vellum::core::Reflect;
using vellum::text::Font;

using FontAssetTest = AssetFolder;

// A plain TEST, since names need no font folder or library; it has its own suite name because
// GoogleTest does not let TEST and TEST_F share one.
TEST(FontAssetNames, FollowTheIdWithSlashesAndDotsFlattened) {
  EXPECT_EQ(FontAsset::classNameOf("assets/fonts/verdanaz.ttf"),
            "__ASSET__assets_fonts_verdanaz_ttf");
  EXPECT_EQ(FontAsset::classNameOf("assets/fonts/verdanaz.ttf", true),
            "__ASSET__VELLUM__assets_fonts_verdanaz_ttf");
  for (size_t row = 0; row < FontAssetWrapper::COUNT; ++row) {
    std::string id(FontAssetWrapper::idOf(row));
    EXPECT_EQ(FontAssetWrapper::classes()[row]->name(), FontAsset::classNameOf(id, true));
    // The wrappers run on past FontAsset's own rows, so the lookup of the plain class stops at its
    // count.
    if (row < FontAsset::COUNT) {
      EXPECT_TRUE(Reflect::findClass(FontAsset::classNameOf(id))) << id;
    }
  }
  EXPECT_EQ(FontAssetWrapper::idOf(31), "kite/fonts/kitesans.ttf");
}

TEST_F(FontAssetTest, BuildingTheTableRegistersThe32WrappersInTableOrder) {
  // Copied before library() so that row 0 finds its file and has a face; without the file a row is
  // registered with no src().
  copyFont("assets/fonts/jhenghei.ttf");
  library();
  auto fonts = newFonts();
  // Stops the test here if the count is off, since rows 30 and the last are read directly further
  // down.
  ASSERT_EQ(fonts.size(), 32u);
  for (size_t row = 0; row < fonts.size(); ++row) {
    // The cast on the next line is unchecked, so the type has to be confirmed first.
    ASSERT_TRUE(Reflect::is<FontAssetWrapper>(fonts[row].get()));
    EXPECT_EQ(static_cast<FontAssetWrapper&>(*fonts[row]).row(), row);
    if (row < FontAsset::COUNT) {
      EXPECT_EQ(fonts[row]->name, std::string(FontAsset::table()[row].name));
    }
  }
  EXPECT_EQ(fonts.front()->name, "Microsoft JhengHei");
  EXPECT_TRUE(fonts.front()->src());
  EXPECT_EQ(fonts[30]->name, "Kite Pixel");
  EXPECT_EQ(fonts.back()->name, "Kite Sans");
  EXPECT_TRUE(fonts.back()->src());
  EXPECT_FALSE(fonts.back()->fontPath());
}

TEST_F(FontAssetTest, AGameFontIsFoundByStoredNameIdOrFileNameExactly) {
  copyFont("assets/fonts/verdanaz.ttf", "DejaVuSans-BoldOblique.ttf");
  library();
  auto wrapper = newFonts()[29];
  for (const char* key : {"Verdana Bold Italic", "assets/fonts/verdanaz.ttf", "verdanaz.ttf"}) {
    auto found = Font::findFont(key);
    ASSERT_TRUE(found) << key;
    // An earlier table of the process may answer first: same row, same kind.
    ASSERT_TRUE(Reflect::is<FontAssetWrapper>(found.get())) << key;
    EXPECT_EQ(static_cast<FontAssetWrapper&>(*found).row(), 29u) << key;
    EXPECT_TRUE(found->src()) << key;
  }
  // The key differs from the stored name only in case. Some other font may still answer it, so the
  // check fails only if a wrapper does.
  auto lower = Font::findFont("verdana bold italic");
  EXPECT_FALSE(lower && Reflect::is<FontAssetWrapper>(lower.get()));
  auto byId = Font::findFont("kite/fonts/kitepixel.ttf");
  EXPECT_FALSE(byId && Reflect::is<FontAssetWrapper>(byId.get()))
      << "the engine's wrappers carry no path";
  ASSERT_TRUE(Font::findFont("Kite Pixel"));
  EXPECT_TRUE(Font::findFont("Kite Pixel")->src());
}

TEST_F(FontAssetTest, GetFontMakesANewFontWithTheStoredNameAtEveryCall) {
  // The file's own family name is DejaVu's: the stored name wins.
  copyFont("assets/fonts/georgia.ttf", "DejaVuSerif.ttf");
  auto lib = library();
  auto a = lib->getFont("assets/fonts/georgia.ttf");
  auto b = lib->getFont("assets/fonts/georgia.ttf");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  for (const auto& f : {a, b}) {
    EXPECT_EQ(f->name, "Georgia");
    EXPECT_EQ(f->fontPath(), "assets/fonts/georgia.ttf");
    EXPECT_EQ(f->fontPathWithoutDirectory(), "georgia.ttf");
    ASSERT_TRUE(f->src());
    // The two names come from different places: Georgia is the stored name, DejaVu Serif the
    // family of the file copied in.
    EXPECT_EQ(f->familyName(), "DejaVu Serif");
  }
  EXPECT_EQ(a->src(), b->src()) << "the fonts of one file share its face, read once";

  // The calls below name no library, so this one is registered as the default before they run.
  loom::Assets::registerLibrary("default", lib);
  auto display = vellum::Assets::getFont("assets/fonts/georgia.ttf", false);
  EXPECT_EQ(display->name, "Georgia");
  // Unlike the font from the library's own getFont above, this one carries no path.
  EXPECT_FALSE(display->fontPath());
  EXPECT_TRUE(display->src());
  // Without the false argument, repeated calls return the same font object, whereas the library's
  // getFont makes a new one each time.
  auto cached = vellum::Assets::getFont("assets/fonts/georgia.ttf");
  EXPECT_EQ(vellum::Assets::getFont("assets/fonts/georgia.ttf"), cached);
  auto none = vellum::Assets::getFont("kite/sounds/beep.ogg");
  ASSERT_TRUE(none) << "no font for the id gives an empty font";
  EXPECT_FALSE(none->name);
  EXPECT_FALSE(none->src());
}

// No font file is copied here, so row 11 has its name and path but no face.
TEST_F(FontAssetTest, AMissingFontFileRegistersItsWrapperWithoutGlyphs) {
  auto lib = library();
  auto fonts = newFonts();
  ASSERT_EQ(fonts.size(), 32u);
  EXPECT_EQ(fonts[11]->name, "MoolBoran");
  EXPECT_FALSE(fonts[11]->src());
  EXPECT_EQ(fonts[11]->fontPath(), "assets/fonts/moolboran.ttf");
  EXPECT_EQ(fonts[11]->fontPathWithoutDirectory(), "moolboran.ttf");
  auto font = lib->getFont("assets/fonts/moolboran.ttf");
  // A missing file still gives a font rather than null, so a caller has to test src() to learn
  // whether there are glyphs.
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "MoolBoran");
  EXPECT_FALSE(font->src());
}

}  // namespace
