// Font paths from a name and a style word, and the registry from internal font names to files.
#include "kite/addons/ui/FontFixer.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/U.h"
#include "vellum/text/Font.h"

namespace kite::addons::ui::testing {
namespace {

class FontFixerTest : public AssetFixture {
 protected:
  // The name the platform reports for a loaded face, or an empty string if it has none. The id
  // must belong to a loadable font, since the result of the lookup is used unchecked.
  std::string internalName(const std::string& id) {
    return vellum::Assets::getFont(id)->fontName().value_or("");
  }
};

// The style word is compared without regard to case and becomes one letter after the name; unknown
// words add nothing. The folder is put in front unless the name already starts with it, so finding
// it further in does not count. An extension in the name is not taken off: "vera.ttf" with "b"
// gives "vera.ttfb".
TEST_F(FontFixerTest, FontPathsFromNameAndStyleWord) {
  struct Case {
    const char* name;
    const char* style;
    const char* expect;
  };
  const Case cases[] = {
      {"vera", "", "assets/fonts/vera"},
      {"vera", "Bold", "assets/fonts/verab"},
      {"vera", "BOLD", "assets/fonts/verab"},
      {"vera", "i", "assets/fonts/verai"},
      {"vera", "z", "assets/fonts/veraz"},
      {"vera", "italic-bold", "assets/fonts/veraz"},
      {"vera", "boldi", "assets/fonts/veraz"},
      {"vera", "all", "assets/fonts/vera"},  // "all" is a word of the font definitions only
      {"vera", "normal", "assets/fonts/vera"},
      {"vera", "fancy", "assets/fonts/vera"},
      {"assets/fonts/vera", "", "assets/fonts/vera"},
      {"x/assets/fonts/vera", "", "assets/fonts/x/assets/fonts/vera"},
      {"vera.ttf", "b", "assets/fonts/vera.ttfb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U::fontStr(c.name, c.style), c.expect) << c.name << " " << c.style;
    EXPECT_EQ(U::_font(c.name, c.style), c.expect);
  }
}

// The path with ".ttf" is tried first, then the same path with ".otf". If neither exists the first
// is returned, so a returned path is no proof that the asset is there.
TEST_F(FontFixerTest, FontFallsBackToAnExistingOtfFaceForTtfOnly) {
  addFont("assets/fonts/vera.ttf", "DejaVuSans");
  addFont("assets/fonts/myriadproi.otf", "DejaVuSans-Oblique");
  EXPECT_EQ(U::font("vera", "bold"), "assets/fonts/verab.ttf") << "missing: the computed path";
  EXPECT_EQ(U::font("vera"), "assets/fonts/vera.ttf");
  EXPECT_EQ(U::font("myriadpro", "italic"), "assets/fonts/myriadproi.otf");
  EXPECT_EQ(U::font("myriadpro", "italic", ".TTF"), "assets/fonts/myriadproi.TTF")
      << "only \".ttf\" written so falls back";
  EXPECT_EQ(U::font("vera.ttf"), "assets/fonts/vera.ttf") << "no second extension";
  EXPECT_EQ(U::font("nothing", "", ".otf"), "assets/fonts/nothing.otf");
}

TEST_F(FontFixerTest, FontRegistersTheInternalNameOfEveryFileItFinds) {
  addFont("assets/fonts/vera.ttf", "DejaVuSans");
  // The platform names a face by its family: another family keeps the names apart.
  addFont("assets/fonts/veraz.otf", "DejaVuSerif-BoldItalic");
  const std::string regular = internalName("assets/fonts/vera.ttf");
  const std::string boldItalic = internalName("assets/fonts/veraz.otf");
  ASSERT_FALSE(regular.empty());
  ASSERT_NE(regular, boldItalic);
  // With nothing registered the name comes back unchanged. The next check accepts both a null map
  // and an empty one.
  EXPECT_EQ(FontFixer::fix(regular), regular) << "nothing registered before U::font";
  EXPECT_FALSE(FontFixer::name2File && !FontFixer::name2File->empty());

  U::font("vera");
  U::font("vera", "z");  // ".ttf" missing: the ".otf" face is registered on the way
  EXPECT_EQ(FontFixer::fix(regular), "assets/fonts/vera.ttf");
  EXPECT_EQ(FontFixer::fix(boldItalic), "assets/fonts/veraz.otf");
  EXPECT_EQ(FontFixer::fix("other"), "other");
  // The two entries are "vera.ttf" and "veraz.otf".
  EXPECT_EQ(FontFixer::name2File->size(), 2u) << "a missing file registers nothing";

  (*FontFixer::name2File)["name.ttf"] = "assets/fonts/x.ttf";
  // The test for ".ttf" comes before the lookup, so even an entry under that very name is passed
  // over; ".otf" has no such rule.
  EXPECT_EQ(FontFixer::fix("name.ttf"), "name.ttf") << "a text with \".ttf\" is never looked up";
  (*FontFixer::name2File)["path.otf"] = "assets/fonts/y.otf";
  EXPECT_EQ(FontFixer::fix("path.otf"), "assets/fonts/y.otf");
}

// Both files hold the same face and so share one internal name. With the name given, add finds the
// entry for "a.ttf" and returns that; without it, add reads the name from the loaded face and the
// later file takes over.
TEST_F(FontFixerTest, AddKeepsAnEarlierEntryForAGivenNameAndReplacesForALoadedOne) {
  addFont("assets/fonts/a.ttf", "DejaVuSans");
  addFont("assets/fonts/b.ttf", "DejaVuSans");
  const std::string name = internalName("assets/fonts/a.ttf");
  EXPECT_EQ(FontFixer::add("assets/fonts/a.ttf"), "assets/fonts/a.ttf");
  EXPECT_EQ(FontFixer::add("assets/fonts/b.ttf", name), "assets/fonts/a.ttf")
      << "a given name that is registered answers at once";
  FontFixer::add("assets/fonts/b.ttf");
  EXPECT_EQ(FontFixer::fix(name), "assets/fonts/b.ttf") << "the same face again replaces it";
  EXPECT_EQ(FontFixer::add("assets/fonts/none.ttf"), "assets/fonts/none.ttf");
  // Stored as text and then marked as a font, so the asset exists but cannot be read as a face.
  // Add returns the path and the registry keeps its one entry.
  addText("assets/fonts/broken.ttf", "not a font");
  _library->entries["assets/fonts/broken.ttf"].type = "FONT";
  EXPECT_EQ(FontFixer::add("assets/fonts/broken.ttf"), "assets/fonts/broken.ttf");
  EXPECT_EQ(FontFixer::name2File->size(), 1u);
  FontFixer::reset();
  // Reset drops the map itself and does not just empty it, so code that reads the registry
  // directly has to check for null first.
  EXPECT_FALSE(FontFixer::name2File);
}

// Both shortcuts take their frame size from the image and differ in the kind of sprite; the widget
// starts without a name.
TEST_F(FontFixerTest, SpriteShortcuts) {
  auto image = vellum::core::make<vellum::display::BitmapData>(6, 4, true, 0xFF00FF00u);
  auto plain = U::fs(image);
  auto widget = U::fsx(image);
  EXPECT_EQ(plain->x, 0);
  EXPECT_EQ(plain->frameWidth, 6);
  EXPECT_EQ(widget->frameHeight, 4);
  EXPECT_FALSE(widget->name);
}

}  // namespace
}  // namespace kite::addons::ui::testing
