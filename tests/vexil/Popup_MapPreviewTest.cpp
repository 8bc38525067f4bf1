// The map preview: its pages, the stars and the preselected difficulty, the wave summaries,
// the hand-over of "begin" (the chosen difficulty, a bonus mission at easy, a town through the
// story) and the mouse, keyboard and pad paths into it.
#include "vexil/screens/Popup_MapPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/U.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/keyboard/KtKey.h"
#include "vellum/Assets.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/text/TextField.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/DecodeAheadLibrary.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/battle/BattleModel.h"
#include "vexil/battle/EnemyWave.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_Battle.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/ui/UI_MapPreviewStar.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// These tests open the preview over a recording world map and drive it as its widgets would, by
// events sent to the popup or clicks on its stars. They then check the page's assets, the words
// the map heard, or the state the game moves to, where the chosen difficulty has to arrive.
class Popup_MapPreviewTest : public testing::MapPreviewFixture {
 protected:
  // The choice goes in as the first and only entry of the parameter list, the sender and the data
  // being left empty.
  static void click(const Ref<Popup_MapPreview>& p, const std::string& choice) {
    p->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({choice}));
  }
  std::string textOf(const Ref<Popup_MapPreview>& p, const char* name) {
    return p->_ui->getKtText(name)->text;
  }
  // Every star's selection, casual to hard ("-" for none).
  static std::string chosen(const Ref<Popup_MapPreview>& p) {
    std::string out;
    for (const char* d : {"casual", "easy", "medium", "hard"}) {
      const auto s = p->getStar(d);
      out += !s ? '-' : s->selected ? 'x' : 'o';
    }
    return out;
  }
};

TEST_F(Popup_MapPreviewTest, TheFullPageHasAStarPerDifficultyAndPreselectsTheFirstWithoutAResult) {
  // The first four columns are the results recorded, then come the difficulty preselected and the
  // stars. Casual and easy share a step: with either one passed, the other is not proposed before
  // easy itself is settled. When all have a result, hard is chosen.
  const struct {
    const char* casual;
    const char* easy;
    const char* medium;
    const char* hard;
    const char* preselected;
    const char* stars;
  } cases[] = {
      {"pass", "", "", "", "easy", "ox--"},
      {"", "pass", "pass", "pass", "easy", "ox--"},  // casual counts as easy
      {"pass", "pass", "perfect", "pass", "hard", "ooox"},
      {"perfect", "perfect", "perfect", "", "hard", "ooox"},
      {"pass", "pass", "", "", "medium", "ooxo"},
  };
  for (const auto& c : cases) {
    // A new record for each row, so no result of the row before decides the preselection.
    hub->gameProgress_normal = make<GameProgress>();
    const std::string what = std::string(c.casual) + "," + c.easy + "," + c.medium + "," + c.hard;
    const char* values[] = {c.casual, c.easy, c.medium, c.hard};
    const char* names[] = {"casual", "easy", "medium", "hard"};
    // An empty text means no result: nothing is recorded then, rather than an empty value.
    for (int i = 0; i < 4; ++i)
      if (*values[i]) story().setPearlProgress("thorn_weir", names[i], values[i]);
    auto p = open(site("thorn_weir"));
    EXPECT_EQ(p->_ui->get_currMode(), "big") << what;
    EXPECT_EQ(p->_difficulty, c.preselected) << what;
    std::string expected = c.stars;
    // This site offers all four difficulties, so a "-" in the table stands for a star that is
    // there but not chosen.
    for (char& ch : expected) ch = ch == '-' ? 'o' : ch;
    EXPECT_EQ(chosen(p), expected) << what;
    // The statuses of the stars follow the story.
    EXPECT_EQ(p->getStar("easy")->status,
              *c.easy == 'p' && c.easy[1] == 'e' ? enums::PearlStatus::Perfect
              : *c.easy                          ? enums::PearlStatus::Passed
                                                 : enums::PearlStatus::None)
        << what;
    // The codes run from casual at 0 to hard at 3.
    for (int code = 0; code < 4; ++code)
      EXPECT_NE(p->_ui->getAsset("star_region_" + std::to_string(code)), nullptr) << code;
    EXPECT_EQ(p->_ui->getAsset("reg_star_1"), nullptr) << "the regions make way for the stars";
    p->close();
    step();
  }
}

