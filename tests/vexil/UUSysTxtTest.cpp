#include "vexil/util/UU.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

using com::corvanta::vexil::LexiconEx;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::UU;

namespace {

// The game's locale service over the real asset library, as the start-up task makes it.
class UUSysTxtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loom::Assets::initialize();
    saved = OmniData::OMNI;
    OmniData::OMNI = vellum::core::make<OmniData>();
    OmniData::OMNI->LOCALE_DATA = vellum::core::make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
  }
  void TearDown() override { OmniData::OMNI = saved; }

  // A table of our own in the "ui" context, for texts the sample locale does not have.
  void put(const std::string& flag, const std::string& text) {
    (*OmniData::OMNI->LOCALE_DATA->indexData->at("ui"))[flag] = text;
  }

  vellum::core::Ref<OmniData> saved;
};

}  // namespace

TEST_F(UUSysTxtTest, SampleLocaleLoadsThroughTheAssetLibrary) {
  auto& lex = *OmniData::OMNI->LOCALE_DATA;
  EXPECT_TRUE(lex.isLoaded);
  EXPECT_EQ(lex.get_locale(), "en-US");
  EXPECT_EQ(UU::sysTxt("$POPUP_YES"), "Yes");
  EXPECT_EQ(UU::sysTxt("$popup_cancel"), "Cancel");
  EXPECT_EQ(UU::sysTxt("$MISC_CONFIRM"), "OK");
  EXPECT_EQ(lex.get(std::string("$GAME_TITLE"), std::string("data"), true), "Ember Vigil");
  // Through the UI layer's interface.
  kite::addons::ui::ILexicon& tongue = lex;
  EXPECT_EQ(tongue.get(std::string("$POPUP_NO"), std::string("ui"), true), "No");
  EXPECT_EQ(tongue.getFont("Kite Sans"), "Kite Sans");
}

