#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TempFolder.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/DefaultFonts.h"
#include "vellum/text/Font.h"

using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;
using vellum::text::DefaultFonts;
using vellum::text::Font;

namespace fonttest {

const std::string DEJAVU = "/usr/share/fonts/truetype/dejavu/";

// A display-list font wrapper of a game font: path and stored name set before the base runs.
class GameFontWrapper : public Font {
  VELLUM_CLASS(GameFontWrapper)
 public:
  void init() {
    _fontPath = DEJAVU + "DejaVuSansCondensed.ttf";
    name = "Test Condensed Regular";
    Font::init(std::nullopt);
  }
};

// A font of a file named before it is read, as the game's registered font assets are.
class NamedFileFont : public Font {
 public:
  void init(const std::string& file, const std::string& stored) {
    _fontPath = file;
    name = stored;
    Font::init(std::nullopt);
  }
};

class NotAFont : public vellum::core::Object {
  VELLUM_CLASS(NotAFont)
};

class NoInstance : public vellum::core::Object {
  VELLUM_CLASS(NoInstance)
};

size_t registeredCount() {
  return Font::enumerateFonts().size();
}

}  // namespace fonttest

using namespace fonttest;

VELLUM_DEFINE_CLASS(fonttest::GameFontWrapper, "test.GameFontWrapper", vellum::text::Font) {
  c.constructor();
}
VELLUM_DEFINE_CLASS(fonttest::NotAFont, "test.NotAFont", vellum::core::Object) {
  c.constructor();
}
VELLUM_DEFINE_CLASS(fonttest::NoInstance, "test.NoInstance", vellum::core::Object) {
  c.constructor([](const vellum::core::DynamicArray&) { return Ref<NoInstance>(); });
}

TEST(VellumFont, RegisterFontByClass) {
  const size_t before = registeredCount();
  Font::registerFont(GameFontWrapper::staticClass());
  auto fonts = Font::enumerateFonts();
  ASSERT_EQ(fonts.size(), before + 1);
  EXPECT_TRUE(Reflect::is<GameFontWrapper>(fonts.back().get()));
  EXPECT_EQ(fonts.back()->fontName(), "Test Condensed Regular");
  EXPECT_TRUE(fonts.back()->src());
  EXPECT_FALSE(fonts.back()->fontStyle);
  EXPECT_FALSE(fonts.back()->fontType);

  Font::registerFont(NoInstance::staticClass());
  EXPECT_EQ(registeredCount(), before + 1) << "a class that makes nothing is ignored";
  EXPECT_THROW(Font::registerFont(NotAFont::staticClass()), vellum::core::Error);
  EXPECT_THROW(Font::registerFont(loom::text::Font::staticClass()), vellum::core::Error);
  EXPECT_EQ(registeredCount(), before + 1);
}

TEST(VellumFont, FindFontByNamePathOrFileName) {
  Font::registerFont(GameFontWrapper::staticClass());
  auto registered = Font::enumerateFonts().back();
  const std::string path = DEJAVU + "DejaVuSansCondensed.ttf";
  // The first matching entry wins, so an earlier registration of the same class may answer.
  for (const std::string& key :
       {std::string("Test Condensed Regular"), path, std::string("DejaVuSansCondensed.ttf")}) {
    SCOPED_TRACE(key);
    auto found = Font::findFont(key);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fontPath(), path);
    EXPECT_TRUE(Reflect::is<GameFontWrapper>(found.get()));
  }
  const size_t before = registeredCount();
  // Exact bytes: another case is no match, and no such file exists either.
  EXPECT_FALSE(Font::findFont("test condensed regular"));
  EXPECT_FALSE(Font::findFont("dejavusanscondensed.ttf"));
  EXPECT_FALSE(Font::findFont(""));
  EXPECT_EQ(registeredCount(), before) << "names that load nothing are not registered";
}