// A preview's opening decodes each picture it shows once: the stars read their pictures' sizes
// and the enemies their palettes from the pictures that are then scaled and drawn, where each
// read decoded a copy of its own (a star picture six times, in the frame the preview opens).
TEST_F(Popup_MapPreviewTest, TheOpeningDecodesEachPictureOnce) {
  for (const char* id : {"harrow_ford", "thorn_weir"}) {
    std::vector<std::string> decoded;
    // The watch is set just before the opening and taken off right after it, so the list holds
    // that opening's decodes alone. It points at a local list and must be off before the list
    // goes.
    vellum::Assets::watchDecodes(&decoded);
    auto p = open(site(id));
    vellum::Assets::watchDecodes(nullptr);
    // Sorting brings equal names side by side, so one look at neighbours finds any picture decoded
    // twice.
    std::sort(decoded.begin(), decoded.end());
    const auto twice = std::adjacent_find(decoded.begin(), decoded.end());
    EXPECT_EQ(twice, decoded.end()) << id << ": " << (twice == decoded.end() ? "" : *twice);
    p->close();
    step();
  }
}

// While the hero stands at a site, the world map has the pictures of its preview decoded on
// worker threads: the preview opened there decodes none of them, the stars, markers and sigils
// of its own page among them, where the frame it opened in decoded them all. Another site's
// preview still decodes its own.
TEST_F(Popup_MapPreviewTest, TheHerosSitesPreviewTakesThePicturesTheMapHadDecodedAhead) {
  // This is the list the decodes are measured against below. The checks that follow make sure it
  // names the map, the enemies, the stars and the sigils, as an empty list would let the test pass
  // for nothing.
  const auto named = Popup_MapPreview::picturesFor(site("harrow_ford"));
  auto has = [&](const char* part) {
    return std::any_of(named.begin(), named.end(),
                       [&](const std::string& id) { return id.find(part) != std::string::npos; });
  };
  ASSERT_TRUE(has("assets/maps/harrow_ford.png") && has("enemies/")) << "the map and its enemies";
  ASSERT_TRUE(has("button_star_small_grey") && has("star_outline") && has("tiles/sigils"))
      << "the stars and the sigils";
  EXPECT_TRUE(Popup_MapPreview::picturesFor(nullptr).empty());
  // A world map opened afresh, with none of the site's pictures decoded yet, over a library
  // that names its files to the workers as the game's does.
  const testing::DecodeAheadLibrary files;
  // Pictures decoded by the fixture's first world map would hide a missing request, so the cache
  // is emptied before the new map is made.
  vellum::Assets::cache.clear();
  overworld = make<testing::RecordingOverworld>();
  KtG::switchState(overworld);
  ASSERT_GE(stepUntilSettledOn(overworld), 0);
  // The map asks in its first frame without the in-fade over it. Without that frame the
  // preview would open in the very frame of the request, and take only what the workers
  // happened to have begun.
  step();
  // Waits until the workers are done, so the opening finds finished pictures and the result does
  // not hang on their speed.
  vellum::Assets::settleDecodesAhead();
  std::vector<std::string> decoded;
  vellum::Assets::watchDecodes(&decoded);
  auto p = open(site("harrow_ford"));
  vellum::Assets::watchDecodes(nullptr);
  // Only the pictures named for the site count. Others may still be decoded as the preview opens.
  for (const std::string& id : decoded)
    EXPECT_EQ(std::find(named.begin(), named.end(), id), named.end()) << id << " decoded again";
  p->close();
  step();
}

TEST_F(Popup_MapPreviewTest, WithoutTheCasualPlaceThreeStarsAndCasualIsNeverPreselected) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/assets/xml/ui/popup_map_preview.xml");
  std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string casual = "<region name=\"reg_star_0\"";
  const size_t at = layout.find(casual);
  ASSERT_NE(at, std::string::npos);
  // Cuts the whole tag, its "/>" included: with the tag at 100 and its end found at 180, 180 + 2 -
  // 100 = 82 characters go.
  layout.erase(at, layout.find("/>", at) + 2 - at);
  // The library's entry stands in for the file, so it must be there before the preview reads its
  // layout.
  library->entries["assets/xml/ui/popup_map_preview.xml"] = {
      "TEXT", std::vector<uint8_t>(layout.begin(), layout.end()), ""};
  auto p = open(site("thorn_weir"));
  EXPECT_EQ(p->getStar("casual"), nullptr);
  // Casual has no star and so cannot be proposed, though it has no result either; easy comes
  // first.
  EXPECT_EQ(chosen(p), "-xoo");
  EXPECT_EQ(p->_difficulty, "easy");
  EXPECT_EQ(p->_ui->getAsset("star_region_0"), nullptr);
  // Choosing a difficulty without a star changes nothing.
  p->onClick("casual");
  // A name that is no difficulty of the page is ignored in the same way as the missing casual.
  p->onClick("special");
  EXPECT_EQ(chosen(p), "-xoo");
  EXPECT_EQ(p->_difficulty, "easy");
}

