/*
 * Runs whole loads of a Lexicon against in-memory files and checks what lands in its tables, what
 * is recorded as missing and when completion is reported. init reads the index, then runs one task
 * per listed file that has a value; for a locale other than the default, with checking on, a
 * second pass reads the default locale's files to find gaps and, if asked, fill them. Tests change
 * the texts before init, because index and tables are read during that call. The deferred test
 * drives startLoad and doTasks by hand instead.
 */
#include <gtest/gtest.h>

#include "LexiconTestUtil.h"
#include "vellum/core/Error.h"

using lexicon::Lexicon;
using lexicon_test::Files;
using V = std::vector<std::string>;

namespace {

const char* const INDEX = R"(<data>
  <file id="ui" value="ui.tsv"/>
  <file id="data" value="data.csv" delimeter=";"/>
  <file id="fonts" value="fonts.xml"/>
  <file id="logo" value="logo.png"/>
  <file id="misc" value="misc.json"/>
  <locale id="en-US" is_default="true"/>
  <locale id="de-DE"/>
</data>)";

class LexiconLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& t = files.texts;
    t["loc/index.xml"] = INDEX;
    t["loc/en-US/ui.tsv"] = "FLAG\tTEXT\n$YES\tYes\n$NO\tNo\n$ONLY_EN\tEnglish only";
    t["loc/de-DE/ui.tsv"] = "FLAG\tTEXT\n$YES\tJa\n$NO\tNein";
    // The quoted cell holds the delimiter itself, so "one; two" stays whole only if quotes are
    // honoured.
    t["loc/en-US/data.csv"] = "\"FLAG\";\"TEXT\"\n\"$A\";\"one; two\"";
    t["loc/de-DE/data.csv"] = "\"FLAG\";\"TEXT\"\n\"$A\";\"eins\"";
    t["loc/de-DE/fonts.xml"] =
        R"(<data><font value="sans" replace="serif"><size value="12" replace="14"/></font>)"
        R"(<font value="mono"/></data>)";
    // Present for en-US alone, as is $ONLY_EN above, to give a de-DE load a file and a flag to
    // miss.
    t["loc/en-US/logo.png"] = "png";
    lex = files.make();
  }
  Files files;
  vellum::core::Ref<Lexicon> lex;
};

}  // namespace

TEST_F(LexiconLoadTest, DefaultLocaleLoadsWithoutChecks) {
  int calls = 0;
  lex->init(
      "en-us", [&] { ++calls; }, true, true, "loc/");
  EXPECT_EQ(lex->locale, "en-US");
  EXPECT_TRUE(lex->isLoaded);
  EXPECT_EQ(calls, 1);
  // The third argument asks for checks, but a load of the default locale turns them off, so
  // neither list is made.
  EXPECT_FALSE(lex->checkMissing);
  EXPECT_FALSE(lex->missingFiles);
  EXPECT_FALSE(lex->missingFlags);
  EXPECT_EQ(lex->get(std::string("$yes"), std::string("ui")), "Yes");
  EXPECT_EQ(lex->get(std::string("$A"), std::string("data")), "one; two");
  EXPECT_EQ(lex->indexImages->at("logo"), "loc/en-US/logo.png");
  // Every listed file is one task, the unknown kind too.
  EXPECT_EQ(lex->filesLoaded, 5);
}

TEST_F(LexiconLoadTest, MissingFlagsAreRecordedAndFilledFromTheDefault) {
  // Holds filesLoaded at each call, so a single entry proves both that completion came once and
  // when.
  std::vector<int> loadedAtCompletion;
  lex->init(
      "de-DE", [&] { loadedAtCompletion.push_back(lex->filesLoaded); }, true, true, "loc/");
  // The default's table only fills gaps: $YES stays Ja although en-US has Yes.
  EXPECT_EQ(lex->get(std::string("$YES"), std::string("ui")), "Ja");
  EXPECT_EQ(lex->get(std::string("$ONLY_EN"), std::string("ui")), "English only");
  EXPECT_EQ(lex->get(std::string("$A"), std::string("data")), "eins");
  ASSERT_TRUE(lex->missingFlags);
  EXPECT_EQ(lex->missingFlags->at("ui"), V{"$ONLY_EN"});
  // The flag images of the index are missing too; the German image is recorded by path and
  // name, and the check pass fills it by its context.
  EXPECT_EQ(*lex->missingFiles, (V{"loc/_flags/en-US.png", "loc/_flags/de-DE.png",
                                   "loc/de-DE/logo.png", "logo.png", "logo"}));
  EXPECT_EQ(lex->indexImages->at("logo"), "loc/en-US/logo.png");
  // Completion comes once half the tasks ran (ten tasks for five files); the rest still run.
  EXPECT_EQ(loadedAtCompletion, std::vector<int>{5});
  EXPECT_EQ(lex->filesLoaded, 10);
  EXPECT_EQ(lex->getFont("sans"), "serif");
  EXPECT_EQ(lex->getFont("mono"), "mono");
  EXPECT_EQ(lex->getFontSize("sans", 12), 14);
  EXPECT_EQ(lex->getFontSize("sans", 10), 10);
}

TEST_F(LexiconLoadTest, WithoutReplacementMissingFlagsStayMissing) {
  lex->init("de-DE", nullptr, true, false, "loc/");
  EXPECT_EQ(lex->missingFlags->at("ui"), V{"$ONLY_EN"});
  // The flag comes back as it was passed in, not upper-cased; with false as the last argument
  // there is no value instead.
  EXPECT_EQ(lex->get(std::string("$only_en"), std::string("ui")), "$only_en");
  EXPECT_FALSE(lex->get(std::string("$ONLY_EN"), std::string("ui"), false));
  // The fonts file is read in the first pass only: the default locale lacking it is no loss.
  EXPECT_EQ(std::count(lex->missingFiles->begin(), lex->missingFiles->end(), "fonts.xml"), 0);
}