// Text formats come from layouts and mods, so a name loaded as a file is an asset id that
// resolves below the asset roots only.
TEST(VellumFont, AnUnknownAssetIdIsLoadedFromTheAssetRootsAndRegistered) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  const testfiles::TempFolder dir("evig-findfont");
  fs::create_directories(dir / "assets/fonts");
  fs::copy_file(DEJAVU + "DejaVuMathTeXGyre.ttf", dir / "assets/fonts/math.ttf",
                fs::copy_options::overwrite_existing);
  fs::current_path(dir);
  const size_t before = registeredCount();
  auto loaded = Font::findFont("assets/fonts/math.ttf");
  const size_t afterLoad = registeredCount();
  for (const std::string& refused :
       {DEJAVU + "DejaVuMathTeXGyre.ttf", std::string("assets/../assets/fonts/math.ttf"),
        std::string("assets/fonts/math.ttf\0", 22), std::string("fonts/math.ttf")})
    EXPECT_FALSE(Font::findFont(refused)) << refused;
  fs::current_path(home);

  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->src());
  EXPECT_EQ(loaded->fontName(), "DejaVu Math TeX Gyre");
  EXPECT_EQ(loaded->fontPath(), "assets/fonts/math.ttf");
  EXPECT_EQ(afterLoad, before + 1);
  EXPECT_EQ(Font::findFont("assets/fonts/math.ttf"), loaded);
  EXPECT_EQ(Font::findFont("math.ttf"), loaded);
  EXPECT_EQ(Font::findFont("DejaVu Math TeX Gyre"), loaded);
  EXPECT_EQ(registeredCount(), before + 1);
  // The registry outlives the test: the next run in this process must load the file again.
  Font::truncateRegisteredFonts(before);
}

TEST(VellumFont, FromLoomFontCopiesNameAndGlyphsButNotThePath) {
  auto loom = loom::text::Font::fromFile(DEJAVU + "DejaVuSerif.ttf");
  auto font = Font::fromLoomFont(*loom);
  EXPECT_EQ(font->name, "DejaVu Serif");
  EXPECT_EQ(font->src(), loom->src());
  EXPECT_FALSE(font->fontPath());
  EXPECT_EQ(font->fontPathWithoutDirectory(), "");
}

TEST(VellumFont, FontNameReadsAndWritesTheName) {
  auto font = make<Font>(std::optional<std::string>("A"));
  EXPECT_EQ(font->fontName(), "A");
  font->set_fontName("B");
  EXPECT_EQ(font->name, "B");
  Reflect::setProperty(*font, "fontName", "C");
  EXPECT_EQ(font->name, "C");
  EXPECT_EQ(Reflect::getField(*font, "name").asString(), "C");
  Reflect::setProperty(*font, "fontName", nullptr);
  EXPECT_FALSE(font->name);
}

TEST(DefaultFonts, EngineFontsResolveToTheirStandInsByNameOnly) {
  struct Case {
    std::string_view name;
    const char* family;
  };
  for (const Case& c :
       {Case{DefaultFonts::SANS, "DejaVu Sans"}, Case{DefaultFonts::PIXEL, "DejaVu Sans Mono"}}) {
    SCOPED_TRACE(c.name);
    auto font = Font::findFont(std::string(c.name));
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->src());
    EXPECT_EQ(font->name, std::string(c.name));
    EXPECT_EQ(font->familyName(), c.family);
    EXPECT_FALSE(font->fontPath());
    EXPECT_FALSE(font->src()->bold() || font->src()->italic());
    EXPECT_EQ(Font::findFont(std::string(c.name)), font);
    for (const char* suffix : {" Bold", " Italic", " Bold Italic"})
      EXPECT_TRUE(Font::findFont(std::string(c.name) + suffix)) << suffix;
  }
  EXPECT_EQ(DefaultFonts::fallback(), Font::findFont("Kite Sans"));
  EXPECT_FALSE(Font::findFont("Kite Pixel Family"));
}