TEST_F(Popup_MapPreviewTest, ClickingAStarSelectsItAloneAndCarriesItsDifficultyIntoTheBattle) {
  auto p = open(site("thorn_weir"));
  EXPECT_EQ(textOf(p, "text_title"), "Thorn Weir");
  EXPECT_NE(textOf(p, "text_body").find("A hulk and a great rat"), std::string::npos);
  ASSERT_TRUE(p->med_data);
  // Medium is not the preselected difficulty here, so finding it again in the battle proves that
  // the click was carried over.
  p->getStar("medium")->onClick();
  EXPECT_EQ(chosen(p), "ooxo");
  EXPECT_EQ(p->_difficulty, "medium");
  // "affirm" (the select action's click) changes nothing; the dialog stays.
  click(p, "affirm");
  click(p, "scroll_plus");
  p->getEvent("over_button", nullptr, Dynamic(), Dynamic::array({"begin"}));
  // A click without a parameter list must be taken as well, and do nothing.
  p->getEvent("click_button", nullptr, Dynamic(), nullptr);
  // One frame passes, so that a hand-over begun by mistake would have had its chance to show.
  step();
  EXPECT_EQ(overworld->subState, p);
  EXPECT_EQ(KtG::get_state(), overworld);
  EXPECT_EQ(p->_difficulty, "medium");
  click(p, "begin");
  // The way into the battle leads through State_Transition. The difficulty is checked at both
  // stops, so a loss can be placed on one side or the other.
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  EXPECT_EQ(cast<State_Transition>(KtG::get_state())->_pearlDiff, "medium");
  ASSERT_GE(stepUntil<State_Battle>(), 0);
  auto battle = cast<State_Battle>(KtG::get_state());
  EXPECT_EQ(battle->_pearlId, "thorn_weir");
  EXPECT_EQ(battle->_difficulty, "medium");
}

TEST_F(Popup_MapPreviewTest, WaveSummariesSpanBossesAndWavesAndListKindsOnce) {
  auto p = open(site("thorn_weir"));
  // A wave of which only the level, the kind, the nickname and the endless flag matter to the
  // summary; the other values are fixed.
  auto wave = [](int32_t level, const std::string& type, const std::string& nick,
                 bool endless = false) {
    auto w = make<EnemyWave>(type, 1, level, 1.0, std::vector<std::string>{"a"}, 0.0);
    w->nickname = nick;
    w->isInfinite = endless;
    return w;
  };
  auto bosses = [](const std::string& xml) {
    // The parsed roots are kept until the program ends, so that the elements handed back do not
    // outlive the document they come from.
    static std::vector<vellum::xml::XmlElement> keep;
    // The wrapping tag gives the parser a root even when the row has no bosses, and the list is
    // then empty.
    auto root = vellum::xml::XmlElement::parse("<tiles>" + xml + "</tiles>", "bosses.xml");
    keep.push_back(root);
    return root.firstElement().elements("boss");
  };
  // Bosses widen the levels but are not counted as waves: waves of 3 and 8 with bosses of 10 and
  // 12 give 2 waves, levels 3 to 12. A boss without a level for the difficulty counts as 0 and
  // pulls the minimum down to 0. One endless wave makes the whole count -1. Bosses are listed one
  // by one, by name or else by id, while waves of one kind are listed once.
  const struct {
    const char* what;
    std::string bossXml;
    std::vector<Ref<EnemyWave>> waves;
    int32_t numWaves, minLevel, maxLevel;
    std::vector<std::string> types, names;
  } cases[] = {
      {"7, 5, 3", "",
       {wave(7, "mire_rat", "rat"), wave(5, "mire_rat", "rat"), wave(3, "mire_rat", "rat")},
       3, 3, 7, {"Rat"}, {"mire_rat"}},
      {"one of 4", "", {wave(4, "bog_hulk", "Hulk")}, 1, 4, 4, {"Hulk"}, {"bog_hulk"}},
      {"bosses 10 and 12",
       "<boss name='w1' hard='10'/><boss id='w2' hard='12'/>",
       {wave(3, "mire_rat", "rat"), wave(8, "bog_hulk", "hulk")},
       2, 3, 12, {"Boss", "Boss", "Rat", "Hulk"}, {"w1", "w2", "mire_rat", "bog_hulk"}},
      {"a boss without the level", "<boss name='w1' easy='9'/>", {wave(3, "mire_rat", "rat")},
       1, 0, 3, {"Boss", "Rat"}, {"w1", "mire_rat"}},
      {"endless", "", {wave(2, "mire_rat", "rat"), wave(2, "mire_rat", "rat", true)}, -1, 2, 2,
       {"Rat"}, {"mire_rat"}},
  };
  for (const auto& c : cases) {
    // The bosses are not handed to getWaveData: it takes them from the popup, so each row puts its
    // own there first.
    p->boss_data = bosses(c.bossXml);
    const auto s = p->getWaveData(c.waves, "hard");
    EXPECT_EQ(s.numWaves, c.numWaves) << c.what;
    EXPECT_EQ(s.minLevel, c.minLevel) << c.what;
    EXPECT_EQ(s.maxLevel, c.maxLevel) << c.what;
    EXPECT_EQ(s.types, c.types) << c.what;
    EXPECT_EQ(s.names, c.names) << c.what;
    // The waves belong to the table, not to the popup, so they are released here.
    for (const auto& w : c.waves) w->destroy();
  }
}

