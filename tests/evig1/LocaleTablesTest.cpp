// The shipped locales' tables against the texts the content names. Every "$KEY" that the
// content's data files (assets/xml, assets/maps) give and the default locale's tables hold is
// held by every shipped locale, filled in, with the same placeholders as the default's, and
// in the locale's own words: a text identical to the default's is a text left untranslated,
// unless it holds no word (a name token, a number, marks) or is a word the language shares,
// listed below with its reason. A locale's other texts are held to the same words rule. A
// locale its index does not mark beta ("some texts are still in English") holds every table
// of the default, interface texts too, under the same rules.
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

// A locale's tables by file name, each its texts by key.
std::map<std::string, Table> tablesByFile(const std::string& locale) {
  std::map<std::string, Table> out;
  for (const auto& entry : fs::directory_iterator(ASSETS / "locales" / locale)) {
    if (entry.path().extension() != ".tsv") continue;
    const lexicon::TSV table(testfiles::readAll(entry.path()), entry.path().string());
    Table& texts = out[entry.path().filename().string()];
    for (const auto& row : *table.grid)
      if (!row->empty() && !(*row)[0].empty() && (*row)[0] != "FLAG")
        texts[(*row)[0]] = row->size() >= 2 ? (*row)[1] : "";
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

// The locales the index marks beta: those say some of their texts are still English.
std::set<std::string> betaLocales() {
  const auto index = vellum::xml::XmlElement::parse(
                         testfiles::readAll(ASSETS / "locales" / "index.xml"),
                         "assets/locales/index.xml")
                         .element("data");
  std::set<std::string> ids;
  for (const auto& locale : index.elements("locale"))
    if (locale.optionalAttribute("beta") == "true") ids.insert(locale.attribute("id"));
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
// journal's "[name_pos]" is English grammar: another language may say it otherwise. A "$N"
// before a capitalised word is the line break, the word the language's own.)
std::vector<std::string> placeholdersOf(const std::string& text) {
  static const std::regex mark(
      R"(<[A-Za-z_][A-Za-z0-9_]*>|\$N(?=[A-Z][a-z])|\$[A-Za-z_][A-Za-z0-9_]*)");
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
    {"fr-FR", "$GAME_TITLE", "the game's name is not translated"},
    {"fr-FR", "$POPUP_OK", "\"OK\" is French too"},
    {"fr-FR", "$MISC_OK", "\"OK\" is French too"},
    {"fr-FR", "$MISC_MODS", "French players say \"mods\""},
    {"fr-FR", "$FLAV_POISON", "\"poison\" is French too"},
    {"fr-FR", "$FLAV_CONFUSED", "\"confusion\" is French too"},
    {"fr-FR", "$MISC_UNIQUE", "\"unique\" is French too"},
    {"fr-FR", "$PARTY_TOTAL", "\"Total\" is French too"},
    {"fr-FR", "$UI_DEFENDER_TECHNIQUES", "\"techniques\" is French too"},
    {"fr-FR", "$MISC_PSI", "psi is the game's word for the keeper's power"},
    {"fr-FR", "$MISC_PSI_SHORT", "psi is the game's word for the keeper's power"},
    {"fr-FR", "$PARTY_PSI", "psi is the game's word for the keeper's power"},
    {"fr-FR", "$MISC_X_PSI", "psi is the game's word for the keeper's power"},
    {"fr-FR", "$CLASS_ARCHER_PL", "\"archers\" is French too"},
    {"fr-FR", "ARCHER_PL", "\"archers\" is French too"},
    {"fr-FR", "$CLASS_BERSERKER_PL", "French calls the berserker so"},
    {"fr-FR", "BERSERKER_PL", "French calls the berserker so"},
    {"fr-FR", "$MISC_ARMOR_ABS_SHORT", "\"ARM\" shortens \"armure\" as well"},
    {"fr-FR", "$MISC_ARMOR_MULT_SHORT", "\"ARM%\" shortens \"armure\" as well"},
    {"fr-FR", "$MISC_BARRIER_SHORT", "\"BAR\" shortens \"barrière\" as well"},
    {"fr-FR", "$MISC_FINAL_HIT_SHORT", "\"FIN\" shortens \"coup final\" (and means the end)"},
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

// The plain texts the game's layouts show (a button's label, a text's text), each by the key a
// locale's "ui" table holds it under: the text in capitals, as the lookup asks. The default
// holds none of them and shows the text as written. The display demo's layouts are left out:
// the game never shows them.
std::map<std::string, std::string> layoutTexts() {
  static const std::regex word("[A-Za-z]{2}");
  std::map<std::string, std::string> out;
  std::vector<vellum::xml::XmlElement> open;
  for (const char* folder : {"xml/ui", "xml/kite"})
    for (const auto& entry : fs::recursive_directory_iterator(ASSETS / folder)) {
      const std::string path = entry.path().generic_string();
      if (entry.path().extension() != ".xml" || path.find("/demo/") != std::string::npos ||
          entry.path().filename() == "sample_screen.xml")
        continue;
      open.push_back(vellum::xml::XmlElement::parse(testfiles::readAll(entry.path()), path));
    }
  while (!open.empty()) {
    const vellum::xml::XmlElement element = open.back();
    open.pop_back();
    for (const char* attribute : {"label", "text"}) {
      const std::string text = element.optionalAttribute(attribute).value_or("");
      if (text.empty() || text[0] == '$' || !std::regex_search(text, word)) continue;
      std::string key = text;
      for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      out[key] = text;
    }
    for (const auto& child : element.elements()) open.push_back(child);
  }
  return out;
}

// Layout texts a language writes as English does: it needs no row for them.
const SharedWord SHARED_LAYOUT_TEXTS[] = {
    {"fr-FR", "OK", "\"OK\" is French too"},
    {"fr-FR", "MENU", "\"Menu\" is French too"},
    {"fr-FR", "PAUSE", "\"Pause\" is French too"},
    {"fr-FR", "OPTIONS", "\"Options\" is French too"},
    {"fr-FR", "JOURNAL", "\"Journal\" is French too"},
    {"fr-FR", "BONUS", "\"Bonus\" is French too"},
    {"fr-FR", "SECRETS", "\"Secrets\" is French too"},
    {"fr-FR", "STANDARD", "\"Standard\" is French too"},
    {"fr-FR", "MODS", "French players say \"mods\""},
    {"fr-FR", "PSI", "psi is the game's word for the keeper's power"},
    {"fr-FR", "EMBER VIGIL", "the game's name is not translated"},
    {"fr-FR", "LOGITECH", "a maker's name"},
    {"fr-FR", "OUYA", "a maker's name"},
    {"fr-FR", "PLAYSTATION 4", "a maker's name"},
    {"fr-FR", "XBOX 360", "a maker's name"},
    {"fr-FR", "8OO  X 6OO", "a screen size, which the game writes over"},
};

// Whether a text of a key and its default are the same words, left untranslated.
bool leftAsEnglish(const std::string& locale, const std::string& key, const std::string& text,
                   const std::string& english) {
  return text == english && holdsAWord(text) && !shared(locale, key);
}

TEST(LocaleTables, EveryLocaleNotMarkedBetaHoldsEveryTableInItsOwnWords) {
  const std::vector<std::string> locales = shippedLocales();
  const std::set<std::string> beta = betaLocales();
  const auto english = tablesByFile(locales.front());
  // The interface's own tables are among the default's: its buttons, mods and goodies.
  for (const char* file : {"ui.tsv", "data.tsv", "items.tsv", "journal.tsv", "mods.tsv", "goodies.tsv"})
    EXPECT_TRUE(english.count(file)) << file;
  ASSERT_GT(english.at("ui.tsv").size(), 500u);
  EXPECT_TRUE(english.at("ui.tsv").count("$POPUP_CANCEL"));

  size_t held = 0;
  for (size_t l = 1; l < locales.size(); ++l) {
    const std::string& locale = locales[l];
    if (beta.count(locale)) continue;
    ++held;
    SCOPED_TRACE(locale);
    const auto own = tablesByFile(locale);
    for (const auto& [file, texts] : english) {
      SCOPED_TRACE(file);
      const auto table = own.find(file);
      ASSERT_NE(table, own.end()) << "the locale lacks the table";
      std::string missing, untranslated, marks;
      for (const auto& [key, en] : texts) {
        const auto at = table->second.find(key);
        if (at == table->second.end() || at->second.empty()) {
          missing += " " + key;
          continue;
        }
        if (leftAsEnglish(locale, key, at->second, en))
          untranslated += " " + key + " \"" + at->second + "\"";
        if (placeholdersOf(at->second) != placeholdersOf(en))
          marks += " " + key + " \"" + at->second + "\"";
      }
      EXPECT_EQ(missing, "") << "texts of the default's table that the locale lacks";
      EXPECT_EQ(untranslated, "") << "texts left as English wrote them";
      EXPECT_EQ(marks, "") << "texts whose placeholders are not the default's";
    }
  }
  // French is complete: a test that held no locale would hold nothing.
  EXPECT_FALSE(beta.count("fr-FR"));
  EXPECT_GE(held, 1u);
}

TEST(LocaleTables, EveryLocaleNotMarkedBetaHoldsTheLayoutsPlainTextsInItsOwnWords) {
  const std::vector<std::string> locales = shippedLocales();
  const std::set<std::string> beta = betaLocales();
  const auto texts = layoutTexts();
  // The buttons every screen has, and a text of the options.
  for (const char* key : {"QUIT", "PARTY", "CANCEL", "MUTE MUSIC"}) EXPECT_TRUE(texts.count(key)) << key;
  ASSERT_GT(texts.size(), 100u);

  for (size_t l = 1; l < locales.size(); ++l) {
    const std::string& locale = locales[l];
    if (beta.count(locale)) continue;
    SCOPED_TRACE(locale);
    const auto own = tablesByFile(locale);
    const auto ui = own.find("ui.tsv");
    ASSERT_NE(ui, own.end());
    std::string missing, untranslated, needless;
    for (const auto& [key, english] : texts) {
      const bool same = std::any_of(std::begin(SHARED_LAYOUT_TEXTS), std::end(SHARED_LAYOUT_TEXTS),
                                    [&](const SharedWord& w) { return locale == w.locale && key == w.key; });
      const auto at = ui->second.find(key);
      if (same) {
        if (at != ui->second.end()) needless += " " + key;
      } else if (at == ui->second.end() || at->second.empty()) {
        missing += " \"" + english + "\"";
      } else if (at->second == english) {
        untranslated += " \"" + english + "\"";
      }
    }
    EXPECT_EQ(missing, "") << "layout texts the locale's ui table lacks";
    EXPECT_EQ(untranslated, "") << "layout texts left as English wrote them";
    EXPECT_EQ(needless, "") << "shared layout texts given a row all the same";
  }
}

}  // namespace
