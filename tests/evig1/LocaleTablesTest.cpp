// The shipped locales' tables against the texts the content names. Every "$KEY" that the
// content's data files (assets/xml, assets/maps) give and the default locale's tables hold is
// held by every shipped locale, filled in, with the same placeholders as the default's, and
// in the locale's own words: a text identical to the default's is a text left untranslated,
// unless it holds no word (a name token, a number, marks) or is a word the language shares,
// listed below with its reason. A locale's other texts are held to the same words rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "lexicon/TSV.h"
#include "vellum/xml/XmlElement.h"

namespace {

namespace fs = std::filesystem;

const fs::path ASSETS = fs::path(EV_SOURCE_DIR) / "assets";

using Table = std::map<std::string, std::string>;

// A locale's texts by key, over all its tables.
Table tablesOf(const std::string& locale) {
  Table out;
  for (const auto& entry : fs::directory_iterator(ASSETS / "locales" / locale)) {
    if (entry.path().extension() != ".tsv") continue;
    const lexicon::TSV table(testfiles::readAll(entry.path()), entry.path().string());
    for (const auto& row : *table.grid)
      if (row->size() >= 2 && !(*row)[0].empty() && (*row)[0] != "FLAG")
        out[(*row)[0]] = (*row)[1];
  }
  return out;
}

// The shipped locales, the default first.
std::vector<std::string> shippedLocales() {
  const auto index = vellum::xml::XmlElement::parse(
                         testfiles::readAll(ASSETS / "locales" / "index.xml"),
                         "assets/locales/index.xml")
                         .element("data");
  std::vector<std::string> ids;
  for (const auto& locale : index.elements("locale")) {
    const std::string id = locale.attribute("id");
    if (locale.optionalAttribute("is_default") == "true")
      ids.insert(ids.begin(), id);
    else
      ids.push_back(id);
  }
  return ids;
}

// Every "$KEY" the content's data files give.
std::set<std::string> contentKeys() {
  static const std::regex key(R"(\$[A-Za-z_][A-Za-z0-9_]*)");
  std::set<std::string> keys;
  for (const char* folder : {"xml", "maps"})
    for (const auto& entry : fs::recursive_directory_iterator(ASSETS / folder)) {
      if (entry.path().extension() != ".xml") continue;
      const std::string text = testfiles::readAll(entry.path());
      for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it)
        keys.insert(it->str());
    }
  return keys;
}

// The placeholders of a text, sorted: "<TAG>"s and "$TOKEN"s, which every language fills. (A
// journal's "[name_pos]" is English grammar: another language may say it otherwise.)
std::vector<std::string> placeholdersOf(const std::string& text) {
  static const std::regex mark(R"(<[A-Za-z_][A-Za-z0-9_]*>|\$[A-Za-z_][A-Za-z0-9_]*)");
  std::vector<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it)
    out.push_back(it->str());
  std::sort(out.begin(), out.end());
  return out;
}

// Whether a text holds a word once its placeholders are taken out.
bool holdsAWord(const std::string& text) {
  static const std::regex mark(R"(<[A-Za-z_][A-Za-z0-9_]*>|\$[A-Za-z_][A-Za-z0-9_]*|\[[a-z_]+\])");
  const std::string rest = std::regex_replace(text, mark, "");
  return std::any_of(rest.begin(), rest.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// Texts a language writes as English does.
struct SharedWord {
  const char* locale;
  const char* key;
  const char* reason;
};
const SharedWord SHARED_WORDS[] = {
    {"fr-FR", "$UI_BATTLE_OPTIONS", "\"Menu\" is French too"},
    {"fr-FR", "$JOURNAL_TAB_JOURNAL", "\"Journal\" is French too"},
    {"fr-FR", "$CLASS_ARCHER", "\"archer\" is French too"},
    {"fr-FR", "$CLASS_BERSERKER", "French calls the berserker so"},
    {"fr-FR", "$MISC_ARMOR_SHORT", "\"ARM\" shortens \"armure\" as well"},
    {"fr-FR", "$UI_VIDEO_HD", "\"HD\" is French too"},
    {"fr-FR", "$UI_VIDEO_SPRITES", "French players say \"sprites\""},
    {"eo", "$UI_VIDEO_TITLE", "\"Video\" is Esperanto too"},
    {"eo", "$MISC_DEFENSE_SHORT", "\"DEF\" shortens \"defendo\" as well"},
};

bool shared(const std::string& locale, const std::string& key) {
  return std::any_of(std::begin(SHARED_WORDS), std::end(SHARED_WORDS), [&](const SharedWord& w) {
    return locale == w.locale && key == w.key;
  });
}

TEST(LocaleTables, EveryLocaleHoldsTheContentsTextsInItsOwnWords) {
  const std::vector<std::string> locales = shippedLocales();
  ASSERT_GE(locales.size(), 3u) << "the default and the two translations";
  const Table english = tablesOf(locales.front());
  std::set<std::string> keys;
  for (const auto& key : contentKeys())
    if (english.count(key)) keys.insert(key);
  // The content's enemies, their attacks and their items are among them.
  for (const char* key : {"$EN_MIRE_RAT_NAME", "$EN_BOG_KING_TEXT", "$atk_gnaw", "$ITEM_AXE_3_DESC"})
    EXPECT_TRUE(keys.count(key)) << key;
  ASSERT_GT(keys.size(), 150u);

  for (size_t l = 1; l < locales.size(); ++l) {
    const std::string& locale = locales[l];
    SCOPED_TRACE(locale);
    const Table own = tablesOf(locale);
    std::string missing, untranslated, marks;
    for (const auto& key : keys) {
      const auto at = own.find(key);
      if (at == own.end() || at->second.empty()) missing += " " + key;
    }
    for (const auto& [key, text] : own) {
      const auto en = english.find(key);
      if (en == english.end()) continue;
      if (text == en->second && holdsAWord(text) && !shared(locale, key))
        untranslated += " " + key + " \"" + text + "\"";
      if (placeholdersOf(text) != placeholdersOf(en->second))
        marks += " " + key + " \"" + text + "\"";
    }
    EXPECT_EQ(missing, "") << "texts the content names that the locale lacks";
    EXPECT_EQ(untranslated, "") << "texts left as English wrote them";
    EXPECT_EQ(marks, "") << "texts whose placeholders are not the default's";
  }
}

}  // namespace