TEST_F(Popup_MapPreviewTest, TheSampleSitesSummariesComeFromItsMap) {
  auto p = open(site("thorn_weir"));
  ASSERT_EQ(p->boss_data.size(), 2u);
  ASSERT_EQ(p->ally_data.size(), 1u);
  ASSERT_TRUE(p->easy_data && p->med_data && p->hard_data);
  EXPECT_EQ(p->med_data->numWaves, 4);
  EXPECT_EQ(p->med_data->minLevel, 3);
  // The waves and the bosses are folded together: the top level comes from a boss, though the four
  // waves counted leave it out.
  EXPECT_EQ(p->med_data->maxLevel, 12) << "the great rat boss at medium";
  EXPECT_EQ(p->hard_data->numWaves, -1) << "endless";
  // Each boss has an entry of its own, even when there are two, and bosses stand before the waves.
  EXPECT_EQ(p->easy_data->types.size(), 4u) << "two bosses, rats and the hulk";
  EXPECT_EQ(p->easy_data->types[0], "Boss");
}

TEST_F(Popup_MapPreviewTest, SmallPagesForTownsAndSitesLackingADifficulty) {
  // For a battle the two flags decide the page: either one gives the big page, neither the small
  // one. Being disabled changes a town's page and text but not a battle's. The kind is read
  // without regard to case.
  const struct {
    const char* what;
    const char* type;
    bool med, hard, disabled;
    const char* mode;
    const char* body;
    bool enter;
  } cases[] = {
      // A harder difficulty than easy offered: the choice of it.
      {"battle without hard", "battle", true, false, false, "big", "_TEXT", false},
      {"battle without medium", "Battle", false, true, false, "big", "_TEXT", false},
      {"battle with easy only", "battle", false, false, false, "small", "_TEXT", false},
      {"town", "town", true, true, false, "small", "_TEXT", true},
      {"disabled town", "place", true, true, true, "destroyed", "_DESTROY_TEXT", true},
      {"unknown kind: a town", "castle", true, true, false, "small", "_TEXT", true},
      {"disabled battle with all", "battle", true, true, true, "big", "_TEXT", false},
  };
  for (const auto& c : cases) {
    // A site disabled in one row must not stay so in the next, hence the new record.
    hub->gameProgress_normal = make<GameProgress>();
    if (c.disabled) story().pearlsDisabled.push_back("thorn_weir");
    auto p = open(variant("thorn_weir", c.type, c.med, c.hard));
    EXPECT_EQ(p->_ui->get_currMode(), c.mode) << c.what;
    // The text names the berserker by its flag; this party's joined unnamed.
    std::string body = UU::sysTxt(std::string("$INDEX_THORN_WEIR") + c.body);
    // "$BER" is four characters long, and only its first occurrence is replaced, which is enough
    // for this text.
    if (const auto at = body.find("$BER"); at != std::string::npos) body.replace(at, 4, "Stranger");
    EXPECT_EQ(textOf(p, "text_body"), body) << c.what;
    auto begin = cast<kite::addons::ui::KtUIButton>(p->_ui->getAsset("btn_begin"));
    EXPECT_EQ(begin->label->text == "ENTER", c.enter) << c.what;
    // The page takes its colours for rewards not earned from this asset and must not leave it
    // standing.
    EXPECT_EQ(p->_ui->getAsset("text_reward_not_earned"), nullptr) << "only a template";
    if (std::string(c.mode) != "big") {
      // A page without stars has nothing to choose with, so the difficulty has to be easy from the
      // start.
      EXPECT_FALSE(p->_stars) << c.what;
      EXPECT_EQ(p->_difficulty, "easy");
      EXPECT_EQ(p->_ui->getAsset("reg_text_body_small"), nullptr);
      // These are the small page's text region, repeated here because the page removes the region
      // itself. A text 100 high in it starts at 120 + (340 - 100) / 2 = 240, cut to a whole pixel.
      const auto region_y = 120.0, region_h = 340.0;
      const auto body = p->_ui->getKtText("text_body");
      EXPECT_NEAR(body->y, std::trunc(region_y + (region_h - body->textField->get_textHeight()) * 0.5), 0.5)
          << c.what;
    }
    p->close();
    step();
  }
}

