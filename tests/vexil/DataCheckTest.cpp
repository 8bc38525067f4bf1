#include "vexil/screens/DataCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "kite/addons/ui/U.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil {
namespace {

namespace fs = std::filesystem;

class DataCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped = fs::path(EV_SOURCE_DIR) / "assets";
    scratch = temp.path();
    // The tables and the locale are all the start-up reads.
    for (const char* part : {"xml", "locales", "maps", "tables", "gfx"})
      if (fs::exists(shipped / part))
        fs::copy(shipped / part, scratch / part, fs::copy_options::recursive);
  }
  // Replaces the first `from` of the scratch copy's file with `to`; false when it is not there.
  bool replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (text.find(from) == std::string::npos) return false;
    text.replace(text.find(from), from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
  }
  int run(const fs::path& folder) {
    out.str("");
    err.str("");
    return DataCheck::run(folder.string(), out, err);
  }
  testfiles::TempFolder temp{"evig-datacheck"};
  fs::path shipped, scratch;
  std::ostringstream out, err;
};

TEST_F(DataCheckTest, TheShippedDataPassesAndPrintsItsLists) {
  auto omni = OmniData::OMNI;
  auto library = loom::Assets::getLibrary("default");
  ASSERT_EQ(run(shipped), 0) << err.str();
  std::string text = out.str();
  for (const char* line : {"list_tips 3\n", "list_puppets 2\n", "list_number_effects 36\n",
                           "list_effects 23\n", "list_effect_graphics 23\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(OmniData::OMNI, omni);
  EXPECT_EQ(loom::Assets::getLibrary("default"), library);
}

TEST_F(DataCheckTest, AMissingTableFailsNamingIt) {
  ASSERT_EQ(run(scratch), 0) << err.str();
  fs::remove(scratch / "xml" / "entities" / "effects" / "effects.xml");
  EXPECT_EQ(run(scratch), 1);
  EXPECT_NE(err.str().find("entities/effects/effects.xml"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(run(scratch / "nothing"), 1);
  EXPECT_NE(err.str().find("nothing"), std::string::npos);
}

TEST_F(DataCheckTest, NumbersReadLenientlyAreListedAsWarnings) {
  ASSERT_EQ(run(scratch), 0) << err.str();
  EXPECT_EQ(err.str(), "") << "the shipped data holds no such number";
  ASSERT_TRUE(replaceIn(scratch / "xml" / "defender.xml", "<boost_cap value=\"5\"/>",
                        "<boost_cap value=\"lots\"/>"));
  ASSERT_EQ(run(scratch), 0) << err.str();
  EXPECT_NE(out.str().find("list_classes"), std::string::npos);
  const std::string line = "boost_cap value=\"lots\" is not a number; read as 0\n";
  const std::string warnings = err.str();
  EXPECT_EQ(warnings.rfind("warning: ", 0), 0u) << warnings;
  EXPECT_NE(warnings.find("defender.xml: " + line), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find(line), warnings.rfind(line)) << "listed once";
  EXPECT_FALSE(kite::addons::ui::U::onLenientNumber) << "the game reads without reporting";
}

// A data file's number past what its reader holds is refused by the reader, naming the file,
// the element or line and the text, where its low 32 bits were read (a hero's experience of
// 10^12 became -727379968, a cap of 2^31 a negative one).
TEST_F(DataCheckTest, ANumberPastWhatItsReaderHoldsFailsNamingTheFileAndElement) {
  const std::string ones(10000, '1');
  const struct {
    const char* file;
    std::string from, to, told;
  } rows[] = {
      {"xml/heroes.xml", R"(<info level="2" xp="120"/>)", R"(<info level="2" xp="1e12"/>)",
       R"(xml/heroes.xml: info xp="1e12" is past what a hero's experience holds)"},
      {"xml/defender.xml", R"(<boost_cap value="5"/>)", R"(<boost_cap value="2147483648"/>)",
       R"(xml/defender.xml: boost_cap value="2147483648" is past what a 32-bit whole number holds)"},
      {"xml/defender.xml", R"(<boost_cap value="5"/>)", "<boost_cap value=\"" + ones + "\"/>",
       "xml/defender.xml: boost_cap value=\"1111"},
      {"tables/exp.tsv", "2\t120\t120", "2\t4294967416\t120",
       "tables/exp.tsv line 3: \"4294967416\" is past what a 32-bit whole number holds"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.told);
    ASSERT_TRUE(replaceIn(scratch / row.file, row.from, row.to));
    EXPECT_EQ(run(scratch), 1);
    EXPECT_NE(err.str().find(row.told), std::string::npos) << err.str();
    ASSERT_TRUE(replaceIn(scratch / row.file, row.to, row.from));
  }
  EXPECT_EQ(run(scratch), 0) << err.str();
}

// A story action naming a hero, spell or class the data lacks would be passed over in play:
// each is a warning naming the file, the plot line, the element and the action.
TEST_F(DataCheckTest, StoryActionsNamingNoHeroSpellOrClassAreListedAsWarnings) {
  ASSERT_TRUE(replaceIn(
      scratch / "xml" / "game_progression.xml", "<action type=\"name_hero\" value=\"mcguffin\"/>",
      "<action type=\"Name_Hero\" value=\"Nobody\"/><action type=\"learn_spell\" "
      "value=\"No_Spell\"/><action type=\"disable_classes\" value=\"berserker,Bard\"/>"
      "<action type=\"get_hidden_hero\" value=\"berserker\"/>"));
  ASSERT_EQ(run(scratch), 0) << err.str();
  const std::string where =
      "warning: assets/xml/game_progression.xml: plot line \"main\" element \"arrival\": the action ";
  EXPECT_EQ(err.str(), where + "name_hero \"nobody\" names no story hero\n" + where +
                           "learn_spell \"No_Spell\" names no spell\n" + where +
                           "disable_classes \"bard\" names no class\n");
}

// An enemy whose art lacks the skin it asks for (or has no art file) has no look in play: a
// warning naming the table, the enemy, the graphic and the skin.
TEST_F(DataCheckTest, AnEnemySkinOrArtTheArtLacksIsListedAsAWarning) {
  ASSERT_TRUE(replaceIn(scratch / "xml" / "enemy.xml",
                        "<graphic id=\"bog_hulk\" skin=\"moss\"/>\n      <stats hp=\"400\"",
                        "<graphic id=\"bog_hulk\" skin=\"mud\"/>\n      <stats hp=\"400\""));
  ASSERT_TRUE(replaceIn(scratch / "xml" / "enemy.xml", "<graphic id=\"mire_rat\" skin=\"grey\"/>",
                        "<graphic id=\"no_such_art\" skin=\"grey\"/>"));
  ASSERT_EQ(run(scratch), 0) << err.str();
  const std::string where = "warning: assets/xml/enemy.xml: enemy \"";
  EXPECT_EQ(err.str(), where + "bog_king\": the graphic \"bog_hulk\" has no skin \"mud\"\n" + where +
                           "error\": the graphic \"no_such_art\" has no definition "
                           "assets/xml/entities/enemies/no_such_art.xml\n");
}

// Each table the start-up reads, broken two ways (not XML, and its root emptied): an error
// begins with the table's file, so the author knows where to look.
TEST_F(DataCheckTest, EveryStartUpTableErrorBeginsWithItsFile) {
  const char* tables[] = {"achievements.xml", "bonus.xml",      "defender.xml",
                          "defender_skills.xml", "enemy.xml",   "enemy_plus.xml",
                          "graphics.xml",     "heroes.xml",     "hotkeys.xml",
                          "items.xml",        "journal.xml",    "journal_style.xml",
                          "names.xml",        "puppet.xml",     "spells.xml",
                          "stats.xml",        "tips.xml",       "entities/colors.xml",
                          "entities/effects/effects.xml"};
  for (const char* table : tables) {
    const fs::path file = scratch / "xml" / table;
    ASSERT_TRUE(fs::exists(file)) << table;
    std::ifstream in(file, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string root = vellum::xml::XmlElement::parse(kept, table).firstElement().name();
    for (const std::string& broken : {std::string("<") + root, "<" + root + "/>"}) {
      SCOPED_TRACE(std::string(table) + " as " + broken);
      std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
      const int status = run(scratch);
      if (broken.back() != '>') {
        EXPECT_EQ(status, 1) << "a table that is not XML fails";
      }
      if (status != 0) {
        // A start-up error begins with the file, the checked folder's own where it reads it
        // whole; a table emptied of what the others name fails their references, each line
        // naming the table.
        const std::string name = std::string("assets/xml/") + table;
        const std::string own = (scratch / "xml" / table).string();
        std::istringstream lines(err.str());
        bool each = true;
        for (std::string line; std::getline(lines, line);)
          each = each && line.find(name) != std::string::npos;
        EXPECT_TRUE(err.str().rfind(name + ": ", 0) == 0 || err.str().rfind(own + ": ", 0) == 0 ||
                    each)
            << err.str();
      }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
  }
}

// A name one table gives that another lacks fails the check, in the pass it fails in: a line
// naming the file, the element and the name, after the lists. The ford's waves once named
// second-pass enemies the plus table did not have, and the keeper's charm no item.
TEST_F(DataCheckTest, ANameAnotherTableLacksFailsNamingTheFileTheElementAndTheName) {
  struct Case {
    const char* file;  // under the scratch copy of assets/
    const char* from;
    const char* to;
    std::vector<std::string> lines;
    const char* absent = nullptr;  // a text no line holds
  };
  const std::string enemies =
      ", which is in neither assets/xml/enemy.xml nor assets/xml/enemy_plus.xml";
  const std::string items = " is no item of assets/xml/items.xml";
  const Case cases[] = {
      // The second pass's rat gone: every wave list the maps play that sends rats, the bosses.
      {"xml/enemy_plus.xml", "<enemy name=\"mire_rat_plus\"", "<enemy name=\"ash_rat\"",
       {"assets/maps/harrow_ford.xml: wave 1 of the \"easy\" waves names the enemy "
        "\"mire_rat_plus\" (second pass)" + enemies,
        "assets/maps/thorn_weir.xml: the boss \"mire_rat\" names the enemy \"mire_rat_plus\" "
        "(second pass)" + enemies,
        "assets/maps/ford_sweep.xml: wave 1 of the \"easy\" waves names the enemy "
        "\"mire_rat_plus\" (second pass)" + enemies},
       "the enemy \"mire_rat\","},
      // The first pass's king gone, the second's kept: only the first pass's boss.
      {"xml/enemy.xml", "<enemy name=\"bog_king\"", "<enemy name=\"bog_kin\"",
       {"assets/maps/weir_night.xml: the boss \"bog_king\" names the enemy \"bog_king\"" + enemies},
       "(second pass)"},
      // A map's own typo: the wave fails in both passes.
      {"maps/mire_path.xml", "<wave type=\"bog_hulk\" count=\"2\" level=\"6\"",
       "<wave type=\"bog_hulck\" count=\"2\" level=\"6\"",
       {"assets/maps/mire_path.xml: wave 2 of the \"medium\" waves names the enemy "
        "\"bog_hulck\"" + enemies,
        "assets/maps/mire_path.xml: wave 2 of the \"medium\" waves names the enemy "
        "\"bog_hulck_plus\" (second pass)" + enemies}},
      {"xml/heroes.xml", "<accessory type=\"charm\" level=\"1\"/>",
       "<accessory type=\"charm\" level=\"2\"/>",
       {"assets/xml/heroes.xml: hero \"keeper\": the starting accessory \"charm\" of level 2" +
        items}},
      {"maps/index.xml", "value=\"weapon_sword_1\"", "value=\"weapon_sword_9\"",
       {"assets/maps/index.xml: the reward of site 0 (med, perfect): the item "
        "\"weapon_sword_9\"" + items}},
      {"maps/index.xml", "<plus_reward pearl_id=\"0\" diff=\"easy\" win_type=\"normal\" type=\"xp\"",
       "<plus_reward pearl_id=\"0\" diff=\"easy\" win_type=\"normal\" type=\"item\"",
       {"assets/maps/index.xml: the second pass's reward of site 0 (easy, normal): the item \"60\"" +
        items}},
      {"xml/bonus.xml", "<reward type=\"item\" value=\"weapon_sword_2\" feat=\"pass\"",
       "<reward type=\"item\" value=\"weapon_sword_2\" value_plus=\"weapon_spear_2\" feat=\"pass\"",
       {"assets/xml/bonus.xml: bonus \"ford_sweep\": reward 3 in the second pass: the item "
        "\"weapon_spear_2\"" + items}},
      {"maps/index.xml", "type=\"sword\" lvl=\"1,2\" plus_lvl=\"2,3\"",
       "type=\"sword\" lvl=\"1,2\" plus_lvl=\"2,4\"",
       {"assets/maps/index.xml: town \"ford_market\": the shop's weapon \"sword\" in the second "
        "pass: the level \"4\"" + items}},
      {"maps/index.xml", "reward=\"accessory-ring-1-1\"", "reward=\"accessory-rung-1-1\"",
       {"assets/maps/index.xml: town \"ford_market\": the secret code \"ford_arrows\": the item "
        "\"accessory-rung-1-1\"" + items}},
      // A class's slot of a kind the catalogue lacks: never filled, never sold.
      {"xml/defender.xml", "<item slot=\"2\" class=\"armor\" type=\"leather\"/>",
       "<item slot=\"2\" class=\"armor\" type=\"hide\"/>",
       {"assets/xml/defender.xml: class \"archer\": the slot 2 names the item kind \"armor "
        "hide\", of which assets/xml/items.xml holds no item"}},
      {"xml/enemy_plus.xml", "<spawn id=\"mire_rat_plus\">", "<spawn id=\"mire_ratt_plus\">",
       {"assets/xml/enemy_plus.xml: enemy \"bog_hulk_plus\": the spawn \"mire_ratt_plus\" "
        "names no enemy" + enemies}},
      // Tutorial actions naming an enemy or a hero the tables lack.
      {"maps/harrow_ford.xml", "<action id=\"guarantee_psi\" p1=\"150\" plus=\"all\"/>",
       "<action id=\"guarantee_psi\" p1=\"150\" plus=\"all\"/>"
       "<action id=\"spawn\" p1=\"mire_rats\"/>"
       "<action id=\"summon\" p1=\"berserker\" p2=\"bear\"/>"
       "<action id=\"friend_spell\" p1=\"berserker\" p2=\"ox\" p3=\"zap\" p4=\"bog_hulks\"/>",
       {"assets/maps/harrow_ford.xml: tutorial \"ford_psi\": the action \"spawn\" names the "
        "enemy \"mire_rats\"" + enemies,
        "assets/maps/harrow_ford.xml: tutorial \"ford_psi\": the action \"summon\" names the "
        "hero \"berserker bear\", who is not in assets/xml/heroes.xml",
        "assets/maps/harrow_ford.xml: tutorial \"ford_psi\": the action \"friend_spell\" names "
        "the enemy \"bog_hulks\"" + enemies},
       "the hero \"berserker ox\""},
      // A tutorial waiting for the wave of an enemy no wave sends: its rules never run. The
      // gift acts in both passes, and the second sends its hulk as "bog_hulk_plus".
      {"maps/harrow_ford.xml", "<param type=\"wave_num\" value=\"2\"/>",
       "<param type=\"type\" value=\"bog_hulk\"/>",
       {"assets/maps/harrow_ford.xml: tutorial \"ford_psi\": its trigger \"reach_wave\" names the "
        "enemy \"bog_hulk\", which no wave of the battle sends in the second pass"},
       "in the first pass"},
      {"maps/harrow_ford.xml", "<param type=\"wave_num\" value=\"2\"/>",
       "<param type=\"name\" value=\"bog_hulk_plus\"/>",
       {"assets/maps/harrow_ford.xml: tutorial \"ford_psi\": its trigger \"reach_wave\" names the "
        "enemy \"bog_hulk_plus\", which no wave of the battle sends in the first pass"},
       "in the second pass"},
      // Bonus feats the end of a battle can never mark.
      {"xml/bonus.xml", "feat=\"kill_wave\" goal=\"5\"", "feat=\"kill_wave\" goal=\"6\"",
       {"assets/xml/bonus.xml: bonus \"ford_sweep\": reward 2: the feat \"kill_wave\" asks for "
        "wave 6 of a battle of 5 waves"}},
      {"xml/bonus.xml", "feat=\"reach_wave\" goal=\"4\"", "feat=\"reach_waves\" goal=\"4\"",
       {"assets/xml/bonus.xml: bonus \"ford_sweep\": reward 1: the feat \"reach_waves\" is none "
        "a battle marks (reach_wave, kill_wave, pass or perfect)"}},
      // A goal that is no number reads as 0, as the game reads it, and no wave is 0.
      {"xml/bonus.xml", "feat=\"kill_wave\" goal=\"5\"", "feat=\"kill_wave\" goal=\"five\"",
       {"goal=\"five\" is not a number; read as 0",
        "assets/xml/bonus.xml: bonus \"ford_sweep\": reward 2: the feat \"kill_wave\" asks for "
        "wave \"five\", which is no wave number from 1"}},
      {"xml/bonus.xml", "feat=\"perfect\" goal=\"true\"", "feat=\"perfect\"",
       {"assets/xml/bonus.xml: bonus \"ford_sweep\": reward 4: the feat \"perfect\" needs the "
        "goal \"true\", as a won battle marks it"}},
      // A difficulty one pass offers and the other does not: no star on that pass's map.
      {"maps/index.xml", "<plus_reward pearl_id=\"3\" diff=\"med\"",
       "<plus_reward pearl_id=\"3\" diff=\"special\"",
       {"assets/maps/index.xml: site 3 offers medium in the first pass, but no plus_reward gives "
        "it one in the second, whose map then shows no star for it"}},
      {"maps/index.xml", "level_id=\"mire_path\"", "level_id=\"mire_track\"",
       {"assets/maps/index.xml: the site \"mire_track\" names the map \"mire_track\", but "
        "assets/maps/mire_track.xml is missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.to);
    const fs::path file = scratch / c.file;
    std::ifstream in(file, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_TRUE(replaceIn(file, c.from, c.to));
    EXPECT_EQ(run(scratch), 1);
    EXPECT_NE(out.str().find("list_enemies "), std::string::npos) << "the lists come first";
    for (const std::string& line : c.lines)
      EXPECT_NE(err.str().find(line + "\n"), std::string::npos) << line << "\nin\n" << err.str();
    if (c.absent) {
      EXPECT_EQ(err.str().find(c.absent), std::string::npos) << err.str();
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
  }
  EXPECT_EQ(run(scratch), 0) << err.str();
}

// A wave list every difficulty passes over ("casual" before "easy": both match a casual
// battle, and the later wins) is dead content: a warning naming the map and the list, though
// the enemy it names is unknown.
TEST_F(DataCheckTest, AWaveListNoDifficultyPlaysIsAWarning) {
  ASSERT_TRUE(replaceIn(scratch / "maps" / "thorn_weir.xml", "<waves diff=\"easy\"",
                        "<waves diff=\"casual\"><wave type=\"mire_ratx\" count=\"3\" level=\"1\" "
                        "rate=\"0.5\" loc=\"a\"/></waves><waves diff=\"easy\""));
  ASSERT_EQ(run(scratch), 0) << err.str();
  EXPECT_NE(err.str().find("warning: assets/maps/thorn_weir.xml: the \"casual\" waves (list 1) "
                           "are played on no difficulty: a battle plays the last list that "
                           "matches it, and \"casual\" and \"easy\" share one\n"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find("mire_ratx"), std::string::npos) << err.str();
}

// A list for a difficulty the site never offers (the ford offers easy and medium) is dead too,
// and its enemies unread; the weir, which offers hard, plays its hard list.
TEST_F(DataCheckTest, AWaveListForADifficultyTheSiteNeverOffersIsAWarning) {
  const std::string hard = "<waves diff=\"hard\"><wave type=\"mire_ratx\" count=\"3\" "
                           "level=\"1\" rate=\"0.5\" loc=\"a\"/></waves>";
  ASSERT_TRUE(replaceIn(scratch / "maps" / "harrow_ford.xml", "<waves diff=\"easy\"",
                        hard + "<waves diff=\"easy\""));
  ASSERT_EQ(run(scratch), 0) << err.str();
  EXPECT_NE(err.str().find("warning: assets/maps/harrow_ford.xml: the \"hard\" waves (list 1) "
                           "are played on no difficulty the site offers (casual, easy and "
                           "medium, as assets/maps/index.xml rewards it)\n"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(err.str().find("mire_ratx"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("thorn_weir.xml: the \"hard\""), std::string::npos) << err.str();
}

TEST_F(DataCheckTest, DataWithoutHeroesFails) {
  if (!fs::exists(shipped / "xml" / "heroes.xml")) GTEST_SKIP() << "no heroes table yet";
  fs::remove(scratch / "xml" / "heroes.xml");
  EXPECT_EQ(run(scratch), 1);
  EXPECT_NE(err.str().find("heroes.xml"), std::string::npos) << err.str();
}

// A mod's data file the start-up reads whole but that lacks a name the game's other files give
// or that stops the start-up is given, by the mod's file and the first gap or the error, checked
// with the game's own files in the place of the mod's others; a mod whose data gives every name is left as it is. Stood in for, it is
// answered with the game's own and told once. Items with no sword ended the run in the market,
// the second pass's enemies in the first's place ended the ford's battle.
TEST_F(DataCheckTest, AModsDataLackingANameTheGamesOtherFilesGiveIsGivenByItsFile) {
  const auto game = vellum::core::make<loom::AssetLibrary>();
  game->roots = {shipped.string()};
  const auto slurp = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Weapons still, but no sword: of its kind, and short of what the shops and heroes name.
  std::string noWeapons = slurp(shipped / "xml/items.xml");
  for (size_t at; (at = noWeapons.find("<weapon name=\"$ITEM_SWORD")) != std::string::npos;)
    noWeapons.erase(at, noWeapons.find("/>", at) + 2 - at);
  std::string moreItems = slurp(shipped / "xml/items.xml");
  moreItems.insert(moreItems.rfind("</items>"),
                   "<weapon name=\"$MINE\" type=\"sword\" lvl=\"9\" bonus=\"9\" cost=\"9\"/>\n");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // under the mod, and their text
    // The file given, what its line says and a text of the gap.
    std::vector<std::string> given;
  };
  const std::string lacks = ": the data lacks a name the game's other files give (";
  const Case cases[] = {
      {"items with no sword", {{"xml/items.xml", noWeapons}}, {"xml/items.xml", lacks, "is no item of"}},
      {"and a whole map beside them",
       {{"xml/items.xml", noWeapons}, {"maps/harrow_ford.xml", slurp(shipped / "maps/harrow_ford.xml")}},
       {"xml/items.xml", lacks, "is no item of"}},
      {"one more item", {{"xml/items.xml", moreItems}}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path mod = scratch / ("mod" + std::to_string(n++));
    for (const auto& [rel, text] : c.files) {
      fs::create_directories((mod / rel).parent_path());
      std::ofstream(mod / rel, std::ios::binary) << text;
    }
    const auto library = vellum::core::make<ModAssetLibrary>(mod.string(), game);
    (void)ModAssetLibrary::takeDamagedFiles();
    const auto given = DataCheck::modDataLackingNames(library);
    if (c.given.empty()) {
      EXPECT_TRUE(given.empty()) << given.front().second;
      continue;
    }
    ASSERT_EQ(given.size(), 1u);
    const std::string id = "assets/" + c.given[0];
    const std::string file = fs::canonical(mod / c.given[0]).string();
    EXPECT_EQ(given[0].first, id);
    EXPECT_EQ(given[0].second.rfind(file + c.given[1], 0), 0u) << given[0].second;
    EXPECT_NE(given[0].second.find(c.given[2]), std::string::npos) << given[0].second;
    (void)ModAssetLibrary::takeDamagedFiles();
    library->standIn(given[0].first, given[0].second);
    EXPECT_EQ(library->getText(id), game->getText(id));
    EXPECT_EQ(library->getText(id), game->getText(id)) << "read again";
    const auto told = ModAssetLibrary::takeDamagedFiles();
    ASSERT_EQ(told.size(), 1u) << "told once";
    EXPECT_EQ(told[0].why, given[0].second);
  }
}

// A mod's file the start-up cannot read beside the game's other files (the second pass's enemies
// in the first's place) is refused by its values as the library first reads it, the start-up run
// dry over it: the names' check that follows never meets it.
TEST_F(DataCheckTest, AModsDataTheStartUpCannotReadIsRefusedByItsValuesFirst) {
  const auto game = vellum::core::make<loom::AssetLibrary>();
  game->roots = {shipped.string()};
  std::ifstream in(shipped / "xml/enemy_plus.xml", std::ios::binary);
  const std::string plus((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const fs::path mod = scratch / "mod";
  fs::create_directories(mod / "xml");
  std::ofstream(mod / "xml/enemy.xml", std::ios::binary) << plus;
  const std::string file = fs::canonical(mod / "xml/enemy.xml").string();
  const auto library = vellum::core::make<ModAssetLibrary>(mod.string(), game);
  (void)ModAssetLibrary::takeDamagedFiles();
  EXPECT_TRUE(DataCheck::modDataLackingNames(library).empty());
  EXPECT_EQ(library->getText("assets/xml/enemy.xml"), game->getText("assets/xml/enemy.xml"));
  const auto told = ModAssetLibrary::takeDamagedFiles();
  ASSERT_EQ(told.size(), 1u) << "told once";
  EXPECT_EQ(told[0].why.rfind(file + ": ", 0), 0u) << told[0].why;
  EXPECT_NE(told[0].why.find("enemy_data.attacks.attack node not found"), std::string::npos) << told[0].why;
}

// Within a mod's run each of its files is judged beside the game's own others: judging the
// mod's document reads none of the mod's tables (a table the start-up refuses is not read, nor
// told, there), and the table is refused by itself, told once by its file.
TEST_F(DataCheckTest, WithinAModsRunEachFileIsJudgedBesideTheGamesOwnOthers) {
  const auto game = vellum::core::make<loom::AssetLibrary>();
  game->roots = {shipped.string()};
  const auto slurp = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const fs::path mod = scratch / "mod";
  fs::create_directories(mod / "xml");
  fs::create_directories(mod / "tables");
  // The game's tips with one more line at the end; the experience table with a sum past 32 bits.
  std::ofstream(mod / "xml/tips.xml", std::ios::binary) << slurp(shipped / "xml/tips.xml") << "\n";
  std::string table = slurp(shipped / "tables/exp.tsv");
  const std::string row = "\n2\t120\t120";
  ASSERT_NE(table.find(row), std::string::npos);
  table.replace(table.find(row), row.size(), "\n2\t120\t10000000000");
  std::ofstream(mod / "tables/exp.tsv", std::ios::binary) << table;
  const auto library = vellum::core::make<ModAssetLibrary>(mod.string(), game);
  const auto before = loom::Assets::getLibrary("default");
  struct Back {
    vellum::core::Ref<loom::AssetLibrary> library;
    ~Back() {
      if (library)
        loom::Assets::registerLibrary("default", library);
      else
        loom::Assets::unregisterLibrary("default");
    }
  } back{before};
  loom::Assets::registerLibrary("default", library);
  (void)ModAssetLibrary::takeDamagedFiles();
  EXPECT_EQ(library->getText("assets/xml/tips.xml"), slurp(mod / "xml/tips.xml"));
  for (const auto& damage : ModAssetLibrary::takeDamagedFiles())
    ADD_FAILURE() << "told while the tips were judged: " << damage.why;
  EXPECT_EQ(library->getText("assets/tables/exp.tsv"), game->getText("assets/tables/exp.tsv"));
  const auto told = ModAssetLibrary::takeDamagedFiles();
  ASSERT_EQ(told.size(), 1u) << "told once, by the table";
  const std::string file = fs::canonical(mod / "tables/exp.tsv").string();
  EXPECT_EQ(told[0].why.rfind(file, 0), 0u) << told[0].why;
  EXPECT_NE(told[0].why.find("10000000000"), std::string::npos) << told[0].why;
}

TEST(DataCheck, ListsAreNamedOnlyOnceSet) {
  auto hub = vellum::core::make<OmniData>();
  EXPECT_TRUE(DataCheck::listCounts(*hub).empty());
  hub->list_weapon_types = std::make_shared<std::vector<std::string>>(3);
  auto counts = DataCheck::listCounts(*hub);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0], (std::pair<std::string, size_t>{"list_weapon_types", 3}));
}

TEST_F(DataCheckTest, TheSampleMapReadsAsTheBattlefieldReadsItAndABadTweakColourNamesTheFile) {
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots = {scratch.string()};
  auto runMap = [&](DataCheck::MapCheck map) {
    out.str("");
    err.str("");
    return DataCheck::runMap(library, map, out, err);
  };
  ASSERT_EQ(runMap({"harrow_ford"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "layer 0 assets/gfx/tiles/tile_meadow.png tiles 960\n"
            "layer 1 assets/gfx/tiles/tile_gravel.png tiles 250\n"
            "layer 2 assets/gfx/tiles/tile_stone.png tiles 372\n"
            "locations 2\ntweaks 2\nfeatures 2\n");
  // Without a difficulty nothing is pruned and no feature of the list is taken; the tweak's
  // cairns stay.
  ASSERT_EQ(runMap({"harrow_ford", "unknown"}), 0) << err.str();
  EXPECT_NE(out.str().find("features 2\n"), std::string::npos);
  EXPECT_EQ(runMap({"nowhere"}), 1);
  EXPECT_NE(err.str().find("assets/maps/nowhere.xml"), std::string::npos) << err.str();
  EXPECT_EQ(runMap({"../xml/items"}), 1);

  const fs::path xml = scratch / "maps" / "harrow_ford.xml";
  std::ifstream in(xml, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string colour = "rgb=\"0xFF8000\"";
  ASSERT_NE(text.find(colour), std::string::npos);
  text.replace(text.find(colour), colour.size(), "rgb=\"0xFF80\"");
  std::ofstream(xml, std::ios::binary | std::ios::trunc) << text;
  EXPECT_EQ(runMap({"harrow_ford"}), 1);
  EXPECT_EQ(err.str(),
            "assets/maps/harrow_ford.xml: U.parseHex() unable to parse hex String 0xff80\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace com::corvanta::vexil
