/*
 * Checks how a Lexicon reads its index and answers from it, without touching the disk. The fixture
 * puts an index text and one flag image into an in-memory Files, and the Lexicon reads them
 * through callbacks bound to it. Tests call loadIndex themselves, since some look at the state
 * before it or set checkMissing first. The default locale is static, so a load on one instance
 * shows in Lexicon::defaultLocale for the others. The distance test needs no fixture, as
 * stringDiff is static.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LexiconTestUtil.h"
#include "vellum/core/Error.h"

using lexicon::Lexicon;
using lexicon_test::Files;
using V = std::vector<std::string>;

namespace {

const char* const INDEX = R"(<data>
  <file id="ui" value="ui.tsv"/>
  <locale id="en-US" is_default="true" font="sans">
    <ui language="Language" region="Region"/>
    <label id="en-US,en-GB" language="English" region="United States"/>
    <label id="de-DE" language="Englisch" region="Vereinigte Staaten"/>
    <extra font="serif"/>
  </locale>
  <locale id="de-DE">
    <ui language="Sprache"/>
    <label id="de-DE" language="Deutsch" region="Deutschland"/>
    <label id="en-US" language="German"/>
  </locale>
  <locale id="fr-FR" is_default="true"/>
  <note id="hello">
    <text id="en-US,de-DE" title="Hi" body="Line one$NLine two"/>
    <text id="fr-FR, ja-JP" title="Salut" body="Corps"/>
  </note>
</data>)";

class LexiconIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.texts["loc/index.xml"] = INDEX;
    files.texts["loc/_flags/en-US.png"] = "png";
    lex = files.make();
    lex->directory = "loc/";
  }
  // make() hands lex callbacks that keep a pointer to this object, so texts changed later are seen
  // and it must outlive lex. Declared first, it is destroyed last.
  Files files;
  vellum::core::Ref<Lexicon> lex;
};

}  // namespace

TEST_F(LexiconIndexTest, ReadsLocalesIconsFilesAndTheDefault) {
  // Set before loading, as flag images are looked up while the index is read: only en-US has one,
  // so the other two paths are recorded, in index order.
  lex->checkMissing = true;
  lex->loadIndex();
  auto locales = lex->get_locales();
  std::sort(locales.begin(), locales.end());
  EXPECT_EQ(locales, (V{"de-DE", "en-US", "fr-FR"}));
  EXPECT_EQ(lex->getIcon("en-US"), "loc/_flags/en-US.png");
  EXPECT_FALSE(lex->getIcon("de-DE"));
  EXPECT_FALSE(lex->getIcon("xx-XX"));
  EXPECT_EQ(*lex->missingFiles, (V{"loc/_flags/de-DE.png", "loc/_flags/fr-FR.png"}));
  // The last locale marked default wins; an empty locale takes it.
  EXPECT_EQ(Lexicon::defaultLocale, "fr-FR");
  EXPECT_EQ(lex->locale, "fr-FR");
  ASSERT_EQ(lex->listFiles->size(), 1u);
  EXPECT_EQ(lex->listFiles->front().attribute("value"), "ui.tsv");
  EXPECT_EQ(lex->getIndexAttribute("en-US", "font"), "sans");
  // The third argument names a child element: extra's serif is read instead of the locale's own
  // sans.
  EXPECT_EQ(lex->getIndexAttribute("en-US", "font", "extra"), "serif");
  EXPECT_EQ(lex->getIndexAttribute("en-US", "none"), "");
  EXPECT_EQ(lex->getIndexNode("de-DE").attribute("id"), "de-DE");
  EXPECT_THROW(lex->getIndexNode("xx-XX"), vellum::core::NullReferenceError);
}

TEST_F(LexiconIndexTest, AMissingIndexIsAnErrorAndNoDefaultKeepsTheOldOne) {
  Files empty;
  auto other = empty.make();
  other->directory = "loc/";
  try {
    other->loadIndex();
    FAIL();
  } catch (const vellum::core::Error& e) {
    EXPECT_EQ(e.message(), "loc/index.xml: Couldn't load index.xml!");
  }
  // The failed load has already made an empty listFiles but no locale table, so get_locales throws
  // rather than giving an empty list.
  ASSERT_TRUE(other->listFiles);
  EXPECT_TRUE(other->listFiles->empty());
  EXPECT_THROW(other->get_locales(), vellum::core::NullReferenceError);

  empty.texts["loc/index.xml"] = "<data><locale id=\"ja-JP\"/></data>";
  other->loadIndex();
  EXPECT_EQ(Lexicon::defaultLocale, "en-US");
}

TEST_F(LexiconIndexTest, NotesPerCodeWithLineBreaks) {
  EXPECT_EQ(lex->getNoteTitle("en-US", "hello"), "ERROR:(hello) for (en-US) title not found");
  EXPECT_EQ(lex->getNoteBody("en-US", "hello"), "ERROR:(hello) for (en-US) body not found");
  lex->loadIndex();
  // The id of a text is a comma-separated list, so one element answers for both en-US and de-DE.
  EXPECT_EQ(lex->getNoteTitle("de-DE", "hello"), "Hi");
  EXPECT_EQ(lex->getNoteBody("en-US", "hello"), "Line one\nLine two");
  EXPECT_EQ(lex->getNoteTitle("fr-FR", "hello"), "Salut");
  // No trimming after the comma.
  EXPECT_FALSE(lex->getNoteTitle("ja-JP", "hello"));
  EXPECT_EQ(lex->getNoteTitle(" ja-JP", "hello"), "Salut");
  EXPECT_FALSE(lex->getNoteBody("en-US", "other"));
}

TEST_F(LexiconIndexTest, LocaleFormat) {
  const std::pair<const char*, const char*> cases[] = {{"EN-us", "en-US"},
                                                       {"pt-br", "pt-BR"},
                                                       {"en-US", "en-US"},
                                                       {"en", "en"},
                                                       {"zh-Hant-TW", "zh-Hant-TW"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Lexicon::localeFormat(in), out) << in;
}

TEST_F(LexiconIndexTest, LocaleNames) {
  lex->loadIndex();
  // loadIndex has just set locale to fr-FR, the last default. An empty reading stands for this
  // locale, and de-DE has no label for fr-FR, so German would not be found.
  lex->locale = "en-US";
  struct Case {
    const char* key;
    const char* described;
    const char* reading;
    const char* expected;
  };
  // The names sit under the described locale, in the label whose id lists the reading locale:
  // $LANGUAGE for de-DE read in en-US takes German from de-DE's second label. Native names use the
  // label for the locale's own code, here Deutsch.
  const Case cases[] = {
      {"$UI_LANGUAGE", "de-DE", "", "Sprache"},
      {"$UI_REGION", "de-DE", "", "$UI_REGION"},
      {"$UI_LANGUAGE", "fr-FR", "", "$UI_LANGUAGE"},
      {"$LANGUAGE", "de-DE", "", "German"},
      {"$LANGUAGE_NATIVE", "de-DE", "", "Deutsch"},
      {"$LANGUAGE", "en-US", "en-GB", "English"},
      {"$LANGUAGE_BILINGUAL", "de-DE", "", "German (Deutsch)"},
      {"$LANGUAGE_BILINGUAL", "en-US", "en-US", "English"},
      {"$LANGUAGE_BILINGUAL", "fr-FR", "", ""},
      // The reading label has no region: the key, whatever the native label holds.
      {"$REGION", "de-DE", "", "$REGION"},
      {"$REGION_NATIVE", "de-DE", "", "Deutschland"},
      {"$LANGUAGE_REGION", "de-DE", "", "German($REGION)"},
      {"$LANGUAGE_REGION", "en-US", "", "English(United States)"},
      {"$LANGUAGE_REGION_NATIVE", "de-DE", "", "Deutsch(Deutschland)"},
      {"$OTHER", "de-DE", "", "$OTHER"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lex->getIndexString(c.key, std::string(c.described), std::string(c.reading)),
              c.expected)
        << c.key << " " << c.described;
  EXPECT_THROW(lex->getIndexString("$LANGUAGE", std::string("xx-XX")),
               vellum::core::NullReferenceError);
}

TEST_F(LexiconIndexTest, IndexFlagsResolveByKeyAndCode) {
  lex->loadIndex();
  lex->locale = "en-US";
  EXPECT_EQ(lex->matchIndexString("$LANGUAGE_NATIVE:DE-DE"), "Deutsch");
  EXPECT_EQ(lex->matchIndexString("$LANGUAGE_REGION:EN-US"), "English(United States)");
  EXPECT_EQ(lex->matchIndexString("$LANGUAGE"), "$LANGUAGE");
  // An unknown code returns the whole flag here, while getIndexString throws for it.
  EXPECT_EQ(lex->matchIndexString("$REGION:XX-XX"), "$REGION:XX-XX");
  // Through the lookup: the flag is upper-cased first.
  EXPECT_EQ(lex->get(std::string("$language:de-de"), std::string("index")), "German");
}

TEST(LexiconDistanceTest, StringDiff) {
  struct Case {
    const char* a;
    const char* b;
    bool caseSensitive;
    double expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A differing character counts by its distance times a power of ten that shrinks to the right: G
  // to U is 14 times 100, B to S is 17 times 10, together 1570. The order of arguments matters: an
  // empty second text is infinitely far, an empty first one is at 0.
  const Case cases[] = {
      {"en-GB", "en-US", false, 1570},
      {"en-gb", "EN-US", false, 1570},
      {"en-US", "en-US", true, 0},
      {"en-US", "", true, inf},
      {"", "en-US", true, 0},
      {"ab", "a", true, 98 * 10},
      // 10^10 wraps to 1410065408 in 32 bits.
      {"b", "aaaaaaaaaa", true, 1410065408},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lexicon::stringDiff(c.a, c.b, c.caseSensitive), c.expected) << c.a << "/" << c.b;
  // Long texts wrap without overflow.
  std::string a(40, 'z'), b(40, 'a');
  EXPECT_TRUE(std::isfinite(Lexicon::stringDiff(a, b)));
}