// There is no star to click on this page, so "begin" is pressed at once and the default must reach
// the transition.
TEST_F(Popup_MapPreviewTest, ASmallBattlePageBeginsAtEasy) {
  auto p = open(variant("thorn_weir", "battle", false, false));
  click(p, "begin");
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  EXPECT_EQ(cast<State_Transition>(KtG::get_state())->_pearlDiff, "easy");
}

TEST_F(Popup_MapPreviewTest, ATownWhoseVisitCompletesAStepOnlyTellsTheMap) {
  // A plot of two steps, where the second, "market", is completed by entering this very town and
  // pays a reward.
  hub->xml_game_progression_str =
      "<game_progression><plotlines><plotline name='main'>"
      "<element name='arrival' next='market'/>"
      "<element name='market' next='none'><requirements>"
      "<requirement type='start_town' value='thorn_weir'/></requirements>"
      "<actions><action type='get_scrap' value='10'/></actions></element>"
      "</plotline></plotlines></game_progression>";
  story().plotLines = {"main"};
  // The two lists go together by index: the plot line "main" stands at its step "market", so the
  // visit is the one thing it still waits for.
  story().plotProgressions = {"market"};
  // Static fields live longer than any one world map, and pending_town is checked below, so they
  // are cleared first.
  State_Overworld::resetStatics();
  auto p = open(variant("thorn_weir", "town", true, true));
  // The step's reward opens a screen of its own: the town must wait for it.
  click(p, "begin");
  EXPECT_EQ(story().townsStarted, std::vector<std::string>{"thorn_weir"});
  // The step has no successor, so the plot line moves on to "none".
  EXPECT_EQ(story().plotProgressions, std::vector<std::string>{"none"});
  EXPECT_EQ(overworld->heard, std::vector<std::string>{"pending_town:thorn_weir"});
  EXPECT_EQ(State_Overworld::pending_town, "thorn_weir");
  EXPECT_EQ(overworld->subState, p) << "the preview stays";
  // A frame goes by before the check, as a change of state would not show in the same moment.
  step();
  EXPECT_EQ(cast<State_Transition>(KtG::get_state()), nullptr) << "and hands nothing over";
}

TEST_F(Popup_MapPreviewTest, ATownWhoseVisitCompletesNoStepGoesThroughTheHub) {
  // With no plot prepared for it, the same visit completes nothing. The town is still recorded as
  // started, but the map hears no pending town and the hand-over comes directly.
  auto p = open(variant("thorn_weir", "town", true, true));
  click(p, "begin");
  EXPECT_EQ(story().townsStarted, std::vector<std::string>{"thorn_weir"});
  EXPECT_TRUE(overworld->heard.empty());
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  EXPECT_EQ(cast<State_Transition>(KtG::get_state())->_pearlData->level_id, "thorn_weir");
}

TEST_F(Popup_MapPreviewTest, CancelTellsTheMapAndCloses) {
  auto p = open(site("thorn_weir"));
  click(p, "cancel");
  step();
  // The map must hear it exactly once, with the reason after the colon.
  EXPECT_EQ(overworld->heard, std::vector<std::string>{"close_map_preview:cancel"});
  EXPECT_EQ(overworld->subState, nullptr);
  EXPECT_EQ(KtG::get_state(), overworld);
}

