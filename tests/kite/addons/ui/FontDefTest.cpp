// Font definitions from layout elements and from texts, their style letters and copies.
#include "kite/addons/ui/FontDef.h"

#include <gtest/gtest.h>

#include "kite/addons/ui/AssetFixture.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextField.h"

namespace kite::addons::ui::testing {
namespace {

using kite::text::KtTextBorderStyle;
using vellum::core::make;
using vellum::core::Ref;
using vellum::text::TextFormatAlign;
using vellum::xml::XmlElement;

// Provides the regular, bold and bold italic files of one base name. There is no italic file
// "verai.ttf", so tests that expect that path check the computed string, not a loaded face.
class FontDefTest : public AssetFixture {
 protected:
  void SetUp() override {
    AssetFixture::SetUp();
    addFont("assets/fonts/vera.ttf", "DejaVuSans");
    // Other families, so that each face reports a name of its own.
    addFont("assets/fonts/verab.ttf", "DejaVuSerif-Bold");
    addFont("assets/fonts/veraz.ttf", "DejaVuSansMono-BoldOblique");
  }
  static Ref<FontDef> read(const std::string& attributes) {
    return FontDef::fromXML(XmlElement::parse("<text " + attributes + "/>", "t").firstElement());
  }
  // Starts from a given path with ".ttf" as the extension, so that the rebuilding of the path can
  // be tested without an element.
  static Ref<FontDef> withFile(const std::string& file) {
    return make<FontDef>(std::string("f"), ".ttf", file);
  }
};

// Pins the defaults for missing attributes: size 8, opaque white, left aligned, neither bold nor
// italic, no border.
TEST_F(FontDefTest, FromAnElementWithOnlyAFont) {
  auto def = read("font='vera'");
  EXPECT_EQ(def->name, "vera");
  EXPECT_EQ(def->file, "assets/fonts/vera.ttf");
  EXPECT_EQ(def->get_size(), 8);
  EXPECT_EQ(def->format->color, 0xFFFFFFFFu);
  EXPECT_EQ(def->format->align, TextFormatAlign::LEFT);
  EXPECT_FALSE(*def->format->bold);
  EXPECT_FALSE(*def->format->italic);
  EXPECT_EQ(def->border->style, KtTextBorderStyle::NONE);

  // Without a font the name and file stay empty instead of becoming a path with no name in it. The
  // alignment word is matched whatever its case.
  auto none = read("size='12' align='Center' color='#00ff00' border='shadow'");
  EXPECT_EQ(none->name, "");
  EXPECT_EQ(none->file, "");
  EXPECT_EQ(none->get_size(), 12);
  EXPECT_EQ(none->format->align, TextFormatAlign::CENTER);
  EXPECT_EQ(none->format->color, 0xFF00FF00u);
  EXPECT_EQ(none->border->style, KtTextBorderStyle::SHADOW);
}

TEST_F(FontDefTest, TheTwoStyleTablesStayApart) {
  // The path reads "italic-bold" as bold italic; the style flags do not.
  auto def = read("font='vera' style='italic-bold'");
  // The flags have the last word on the file. "italic-bold" is unknown to them, so the plain file
  // remains although the path table alone would give "veraz"; "both" is unknown to the path table,
  // yet the flags turn the file into "veraz.ttf".
  EXPECT_EQ(def->file, "assets/fonts/vera.ttf");
  EXPECT_FALSE(*def->format->bold);
  EXPECT_FALSE(*def->format->italic);
  auto both = read("font='vera' style='both'");
  EXPECT_EQ(both->file, "assets/fonts/veraz.ttf") << "\"both\" is known only to the flags";
  EXPECT_TRUE(*both->format->bold && *both->format->italic);
  auto bold = read("font='vera' style='Bold'");
  EXPECT_EQ(bold->file, "assets/fonts/verab.ttf");
}

// The service maps the name "sans" to "vera", and style "b" then leads to "verab.ttf". Only for
// that file does the size grow, from 10 to 12, which shows that the size is asked for with the
// finished path and not with the name from the layout. The definition itself keeps the name
// "sans".
TEST_F(FontDefTest, TheLocaleServiceMayChangeFontAndSize) {
  class Service : public ILexicon {
   public:
    std::optional<std::string> get(const std::optional<std::string>& f,
                                   const std::optional<std::string>&, bool) override {
      return f;
    }
    std::string getFont(const std::string& name) override { return name == "sans" ? "vera" : name; }
    int32_t getFontSize(const std::string& file, int32_t size) override {
      return file == "assets/fonts/verab.ttf" ? size + 2 : size;
    }
    std::string get_locale() const override { return "xx"; }
  };
  auto state = make<KtUIState>();
  // The service is static and is installed before the switch; the frame after it gives the new
  // state its turn before the element is read.
  KtUIState::static_tongue = std::make_shared<Service>();
  KtG::switchState(state);
  frame(17);
  auto def = read("font='sans' style='b' size='10'");
  EXPECT_EQ(def->name, "sans");
  EXPECT_EQ(def->file, "assets/fonts/verab.ttf");
  EXPECT_EQ(def->get_size(), 12);
  // A file the service has no rule for keeps the size it was asked with.
  EXPECT_EQ(KtUI::fontSize("x", 9), 9);
}

// Setting a style takes off the extension and any style letter at the end, then adds the new
// letter and the extension again: "verab.ttf" with "i" becomes "verai.ttf", and no style gives
// back "vera.ttf". The old letter is recognised by spelling alone, so a base name that happens to
// end in one is shortened.
TEST_F(FontDefTest, StyleLettersAndFileRebuilding) {
  auto def = withFile("assets/fonts/vera.ttf");
  def->setFontStyle(std::string("bold"));
  EXPECT_EQ(def->file, "assets/fonts/verab.ttf");
  def->setFontStyle(std::string("i"));
  EXPECT_EQ(def->file, "assets/fonts/verai.ttf");
  def->setFontStyle(std::nullopt);
  EXPECT_EQ(def->file, "assets/fonts/vera.ttf");

  auto jheng = withFile("assets/fonts/jhenghei.ttf");
  jheng->setFontStyle(std::string("b"));
  EXPECT_EQ(jheng->file, "assets/fonts/jhengheb.ttf") << "a base name ending in i loses it";

  // The extension comes from the path and not from the definition: a path without one stays
  // without, and an empty path becomes just the style letter.
  auto bare = withFile("assets/fonts/vera");
  EXPECT_EQ(bare->getFontExtension(bare->file), "");
  bare->setFontStyle(std::string("z"));
  EXPECT_EQ(bare->file, "assets/fonts/veraz");
  auto empty = withFile("");
  empty->setFontStyle(std::string("all"));
  EXPECT_EQ(empty->file, "z");

  // Extensions are matched by exact case, but the style letter before them is not: "fooB.otf"
  // gives "b".
  EXPECT_EQ(def->getFontStyle(std::string("X.OTF")), "") << "\".OTF\" is no extension";
  EXPECT_EQ(def->getFontStyle(std::string("fooB.otf")), "b");
  EXPECT_EQ(def->getFontStyle(std::nullopt), "");
  // Stripping removes every trailing extension, while getFontExtension reports only the last one.
  EXPECT_EQ(def->stripFontExtensions(std::string("a.ttf.otf.ttf")), "a");
  EXPECT_EQ(def->stripFontExtensions(std::nullopt), std::nullopt);
  EXPECT_EQ(def->getFontExtension(std::string("a.otf.ttf")), ".ttf");
}

// The two U::font calls come first because they register the internal names; without them fromStr
// could not lead from a name to its file. The resulting names differ in form: the regular face
// loses its extension, the bold one keeps it.
TEST_F(FontDefTest, FromStrFollowsRegisteredNamesToTheirFiles) {
  U::font("vera");
  U::font("vera", "b");
  const std::string regular = *vellum::Assets::getFont("assets/fonts/vera.ttf")->fontName();
  const std::string bold = *vellum::Assets::getFont("assets/fonts/verab.ttf")->fontName();

  auto a = make<FontDef>(std::string());
  a->fromStr(regular);
  EXPECT_EQ(a->name, "assets/fonts/vera");
  EXPECT_EQ(a->file, "assets/fonts/vera.ttf");
  EXPECT_FALSE(*a->format->bold);

  auto b = make<FontDef>(std::string());
  b->fromStr(bold);
  EXPECT_EQ(b->name, "assets/fonts/verab.ttf");
  EXPECT_EQ(b->file, "assets/fonts/verab.ttf");
  EXPECT_TRUE(*b->format->bold);

  // An unregistered name leaves the name alone, but its last letter is still read as a style: the
  // "i" of "Facei" turns "x.ttf" into "xi.ttf".
  auto c = make<FontDef>(std::string("kept"), ".ttf", "assets/fonts/x.ttf");
  c->fromStr("Unknown Facei");
  EXPECT_EQ(c->name, "kept");
  EXPECT_EQ(c->file, "assets/fonts/xi.ttf") << "only the flags, through them the file";

  // Starting at the limit makes the call return before any work. The last check asks whether the
  // bold flag is set at all, not whether it is false.
  auto d = make<FontDef>(std::string("kept"), ".ttf", "assets/fonts/x.ttf");
  d->fromStr(regular, FontDef::MAX_DEPTH);
  EXPECT_EQ(d->name, "kept");
  EXPECT_EQ(d->file, "assets/fonts/x.ttf");
  EXPECT_FALSE(d->format->bold) << "a call at the depth limit changes nothing";
}

TEST_F(FontDefTest, CopiesFromTextsAndClones) {
  U::font("vera", "b");
  auto text = make<kite::text::KtText>(0, 0, 0, std::string("x"));
  text->setFormat(std::string("assets/fonts/verab.ttf"), 14, kite::util::KtColor(0xFF112233u));
  text->setBorderStyle(KtTextBorderStyle::OUTLINE, kite::util::KtColor(0xFF445566u), 2, 0.5);
  auto def = FontDef::copyFromKtText(text);
  EXPECT_EQ(def->file, "assets/fonts/verab.ttf");
  EXPECT_TRUE(*def->format->bold);
  EXPECT_EQ(def->get_size(), 14);
  EXPECT_EQ(def->border->style, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(def->border->size, 2);
  EXPECT_EQ(def->border->quality, 0.5);

  // The format and the border are copied too, not shared: setting the copy's sizes to 30 and 7
  // leaves 14 and 2 in the original.
  auto copy = def->clone();
  EXPECT_EQ(copy->name, def->name);
  EXPECT_EQ(copy->file, def->file);
  EXPECT_EQ(copy->extension, def->extension);
  EXPECT_EQ(copy->get_size(), 14);
  EXPECT_EQ(copy->border->color, def->border->color);
  copy->format->size = 30;
  copy->border->size = 7;
  EXPECT_EQ(def->get_size(), 14);
  EXPECT_EQ(def->border->size, 2);

  auto target = make<kite::text::KtText>(0, 0, 0, std::string("y"));
  // Starts from 5 so that the final 1 proves the size was reset; it is neither the old value nor
  // the definition's 2.
  target->borderSize = 5;
  EXPECT_EQ(def->applyKt(target), target);
  EXPECT_EQ(target->get_size(), 14);
  EXPECT_EQ(target->borderStyle, KtTextBorderStyle::OUTLINE);
  EXPECT_EQ(target->borderSize, 1) << "applyKt leaves size and quality to setFormat";
  EXPECT_NE(def->toString().find("file:assets/fonts/verab.ttf"), std::string::npos);
}

}  // namespace
}  // namespace kite::addons::ui::testing
