/*
 * Exercises one file-access object over its different sources: the asset library, functions
 * supplied by the caller, and the file system. The three questions, whether a file exists, what it
 * holds and what a folder contains, are answered separately, so one may have an answer where
 * another has none.
 */
#include "lexicon/Getter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "loom/Assets.h"

using lexicon::Framework;
using lexicon::Getter;
using V = std::vector<std::string>;

TEST(GetterTest, NothingGivenMeansTheAssetLibrary) {
  Getter getter;
  EXPECT_EQ(getter.framework, Framework::Vellum);
  loom::Assets::initialize();
  EXPECT_TRUE(getter.checkFile("assets/locales/index.xml"));
  auto text = getter.getText("assets/locales/index.xml");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("<locale id=\"en-US\""), std::string::npos);
  EXPECT_FALSE(getter.getText("assets/locales/none.xml"));
}

TEST(GetterTest, SuppliedFunctionsWinQuestionByQuestion) {
  // Just the existence check is supplied, so the other two questions come back without a value,
  // even for the path it accepts.
  Getter getter(Framework::Retired, [](const std::string& p) { return p == "yes"; });
  EXPECT_TRUE(getter.checkFile("yes"));
  EXPECT_FALSE(getter.getText("yes"));
  EXPECT_FALSE(getter.getDirectoryContents("yes"));

  Getter custom(Framework::Custom);
  EXPECT_FALSE(custom.checkFile("x"));
  EXPECT_FALSE(custom.getText("x"));
  // With no function given, the custom source still returns a list, an empty one, whereas a text
  // is reported as absent.
  ASSERT_TRUE(custom.getDirectoryContents("x"));
  EXPECT_TRUE(custom.getDirectoryContents("x")->empty());

  Getter listing(
      Framework::Custom, {}, [](const std::string& p) { return std::optional(p); },
      [](const std::string&) { return std::optional(V{"a\\b"}); });
  EXPECT_EQ(listing.getText("t"), "t");
  // A supplied listing passes through as it is, backslash included.
  EXPECT_EQ(*listing.getDirectoryContents("d"), V{"a\\b"});
  // Drops the supplied functions but leaves the framework choice in place.
  listing.destroy();
  EXPECT_FALSE(listing.getText("t"));
  EXPECT_EQ(listing.framework, Framework::Custom);
}

TEST(GetterTest, LimitPathIsAPlainPrefixTestOverSlashes) {
  Getter getter;
  V ids{"assets/locales/en-US/ui.tsv", "assets\\locales\\fr-FR\\ui.tsv", "assets/locales_old/x.tsv",
        "assets/xml/a.xml"};
  // Backslashes become slashes in both the ids and the prefix before comparing. The prefix has no
  // closing slash, so "assets/locales_old" matches as well.
  EXPECT_EQ(getter.limitPath(ids, "assets\\locales"),
            (V{"assets/locales/en-US/ui.tsv", "assets/locales/fr-FR/ui.tsv",
               "assets/locales_old/x.tsv"}));
}

TEST(GetterTest, FileSystemBackEndReadsListsAndRefusesClimbing) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder temp("lexicon-getter");
  fs::path dir = temp.path();
  fs::create_directories(dir / "en-US");
  // The unnamed stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(dir / "en-US" / "ui.tsv") << "FLAG\tTEXT\n";
  Getter getter(Framework::VanillaSys);
  std::string base = dir.string() + "/";
  EXPECT_TRUE(getter.checkFile(base + "en-US/ui.tsv"));
  EXPECT_EQ(getter.getText(base + "en-US/ui.tsv"), "FLAG\tTEXT\n");
  EXPECT_FALSE(getter.getText(base + "en-US/none.tsv"));
  // The listing gives bare names, one level deep, without the base path.
  EXPECT_EQ(*getter.getDirectoryContents(base), V{"en-US"});
  EXPECT_FALSE(getter.getDirectoryContents(base + "none"));
  // This path leads back to the existing file, so the refusal is due to the ".." alone.
  EXPECT_FALSE(getter.checkFile(base + "en-US/../en-US/ui.tsv"));
  EXPECT_FALSE(getter.getText(base + "en-US/../en-US/ui.tsv"));
  fs::remove_all(dir);
}