// The mission borrows the site's texts, so its page can be checked against words already known.
TEST_F(Popup_MapPreviewTest, ABonusMissionSitsAtTheListsRegionAndAlwaysBeginsAtEasy) {
  auto bonus = make<BonusData>();
  bonus->id = "thorn_weir";
  bonus->title = "$INDEX_THORN_WEIR_TITLE";
  bonus->description = "$INDEX_THORN_WEIR_TEXT";
  auto info = std::make_shared<Popup_MapPreview::BonusInfo>();
  info->bonus = bonus;
  // The page's x is the region's right edge less the stage's width of 800: 600 - 800 = -200, which
  // brings the back's right edge to 600.
  info->x = 600 - 800;  // a region whose right edge is at 600
  info->y = 40;
  auto p = open(nullptr, info);
  EXPECT_TRUE(p->isBonus);
  EXPECT_EQ(p->_ui->get_currMode(), "bonus");
  // A bonus page sits beside the list it was opened from, so the dark cover over the map is left
  // out.
  EXPECT_FALSE(p->_ui->getAsset("black")->visible);
  const auto back = p->_ui->getAsset("back");
  EXPECT_EQ(back->x + back->get_width(), 600);
  EXPECT_EQ(back->y, 40);
  EXPECT_EQ(textOf(p, "text_title"), "Thorn Weir");
  // Hard is forced in so that the easy found in the transition can only come from the bonus rule.
  p->_difficulty = "hard";
  // The select action begins as "begin" does.
  ASSERT_NE(p->aSelect, nullptr);
  // The action is handed over directly, with no key or pad button behind it.
  p->onActionDigital(*p->aSelect);
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  auto hubState = cast<State_Transition>(KtG::get_state());
  EXPECT_EQ(hubState->_pearlDiff, "easy");
  EXPECT_EQ(hubState->_bonusData, bonus);
  // Without a mission in the record nothing begins.
  auto empty = make<Popup_MapPreview>(nullptr, std::make_shared<Popup_MapPreview::BonusInfo>());
  EXPECT_FALSE(empty->isBonus);
}

TEST_F(Popup_MapPreviewTest, AMouseClickOnTheMediumStarSelectsIt) {
  auto p = open(site("thorn_weir"));
  // The star must have come to rest before its place is measured, or the click would land where it
  // was during the opening.
  for (int i = 0; i < 30; ++i) step();
  const auto& btn = p->getStar("medium")->getStarBtn();
  const double x = btn->x + btn->get_width() / 2, y = btn->y + btn->get_height() / 2;
  // The pointer is moved a frame ahead of the press, so the button knows it is hovered when the
  // press comes.
  stage->setPointerPosition(x, y);
  step();
  stage->dispatchEvent(make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_DOWN,
                                                        true, false, x, y));
  // Press and release fall in different frames, as the input is looked at once a frame; both in
  // one could pass unseen.
  step();
  stage->dispatchEvent(make<vellum::events::MouseEvent>(vellum::events::MouseEvent::MOUSE_UP,
                                                        true, false, x, y));
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(p->_difficulty, "medium");
  EXPECT_EQ(chosen(p), "ooxo");
}

TEST_F(Popup_MapPreviewTest, TheKeyboardsSelectActionBegins) {
  // Enter bound to the menu's select action, as a player's binding would.
  const auto& manager = hub->actionManager;
  auto menu = manager->getSet(manager->getSetIndex("MenuControls"));
  ASSERT_NE(menu, nullptr);
  // The binding is added to the action itself, found by name in the menu's set, before the preview
  // opens.
  for (const auto& a : *menu->digitalActions)
    if (a->name == "menu_select")
      a->addInput(make<kite::input::actions::KtActionInputDigitalKeyboard>(kite::input::keyboard::KtKey::ENTER));
  auto p = open(site("thorn_weir"));
  for (int i = 0; i < 30; ++i) step();
  // Hard differs from the preselected easy, so the key is shown to take the current choice.
  p->getStar("hard")->onClick();
  ASSERT_NE(p->aSelect, nullptr);
  // The key is held for one whole frame so the action sees it go down, and is released after that.
  key(vellum::events::KeyboardEvent::KEY_DOWN, kite::input::keyboard::KtKey::ENTER);
  step();
  key(vellum::events::KeyboardEvent::KEY_UP, kite::input::keyboard::KtKey::ENTER);
  // A short limit of 30 frames: the key has to begin the battle at once.
  ASSERT_GE(stepUntil<State_Transition>(30), 0);
  EXPECT_EQ(cast<State_Transition>(KtG::get_state())->_pearlDiff, "hard");
}