TEST_F(UUSysTxtTest, SampleLocaleIsReachedThroughTheManifest) {
  // The folder fallback lists the locale directory through the library's text listing, which
  // the manifest fills.
  auto ids = loom::Assets::list("TEXT");
  auto has = [&](const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  EXPECT_TRUE(has("assets/locales/index.xml"));
  EXPECT_TRUE(has("assets/locales/en-US/ui.tsv"));
  auto& lex = *OmniData::OMNI->LOCALE_DATA;
  EXPECT_EQ(lex.findClosestExistingLocale("en-GB"), "en-US");
  lex.init("en-GB", nullptr, true, true);
  EXPECT_EQ(lex.locale, "en-US");
  EXPECT_EQ(UU::sysTxt("$MISC_OKAY"), "Okay");
}

TEST_F(UUSysTxtTest, LocaleCodesNeverReachOutsideTheAssetFolders) {
  // A code that climbs finds no folder: the load falls back to an existing one.
  auto& lex = *OmniData::OMNI->LOCALE_DATA;
  lex.init("../..", nullptr, true, true);
  EXPECT_EQ(lex.locale, "en-US");
  EXPECT_EQ(UU::sysTxt("$POPUP_NO"), "No");
  // The file above the asset folder is refused or not found, never read.
  std::optional<std::string> text;
  try {
    text = lex.loadText("../../README.md");
  } catch (const vellum::core::Error&) {
  }
  EXPECT_FALSE(text);
}

TEST_F(UUSysTxtTest, MissingKeys) {
  EXPECT_EQ(UU::sysTxt("$no_such_key"), "");
  EXPECT_EQ(UU::sysTxt("$no_such_key", "", true), "$no_such_key");
  EXPECT_EQ(UU::sysTxt("$no_such_key", "u", true), "$NO_SUCH_KEY");
}

// The lookup reads the hub in force at each call; without locale tables (or without a hub)
// no text is found, so numbers take their defaults rather than reading through nothing.
TEST_F(UUSysTxtTest, LookupsFollowTheHubInForce) {
  auto withTables = OmniData::OMNI;
  const std::vector<std::string> names{"font", "gap"};
  const std::vector<double> defaults{13};
  const std::map<std::string, double> fallback{{"font", 13}, {"gap", 0}};
  OmniData::OMNI = vellum::core::make<OmniData>();
  EXPECT_EQ(UU::sysTxt("$POPUP_CANCEL"), "");
  EXPECT_EQ(UU::sysTxt("$POPUP_CANCEL", "l", true), "$popup_cancel");
  EXPECT_EQ(UU::sysNums("$UI_MOVIE_NUMS", &names, &defaults), fallback);
  OmniData::OMNI = nullptr;
  EXPECT_EQ(UU::sysTxt("$POPUP_CANCEL", "", true), "$POPUP_CANCEL");
  EXPECT_EQ(UU::sysNums("$UI_MOVIE_NUMS", &names, &defaults), fallback);
  OmniData::OMNI = withTables;
  EXPECT_EQ(UU::sysTxt("$POPUP_CANCEL", "u"), "CANCEL");
}

TEST_F(UUSysTxtTest, CaseOptions) {
  put("$ALL_CAPS", "HELLO WORLD");
  put("$ACCENT", "\xC3\xA9t\xC3\xA9 \xC3\x89T\xC3\x89");  // "été ÉTÉ"
  put("$ONE", "\xC3\xA9");
  put("$EMPTY", "");
  struct Case {
    const char* key;
    const char* option;
    const char* expected;
  };
  const Case cases[] = {
      {"$ALL_CAPS", "ful", "Hello world"},
      {"$ALL_CAPS", "fu", "HELLO WORLD"},
      {"$ALL_CAPS", "l", "hello world"},
      {"$ALL_CAPS", "U", "HELLO WORLD"},
      {"$ALL_CAPS", "L", "HELLO WORLD"},
      {"$POPUP_CANCEL", "u", "CANCEL"},
      {"$ACCENT", "u", "\xC3\x89T\xC3\x89 \xC3\x89T\xC3\x89"},
      {"$ACCENT", "l", "\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9"},
      {"$ACCENT", "fu", "\xC3\x89t\xC3\xA9 \xC3\x89T\xC3\x89"},
      {"$ACCENT", "ful", "\xC3\x89t\xC3\xA9 \xC3\xA9t\xC3\xA9"},
      {"$ONE", "ful", "\xC3\x89"},
      {"$EMPTY", "ful", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UU::sysTxt(c.key, c.option), c.expected) << c.key << " " << c.option;
}

// The party screen lists these stats under their names in the stat table (by default "$MISC_"
// and the id), looked up in "ui": two rows under one name cannot be told apart.
TEST_F(UUSysTxtTest, TheSampleNamesEveryListedStatOnce) {
  const auto text = vellum::Assets::getText("assets/xml/stats.xml");
  ASSERT_TRUE(text);
  const auto table = vellum::xml::XmlElement::parse(*text, "assets/xml/stats.xml").firstElement();
  std::map<std::string, std::string> keys;
  for (const auto& e : table.elements("stat")) {
    std::string key = "$MISC_" + e.attribute("id");
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
      return static_cast<char>(std::toupper(c));
    });
    keys[e.attribute("id")] = e.hasAttribute("name") ? e.attribute("name") : key;
  }
  std::map<std::string, std::string> seen;
  for (const char* stat : {"attack", "range", "attack_speed", "defense_abs", "defense_mult",
                           "regen_abs", "regen_mult", "dodge"}) {
    ASSERT_TRUE(keys.count(stat)) << stat;
    const std::string name = UU::sysTxt(keys[stat], "", true);
    EXPECT_NE(name, keys[stat]) << stat << " has no name";
    const auto [at, fresh] = seen.emplace(name, stat);
    EXPECT_TRUE(fresh) << stat << " and " << at->second << " are both \"" << name << "\"";
  }
}
