#include <gtest/gtest.h>

#include "LexiconTestUtil.h"
#include "vellum/core/Error.h"

using lexicon::Lexicon;

namespace {

class LexiconLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lex = vellum::core::make<Lexicon>(lexicon::Framework::Custom);
    lex->indexData = std::make_shared<std::map<std::string, vellum::core::Ref<Lexicon::TextMap>>>();
    auto map = std::make_shared<Lexicon::TextMap>();
    (*lex->indexData)["ui"] = map;
    ui = map.get();
  }

  std::optional<std::string> get(const std::string& flag, bool safe = true) {
    return lex->get(flag, std::string("ui"), safe);
  }

  vellum::core::Ref<Lexicon> lex;
  Lexicon::TextMap* ui = nullptr;
};

}  // namespace

TEST_F(LexiconLookupTest, FlagsContextsAndEmptyTexts) {
  (*ui)["$OK"] = "Okay";
  (*ui)["$EMPTY"] = "";
  EXPECT_EQ(get("$ok"), "Okay");
  EXPECT_EQ(get("$missing"), "$missing");
  EXPECT_FALSE(get("$missing", false));
  EXPECT_EQ(get("$EMPTY"), "");
  EXPECT_EQ(lex->get(std::string("$ok"), std::string("nowhere"), false), "$OK");
  EXPECT_FALSE(lex->get(std::nullopt, std::string("ui")));
  // No context means "data", which this service lacks.
  EXPECT_EQ(lex->get(std::string("$ok"), std::nullopt), "$OK");
}

// A dialogue's text key is refused where no table holds it: only the context's own table counts.
TEST_F(LexiconLookupTest, HoldsAnswersForTheContextsTableInAnyCase) {
  (*ui)["$T0N1"] = "";
  (*lex->indexData)["mods"] = std::make_shared<Lexicon::TextMap>();
  EXPECT_TRUE(lex->holds("$T0N1", "ui"));
  EXPECT_TRUE(lex->holds("$t0n1", "ui")) << "an empty text is held";
  EXPECT_FALSE(lex->holds("$T7N1", "ui"));
  EXPECT_FALSE(lex->holds("$T0N1", "mods"));
  EXPECT_FALSE(lex->holds("$T0N1", "nowhere"));
}

TEST_F(LexiconLookupTest, RedirectsAndTokens) {
  (*ui)["$TARGET"] = "A<C> <Q>b<Q> <LQ>c<RQ><N>d<T>e";
  (*ui)["$LINE"] = "<RE>$TARGET";
  (*ui)["L"] = "x";
  (*ui)["$SECTION"] = "before <RE>[L] after <RE>[L]";
  (*ui)["$SECOND"] = "a<RE>[L]b";
  (*ui)["$NOSECT"] = "keep <RE>[NONE] this";
  (*ui)["$BRACKET"] = "a] <RE>[L]";
  (*ui)["$LOST"] = "<RE>$NOWHERE";
  (*ui)["$INNER"] = "[<RE>[HOP]]";
  (*ui)["HOP"] = "<RE>L";
  EXPECT_EQ(get("$LINE"),
            "A, \"b\" \xE2\x80\x9C"
            "c\xE2\x80\x9D\nd\te");
  EXPECT_EQ(get("$SECTION"), "before x after x");
  EXPECT_EQ(get("$SECOND"), "axb");
  EXPECT_EQ(get("$NOSECT"), "keep <RE>[NONE] this");
  EXPECT_EQ(get("$BRACKET"), "a] <RE>[L]");
  EXPECT_EQ(get("$LOST"), "<RE>$NOWHERE");
  EXPECT_EQ(get("$INNER"), "[x]");
}

TEST_F(LexiconLookupTest, RedirectCyclesEndWithTheStartingText) {
  (*ui)["$A"] = "<RE>$B";
  (*ui)["$B"] = "<RE>$A";
  EXPECT_EQ(get("$A"), "<RE>$B");
  // A cycle of line redirects inside a section spends the same steps.
  (*ui)["$S"] = "x <RE>[LOOP1]";
  (*ui)["LOOP1"] = "<RE>LOOP2";
  (*ui)["LOOP2"] = "<RE>LOOP1";
  EXPECT_EQ(get("$S"), "x <RE>[LOOP1]");
  // A chain of 99 redirects resolves; 100 give the starting text.
  for (int i = 0; i < 100; ++i) (*ui)["C" + std::to_string(i)] = "<RE>C" + std::to_string(i + 1);
  (*ui)["C100"] = "end";
  EXPECT_EQ(get("C1"), "end");
  EXPECT_EQ(get("C0"), "<RE>C1");
  // A section that redirects to a text holding itself doubles at every step: it gives up
  // before the text outgrows the limit.
  (*ui)["$GROW"] = "<RE>[$GROW] <RE>[$GROW]";
  EXPECT_EQ(get("$GROW"), "<RE>[$GROW] <RE>[$GROW]");
}

TEST_F(LexiconLookupTest, BeforeAnyLoadLookupsRaiseTheMissingObjectError) {
  auto fresh = vellum::core::make<Lexicon>(lexicon::Framework::Custom);
  EXPECT_THROW(fresh->get(std::string("$X"), std::string("ui")), vellum::core::NullReferenceError);
  EXPECT_EQ(fresh->getFont("sans"), "sans");
  EXPECT_EQ(fresh->getFontSize("sans", 9), 9);
}

TEST_F(LexiconLookupTest, FontSizes) {
  lex->indexFont = std::make_shared<std::map<std::string, vellum::xml::XmlElement>>();
  auto doc = vellum::xml::XmlElement::parse(
      R"(<data><font value="a"><size value="10" replace="12"/><size value="10" replace="0"/></font>)"
      R"(<font value="b"><size value="10" replace="12"/><size value="11"/></font>)"
      R"(<font value="c"><size value="10" replace="20"/><size value="10" replace="x"/></font>)"
      R"(<font value="d"><size value="10" replace="30"/><size value="10" replace="31"/></font></data>)",
      "fonts.xml");
  for (const auto& f : doc.element("data").elements("font"))
    (*lex->indexFont)[f.attribute("value")] = f;
  EXPECT_EQ(lex->getFontSize("a", 10), 10);
  // An element without "replace" that does not match is harmless; one without "value" is not.
  EXPECT_EQ(lex->getFontSize("b", 10), 12);
  EXPECT_EQ(lex->getFontSize("b", 11), 11);
  EXPECT_EQ(lex->getFontSize("c", 10), 10);
  EXPECT_EQ(lex->getFontSize("d", 10), 31);
}