TEST_F(Popup_MapPreviewTest, WithAPadTheCursorStandsOnThePreselectedStarJustAfterOpening) {
  // The device is set before the opening, since the popup decides there whether a cursor is
  // needed.
  hub->options->set("controls.device", Dynamic("gamepad"));
  story().setPearlProgress("thorn_weir", "easy", "pass");
  // With casual and easy both passed, medium is the first without a result, and that is where the
  // cursor is to stand.
  story().setPearlProgress("thorn_weir", "casual", "pass");
  auto p = open(site("thorn_weir"));
  ASSERT_TRUE(p->usingGamepad);
  EXPECT_EQ(p->_difficulty, "medium");
  ASSERT_NE(p->_cursorTimer, nullptr) << "the jump waits";
  // A star chosen meanwhile does not move the jump: it goes to the star preselected.
  p->getStar("hard")->onClick();
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(p->_cursorTimer, nullptr);
  ASSERT_NE(p->cursor, nullptr);
  EXPECT_TRUE(p->cursor->visible);
  // Region 2 is medium's, as casual is 0 and easy 1. Hard, clicked above, would be region 3.
  auto region = p->_ui->getAsset("star_region_2");
  ASSERT_NE(region, nullptr);
  auto current = p->cursor->getCurrentWidget();
  // The two pointers have different types, so both are cast to the common base; equal then means
  // the very same object.
  EXPECT_EQ(std::dynamic_pointer_cast<vellum::core::Object>(current),
            std::dynamic_pointer_cast<vellum::core::Object>(region));
  EXPECT_EQ(region->get_width(), p->getStar("easy")->getStarBtn()->get_width());
}

TEST_F(Popup_MapPreviewTest, ThePendingTimerGoesWithTheDialog) {
  hub->options->set("controls.device", Dynamic("gamepad"));
  auto p = open(site("thorn_weir"));
  // The test keeps its own hold on the timer, as the popup is about to drop its one.
  auto timer = p->_cursorTimer;
  ASSERT_NE(timer, nullptr);
  p->close();
  step();
  EXPECT_EQ(p->_cursorTimer, nullptr);
  // More frames than the jump needed in the test before: a timer still running would fire now, on
  // a dialog already closed.
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(KtG::get_state(), overworld);
}

// What a battle holds: its wave count (-1 endless) and the lowest and highest level of its
// waves and of the bosses it placed.
struct BattleFacts {
  // The minimum starts far above any level used here, so the first level folded in replaces it.
  int32_t numWaves = 0, minLevel = 999999, maxLevel = 0;
};

TEST_F(Popup_MapPreviewTest, ThePreviewsWavesAndLevelsAreTheBattlesAtEveryDifficulty) {
  // Only the difficulties a site offers are listed. The ford and the mire path have no hard one.
  const struct {
    const char* site;
    std::vector<std::string> difficulties;
  } cases[] = {
      {"thorn_weir", {"casual", "easy", "medium", "hard"}},
      {"harrow_ford", {"casual", "easy", "medium"}},
      {"mire_path", {"casual", "easy", "medium"}},
  };
  for (const auto& c : cases)
    for (const std::string& d : c.difficulties) {
      const std::string what = std::string(c.site) + " at " + d;
      auto p = open(site(c.site));
      ASSERT_NE(p->getStar(d), nullptr) << what << ": offered";
      p->getStar(d)->onClick();
      // The texts and the boss count are taken now, because the popup is gone once the battle has
      // begun.
      const std::string waves = textOf(p, "text_waves_value");
      const std::string levels = textOf(p, "text_levels_value");
      const size_t bosses = p->boss_data.size();
      click(p, "begin");
      ASSERT_GE(stepUntil<State_Battle>(), 0) << what;
      auto battle = cast<State_Battle>(KtG::get_state());
      // The battle builds its model over several frames. The loop ends as soon as the waves are
      // there, and 600 frames without them fail the assertion below.
      for (int i = 0; i < 600 && !(battle->_model && battle->_model->_original_waves); ++i) step();
      ASSERT_TRUE(battle->_model && battle->_model->_original_waves) << what;
      const auto& model = *battle->_model;
      EXPECT_EQ(battle->_difficulty, d) << what;
      BattleFacts facts;
      facts.numWaves = model.infiniteWaves ? -1 : int32_t(model._original_waves->size());
      // Waves and bosses go through the same fold, as the preview has them in one range too.
      auto fold = [&](int32_t level) {
        facts.minLevel = std::min(facts.minLevel, level);
        facts.maxLevel = std::max(facts.maxLevel, level);
      };
      for (const auto& w : *model._original_waves) fold(w->level);
      // Before the first wave only the map's bosses stand.
      ASSERT_EQ(model._enemies->members->size(), bosses) << what;
      for (const auto& e : *model._enemies->members) fold(e->level);
      // An endless battle has no number to show, so its text is empty.
      EXPECT_EQ(waves, facts.numWaves < 0 ? "" : std::to_string(facts.numWaves)) << what;
      // One level stands alone, two make a range: 4 and 4 read "4", 3 and 12 read "3-12".
      EXPECT_EQ(levels, facts.minLevel == facts.maxLevel
                            ? std::to_string(facts.minLevel)
                            : std::to_string(facts.minLevel) + "-" + std::to_string(facts.maxLevel))
          << what;
      // The battle has replaced the world map, so the next turn needs a new one, settled before a
      // preview is opened over it.
      overworld = make<testing::RecordingOverworld>();
      KtG::switchState(overworld);
      ASSERT_GE(stepUntilSettledOn(overworld), 0);
    }
}