TEST_F(LexiconLoadTest, AFileEntryWithoutValueNeverCompletes) {
  files.texts["loc/index.xml"] =
      R"(<data><file id="ui" value="ui.tsv"/><file id="x"/><locale id="en-US"/></data>)";
  int calls = 0;
  lex->init(
      "en-US", [&] { ++calls; }, false, false, "loc/");
  // Two entries are listed, but the one without a value never counts as loaded, so the total is
  // not reached. The first table is usable all the same.
  EXPECT_EQ(lex->filesLoaded, 1);
  EXPECT_FALSE(lex->isLoaded);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lex->get(std::string("$NO"), std::string("ui")), "No");
}

TEST_F(LexiconLoadTest, TableShapes) {
  files.texts["loc/index.xml"] =
      R"(<data><file id="ui" value="ui.tsv"/><file id="two" value="two.tsv"/>
      <file id="comment" value="c.tsv"/><file id="none" value="n.tsv"/><locale id="en-US"/></data>)";
  files.texts["loc/en-US/two.tsv"] = "FLAG\ten\tfr\n$hi\tHello\tSalut\n$short\tOnly";
  files.texts["loc/en-US/c.tsv"] = "FLAG\tcomment\tTEXT\nlower\tfrom comment\tthird";
  files.texts["loc/en-US/n.tsv"] = "FLAG\tcomment\n$X\tnote";
  lex->init("en-US", nullptr, false, false, "loc/");
  auto& two = *lex->indexData->at("two");
  // With several text columns each header is added to the flag and upper-cased: $hi under en
  // becomes $HI_EN.
  EXPECT_EQ(two.at("$HI_EN"), "Hello");
  EXPECT_EQ(two.at("$HI_FR"), "Salut");
  // at() throws for an absent key, so this shows that the short row still makes the key, with no
  // text in it.
  EXPECT_FALSE(two.at("$SHORT_FR"));
  // One text column: the second cell, whatever its header; the flag as written.
  auto& c = *lex->indexData->at("comment");
  EXPECT_EQ(c.at("lower"), "from comment");
  // get upper-cases the flag to LOWER before the lookup, so the key is not found and the argument
  // comes back.
  EXPECT_EQ(lex->get(std::string("lower"), std::string("comment")), "lower");
  EXPECT_TRUE(lex->indexData->at("none")->empty());
}

TEST_F(LexiconLoadTest, MissingFolderFallsBackToTheNearestOne) {
  files.texts["loc/fr-FR/ui.tsv"] = "FLAG\tTEXT\n$YES\tOui";
  files.texts["loc/_flags/en-GB.png"] = "png";
  // en-GB has a flag image but no folder of its own, so init settles on en-US and loads its texts.
  // It also sets the directory that the searches below list.
  lex->init("en-GB", nullptr, false, false, "loc/");
  EXPECT_EQ(lex->locale, "en-US");
  EXPECT_EQ(lex->get(std::string("$YES"), std::string("ui")), "Yes");

  // A folder that lacks the first file but holds others is itself the nearest.
  files.texts["loc/xx-XX/other.tsv"] = "x";
  EXPECT_EQ(lex->findClosestExistingLocale("xx-XX"), "xx-XX");
  // Equal distances: the first listed wins; nothing listable gives the empty text.
  files.texts.clear();
  // Both are one letter from ab-CE. The map lists its keys in order, so ab-CD comes first.
  files.texts["loc/ab-CD/a.tsv"] = "x";
  files.texts["loc/ab-CF/a.tsv"] = "x";
  EXPECT_EQ(lex->findClosestExistingLocale("ab-CE"), "ab-CD");
  files.texts.clear();
  files.texts["loc/index.xml"] = "x";
  files.texts["loc/_flags/en-US.png"] = "x";
  // An index and a flag image make no locale folder, so the code asked for comes back.
  EXPECT_EQ(lex->findClosestExistingLocale("en-GB"), "en-GB");
}

TEST_F(LexiconLoadTest, ClearingSoftKeepsTheIndexAndHardDropsIt) {
  Lexicon::resetDefaultLocale();
  EXPECT_THROW(lex->clearData(), vellum::core::NullReferenceError);
  lex->init("en-US", nullptr, false, false, "loc/");
  lex->init("de-DE", nullptr, false, false, "loc/");
  EXPECT_EQ(lex->get(std::string("$YES"), std::string("ui")), "Ja");
  EXPECT_TRUE(lex->indexLocales);
  lex->clear();
  EXPECT_FALSE(lex->listFiles);
  EXPECT_FALSE(lex->isLoaded);
  EXPECT_TRUE(lex->indexLocales);
  EXPECT_FALSE(lex->indexFont);
  lex->clear(true);
  EXPECT_FALSE(lex->indexLocales);
  EXPECT_FALSE(lex->indexIcons);
}

TEST_F(LexiconLoadTest, DeferredTasksRunWhenTheCallerWants) {
  lex->locale = "en-US";
  lex->directory = "loc/";
  Lexicon::Tasks handed;
  // The callback receives the tasks in place of their being run, and keeps a copy; nothing counts
  // as loaded until doTasks runs them. Locale and directory are set by hand because init is not
  // called.
  lex->startLoad([&](const Lexicon::Tasks& tasks) { handed = tasks; });
  EXPECT_EQ(handed.size(), 5u);
  EXPECT_FALSE(lex->isLoaded);
  lex->doTasks(handed);
  EXPECT_TRUE(lex->isLoaded);
}