TEST(VellumFont, StylesUseTheFamilysFacesElseSynthesise) {
  auto sans = Font::findFont("Kite Sans");
  ASSERT_TRUE(sans);
  auto bold = Font::findFont("Kite Sans Bold");
  auto italic = Font::findFont("Kite Sans Italic");
  auto boldItalic = Font::findFont("Kite Sans Bold Italic");

  struct Case {
    bool bold, italic;
    Ref<Font> expected;
  };
  for (const Case& c : {Case{false, false, sans}, Case{true, false, bold},
                        Case{false, true, italic}, Case{true, true, boldItalic}}) {
    SCOPED_TRACE(::testing::Message() << c.bold << c.italic);
    auto styled = sans->styledFace(c.bold, c.italic);
    EXPECT_EQ(styled.face, c.expected->src());
    EXPECT_FALSE(styled.synthBold);
    EXPECT_FALSE(styled.synthItalic);
  }
  // A face that is already bold stays as it is.
  auto already = bold->styledFace(true, false);
  EXPECT_EQ(already.face, bold->src());
  EXPECT_FALSE(already.synthBold);
  // Italic asked of the bold face: the bold italic file, not a slanted bold.
  EXPECT_EQ(bold->styledFace(false, true).face, boldItalic->src());

  // A family of which only the regular face is known is synthesised.
  auto serif = Font::fromFile(DEJAVU + "DejaVuSerif.ttf");
  auto styled = serif->styledFace(true, true);
  EXPECT_EQ(styled.face, serif->src());
  EXPECT_TRUE(styled.synthBold);
  EXPECT_TRUE(styled.synthItalic);

  EXPECT_FALSE(make<Font>()->styledFace(true, false).face);
}

// A program registers every font it ships, unread: a style search judges them by their style
// and keeps only the face it picks, so one bold text does not load every font for good.
TEST(VellumFont, AStyleSearchKeepsOnlyTheFaceItPicks) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("evig-stylesearch");
  for (const char* file : {"DejaVuSerifCondensed.ttf", "DejaVuSerifCondensed-Bold.ttf",
                           "DejaVuSerifCondensed-Italic.ttf", "DejaVuSansMono-Bold.ttf"})
    fs::copy_file(DEJAVU + file, dir / file, fs::copy_options::overwrite_existing);
  const size_t before = registeredCount();
  auto regular = Font::fromFile((dir / "DejaVuSerifCondensed.ttf").string());
  auto other = make<NamedFileFont>((dir / "DejaVuSansMono-Bold.ttf").string(), "Other Bold");
  auto italic = make<NamedFileFont>((dir / "DejaVuSerifCondensed-Italic.ttf").string(), "Italic");
  auto bold = make<NamedFileFont>((dir / "DejaVuSerifCondensed-Bold.ttf").string(), "Bold");
  for (const auto& f : {other, italic, bold}) Font::registerFont(f);
  ASSERT_TRUE(regular->src());

  const auto styled = regular->styledFace(true, false);
  ASSERT_TRUE(styled.face);
  EXPECT_TRUE(styled.face->bold());
  EXPECT_FALSE(styled.face->italic());
  EXPECT_FALSE(styled.synthBold);
  EXPECT_EQ(styled.face->familyName(), regular->src()->familyName());
  EXPECT_EQ(italic->style().family, regular->src()->familyName());
  EXPECT_TRUE(italic->style().italic);
  // The fonts passed over were read for their style alone: with their files gone they have
  // no face, while the one picked kept its own.
  for (const char* file : {"DejaVuSansMono-Bold.ttf", "DejaVuSerifCondensed-Italic.ttf",
                           "DejaVuSerifCondensed-Bold.ttf"})
    fs::remove(dir / file);
  EXPECT_FALSE(other->src());
  EXPECT_FALSE(italic->src());
  EXPECT_EQ(bold->src(), styled.face);
  EXPECT_EQ(regular->styledFace(true, false).face, styled.face) << "found again by its style";
  Font::truncateRegisteredFonts(before);
}