TEST_F(Popup_MapPreviewTest, EverySampleSiteShowsItsNameTextAndTheDifficultiesItOffers) {
  const struct {
    const char* site;
    const char* title;
    const char* bodyStart;
    const char* stars;  // casual to hard, "-" for none
  } cases[] = {
      {"harrow_ford", "Harrow Ford", "Rats from the mire", "ooo-"},
      {"thorn_weir", "Thorn Weir", "Past the ford", "oooo"},
      {"ford_market", "Ford Market", "Stalls, an inn", "----"},
      {"mire_path", "The Mire Path", "The drowned track", "ooo-"},
  };
  for (const auto& c : cases) {
    auto p = open(site(c.site));
    EXPECT_EQ(textOf(p, "text_title"), c.title) << c.site;
    // Searching backwards from position 0 can match only there, so this asks whether the text
    // begins with the words.
    EXPECT_EQ(textOf(p, "text_body").rfind(c.bodyStart, 0), 0u) << c.site << ": "
                                                                 << textOf(p, "text_body");
    std::string stars = chosen(p);
    // Which star is preselected is another test's matter. Here a chosen star counts simply as
    // present.
    for (char& ch : stars)
      if (ch == 'x') ch = 'o';
    EXPECT_EQ(stars, c.stars) << c.site;
    p->close();
    step();
  }
}

TEST_F(Popup_MapPreviewTest, TheKeepersNameInAPreviewIsTheOneJustGiven) {
  // The keeper named at the new game's start, not the name the party began with.
  const std::string keeper = hub->party_data->_mcguffin->get_name();
  ASSERT_FALSE(keeper.empty());
  auto p = open(site("harrow_ford"));
  const std::string body = textOf(p, "text_body");
  EXPECT_NE(body.find(kite::addons::ui::U::FU(keeper) + " asks you"), std::string::npos) << body;
  // Neither the token nor the name used for someone unnamed may be left in the text.
  EXPECT_EQ(body.find("$MCG"), std::string::npos);
  EXPECT_EQ(body.find("Stranger"), std::string::npos) << body;
}

TEST_F(Popup_MapPreviewTest, PicturesOfTheFordTheMarketAndTheMirePathsPanels) {
  for (const char* id : {"harrow_ford", "ford_market", "mire_path"}) {
    auto p = open(site(id));
    // The pointer would otherwise be drawn into the picture.
    KtG::mouse->set_visible(false);
    // The opening has to be over before the picture is taken, or it would depend on the frame it
    // was caught in.
    for (int i = 0; i < 40; ++i) step();
    // The ground is opaque black, so a place nothing is drawn on compares the same in every run.
    auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
    shot->draw(*game);
    // The panel alone: the map behind is the other pictures' concern.
    auto panel = make<vellum::display::BitmapData>(560, 480, false, 0xFF000000u);
    // The cut leaves a border of 120 pixels at the left and right and 60 above and below: 800 - 2
    // * 120 = 560, 600 - 2 * 60 = 480.
    panel->copyPixels(*shot, vellum::geom::Rectangle(120, 60, 560, 480), vellum::geom::Point{0, 0});
    EXPECT_TRUE(matchesGolden(*panel, std::string("tests/data/popup_map_preview_") + id + ".png"))
        << id;
    p->close();
    for (int i = 0; i < 5; ++i) step();
  }
}

TEST_F(Popup_MapPreviewTest, PictureOfTheFullPage) {
  // The two results put stars of three kinds into one picture: perfected, passed and without a
  // result. Medium is then the preselected one.
  story().setPearlProgress("thorn_weir", "casual", "perfect");
  story().setPearlProgress("thorn_weir", "easy", "pass");
  auto p = open(site("thorn_weir"));
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 40; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/popup_map_preview_big.png"));
}

TEST_F(Popup_MapPreviewTest, PictureOfATownsSmallPage) {
  // The ford is opened as a town with no harder difficulties, which gives the small page without
  // stars.
  auto p = open(variant("harrow_ford", "town", false, false));
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 40; ++i) step();
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/popup_map_preview_small.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
