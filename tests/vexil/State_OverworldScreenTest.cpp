// The world map screen itself: its scales, the hero's look, the gold text and the node
// button's drop as tables; the pending statics and the hand-over record by name; the stars
// and the bonus button; the screen over the sample game with its button ids, the taken-over
// battle, the menu popup, and the mouse, keyboard and pad paths into them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScriptedPad.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/editors/EntitySprite.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/actions/KtActionInputDigitalKeyboard.h"
#include "kite/input/actions/KtActionManager.h"
#include "kite/input/actions/KtActionSet.h"
#include "kite/input/gamepad/id/XInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Reflect.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/SpriteModeOptions.h"
#include "vexil/screens/Popup_MapPreview.h"
#include "vexil/screens/State_Title.h"
#include "vexil/ui/Popup_Journal.h"
#include "vexil/app/VirtualMouse.h"
#include "vexil/data/BonusData.h"
#include "vexil/data/MapPearl.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/data/PearlParams.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_LoadGame.h"
#include "vexil/screens/State_Party.h"
#include "vexil/screens/State_Transition.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/Popup_OverworldMenu.h"
#include "vexil/ui/Popup_Tips.h"
#include "vexil/ui/WorldMap.h"
#include "vexil/util/BlinkSprite.h"

namespace com::corvanta::vexil {
namespace {

using enums::PearlType;
using kite::KtG;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Reflect;

using Heights = std::map<std::string, int32_t>;

// Stands in for the art's real sizes with a small table. A name the table lacks answers -1, so a
// case leaves a height out simply by not listing it. The lambda holds its own copy of the table,
// so the lookup doesn't depend on the caller's temporary.
State_Overworld::Scales scales(double h, bool smooth, const Heights& heights) {
  return State_Overworld::scalesFor(h, smooth, State_Overworld::HeightOf([heights](const std::string& n) {
    auto it = heights.find(n);
    return it == heights.end() ? -1 : it->second;
  }));
}

// Each row is worked out for a game height of 600. The unset overworld height falls back to that
// 600, which gives a scale of 1.
TEST(State_OverworldScales, FollowTheArtStylesHeights) {
  struct Case {
    const char* what;
    bool smooth;
    Heights heights;
    double drawScale;
    double hdScaleFactor;
  };
  // Tile rounding keeps whole pixels per tile: 600 / 470 is about 1.277, times 20 is 25.5, cut to
  // 25, and 25 / 20 gives 1.25. For 60000 the same sum gives 0.2 pixels, which would cut to 0, so
  // the unrounded 0.01 stays. A minimum that reaches 600 overrides the ratio: 600 / 200 and 600 /
  // 240 would be 3 and 2.5, yet the draw scale is 1 in both styles.
  const Case cases[] = {
      {"original: 1.25 rounds down to 1", false, {{"overworld", 480}, {"tile", 20}}, 1, 1},
      {"smooth: 1.25 stays", true,
       {{"overworld_hd", 480}, {"tile", 20}, {"native_hd_overworld", 1200}}, 1.25, 0.5},
      {"minimum at the height, original", false,
       {{"overworld", 200}, {"tile", 20}, {"minimum", 600}}, 1, 0.5},
      {"minimum at the height, smooth", true,
       {{"overworld_hd", 240}, {"tile", 20}, {"minimum", 600}, {"native_hd_overworld", 300}}, 1,
       0.5},
      {"minimum below the height does not apply", true,
       {{"overworld_hd", 480}, {"tile", 20}, {"minimum", 599}}, 1.25, 1},
      {"no overworld height: the game height", false, {{"tile", 20}}, 1, 1},
      {"tile rounding towards zero", true, {{"overworld_hd", 470}, {"tile", 20}}, 1.25, 1},
      {"no tile height: no rounding", true, {{"overworld_hd", 470}}, 600.0 / 470, 1},
      {"a zero tile height is absent too", true, {{"overworld_hd", 470}, {"tile", 0}},
       600.0 / 470, 1},
      {"a negative native height is absent", true,
       {{"overworld_hd", 480}, {"native_hd_overworld", -5}}, 1.25, 1},
      {"a scale under one tile step is kept, never 0", true,
       {{"overworld_hd", 60000}, {"tile", 20}}, 0.01, 1},
      {"original never goes under 1", false, {{"overworld", 60000}, {"tile", 20}}, 1, 1},
  };
  for (const Case& c : cases) {
    const auto s = scales(600, c.smooth, c.heights);
    EXPECT_DOUBLE_EQ(s.drawScale, c.drawScale) << c.what;
    EXPECT_DOUBLE_EQ(s.hdScaleFactor, c.hdScaleFactor) << c.what;
  }
  // The minimum is handed back even when it is below the game height and so doesn't change the
  // scales. An absent one comes back as 0, not as the lookup's -1.
  EXPECT_EQ(scales(600, false, {{"minimum", 480}}).minimumResolution, 480);
  EXPECT_EQ(scales(600, false, {}).minimumResolution, 0) << "no minimum";
}

// The hero stands at the original style's size in either style: its whole steps of the draw
// scale, finer art drawn smaller at that size, a half taken by the half skin at twice it.
TEST(State_OverworldHero, TheHeroStandsAtTheOriginalsSizeAndAHalfTakesTheHalfSkin) {
  // In the first two rows the original's scale is 1, so art twice as fine is drawn at 0.5. With a
  // half skin that becomes the other skin at 1; without one the normal skin stays at 0.5. The half
  // flag is true in both, so it tells of the half scale and not of which skin was found.
  struct Case {
    const char* what;
    double target, originalHeight, drawScale, fineness;
    bool hd, hasHalf;
    std::string skin;
    double scale;
    bool half;
  };
  const Case cases[] = {
      {"twice as fine, with a half skin", 48, 48, 1, 2, true, true, "hero_hd_half", 1, true},
      {"twice as fine, without one", 48, 48, 1, 2, true, false, "hero_hd", 0.5, true},
      {"twice as fine, two steps", 48, 48, 2, 2, true, true, "hero_hd", 1, false},
      {"HD art no finer: the original's steps", 48, 48, 2, 1, true, true, "hero_hd", 2, false},
      {"original: at least 1", 24, 48, 1, 1, false, true, "hero_hd", 1, false},
      {"original: whole steps of the draw scale", 48, 48, 2, 1, false, false, "hero_hd", 2, false},
  };
  for (const Case& c : cases) {
    auto hub = vellum::core::make<OmniData>();
    // The style is no argument of heroLookFor, so each row sets it through the options of a hub of
    // its own.
    hub->options = test::spriteModeOptions(c.hd);
    const auto saved = OmniData::OMNI;
    OmniData::OMNI = hub;
    const auto look = State_Overworld::heroLookFor(c.target, c.originalHeight, c.drawScale,
                                                   c.fineness, c.hasHalf, "hero_hd");
    // The former hub goes back before the checks, so neither the next row nor a later test sees
    // this row's options.
    OmniData::OMNI = saved;
    EXPECT_EQ(look.skin, c.skin) << c.what;
    EXPECT_DOUBLE_EQ(look.scale, c.scale) << c.what;
    EXPECT_EQ(look.half, c.half) << c.what;
  }
}

TEST(State_OverworldChrome, GoldIsShortenedOnlyPastNineThousandAndPastTheMusicButton) {
  // Both conditions are needed for the short form: an amount of 10000 or more, and a text that
  // runs past the button. 9999 stays whole even when it is past, and 12345 stays whole when it
  // isn't. Thousands are cut, not rounded up: 12345 becomes 12K.
  struct Case {
    int32_t gold;
    bool past;
    const char* text;
  };
  for (const Case& c : {Case{9999, true, ":9999"}, Case{12345, true, ":12K"},
                        Case{12345, false, ":12345"}, Case{10000, true, ":10K"},
                        Case{0, false, ":0"}})
    EXPECT_EQ(State_Overworld::goldText(c.gold, c.past), c.text) << c.gold;
}

TEST(State_OverworldButtons, TheNodeButtonDropsByKindAndOffer) {
  // The drop grows with the draw scale, here 1.25: 30 gives 37.5 for a plain battle or side quest,
  // 52 gives 65 when hard or medium is offered, and 35 gives 43.75 for a place, whatever it
  // offers. An unknown type has no drop at all, which differs from a drop of 0, and the type is
  // compared with its letter case.
  struct Case {
    const char* type;
    bool hard, med;
    std::optional<double> drop;
  };
  const Case cases[] = {{"battle", false, false, 37.5}, {"battle", false, true, 65},
                        {"sidequest", true, false, 65}, {"sidequest", false, false, 37.5},
                        {"place", true, true, 43.75},   {"shrine", false, false, std::nullopt},
                        {"Battle", false, false, std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(State_Overworld::buttonDrop(c.type, c.hard, c.med, 1.25), c.drop) << c.type;
}

TEST(State_OverworldPending, TheStaticsByNameAndTheOneTimeTakeOver) {
  // The pending values are statics that outlive a screen and a test, so what an earlier test left
  // must go before the first check.
  State_Overworld::resetStatics();
  auto screen = make<State_Overworld>();
  // Fields set by name on an instance land in the class's statics: the checks below read the same
  // values back through the class.
  Reflect::setField(*screen, "pending_battle", Dynamic("harrow_ford"));
  Reflect::setField(*screen, "pending_diff", Dynamic("hard"));
  Reflect::setField(*screen, "pending_bonus", Dynamic(true));
  State_Overworld::setPending("mill", PearlType::Place);
  EXPECT_EQ(Reflect::getField(*screen, "pending_town").toString(), "mill");
  EXPECT_TRUE(Reflect::callMethod(*screen, "hasPending").asBool());
  // By name the record comes back as a map with the type as a plain number, so it is compared with
  // the enum's integer value.
  auto pending = Reflect::callMethod(*screen, "getPending").asMap();
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->get("id").toString(), "mill") << "a town wins over a battle";
  EXPECT_EQ(pending->get("type").asInt(), int32_t(PearlType::Place));
  Reflect::callMethod(*screen, "setPending", {Dynamic("x"), Dynamic(int32_t(PearlType::SideQuest))});
  EXPECT_EQ(State_Overworld::pending_town, "mill") << "a side quest changes nothing";
  EXPECT_EQ(State_Overworld::pending_battle, "harrow_ford");

  // Taking over moves the battle, its difficulty and its bonus flag into the screen and empties
  // the statics. The second call therefore finds nothing and answers false, although a town is
  // still pending: checkPending looks at the battle alone.
  ASSERT_TRUE(screen->checkPending());
  EXPECT_EQ(screen->battle_id, "harrow_ford");
  EXPECT_EQ(screen->battle_diff, "hard");
  EXPECT_TRUE(screen->battle_bonus);
  EXPECT_EQ(State_Overworld::pending_battle, "");
  EXPECT_EQ(State_Overworld::pending_diff, "");
  EXPECT_FALSE(State_Overworld::pending_bonus);
  EXPECT_EQ(State_Overworld::pending_town, "mill") << "the town is left";
  EXPECT_FALSE(screen->checkPending()) << "once";
  // An empty id for a place clears the pending town. Besides showing that hasPending and
  // getPending then report nothing, this leaves no town behind for the next test.
  State_Overworld::setPending("", PearlType::Place);
  EXPECT_FALSE(State_Overworld::hasPending());
  EXPECT_TRUE(Reflect::callMethod(*screen, "getPending").isNull());
}

TEST(PearlParamsByName, MadeFromAnArgumentListWithWrongTypesAsNull) {
  // These two records serve as right and wrong values in turn: a pearl is accepted only in the
  // pearl slot and a bonus only in the bonus slot.
  auto pearl = make<PearlData>();
  auto bonus = make<BonusData>();
  auto only = cast<PearlParams>(Reflect::createInstance("com.corvanta.vexil.PearlParams",
                                                        {Dynamic(pearl)}));
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->pearl, pearl);
  EXPECT_EQ(only->bonus, nullptr);
  EXPECT_EQ(only->difficulty, "");
  // Each argument is checked on its own. The two misfits become null, but the third is still read,
  // so one bad value doesn't shift or drop those after it.
  auto mixed = cast<PearlParams>(Reflect::createInstance(
      "com.corvanta.vexil.PearlParams", {Dynamic(bonus), Dynamic("bonus?"), Dynamic("hard")}));
  EXPECT_EQ(mixed->pearl, nullptr) << "a bonus mission is no node record";
  EXPECT_EQ(mixed->bonus, nullptr);
  EXPECT_EQ(mixed->difficulty, "hard");
  auto none = cast<PearlParams>(Reflect::createInstance("com.corvanta.vexil.PearlParams", {}));
  EXPECT_TRUE(!none->pearl && !none->bonus && none->difficulty.empty());

  Reflect::setField(*none, "pearl", Dynamic(pearl));
  Reflect::setField(*none, "bonus", Dynamic(bonus));
  Reflect::setField(*none, "difficulty", Dynamic("easy"));
  EXPECT_EQ(cast<PearlData>(Reflect::getField(*none, "pearl").asObject()), pearl);
  EXPECT_EQ(cast<BonusData>(Reflect::getField(*none, "bonus").asObject()), bonus);
  EXPECT_EQ(none->difficulty, "easy");
  // A value of the wrong type replaces the good one set above with null; the old reference isn't
  // kept. Code that sets these fields by name must therefore be ready to find null afterwards.
  Reflect::setField(*none, "pearl", Dynamic(bonus));
  Reflect::setField(*none, "bonus", Dynamic(3));
  EXPECT_EQ(none->pearl, nullptr);
  EXPECT_EQ(none->bonus, nullptr);
}

// A story whose star count is given.
class StarStory : public GameProgress {
 public:
  // make<StarStory>(10, 2) passes its arguments here. The base's init without arguments has to be
  // called by hand, since this overload hides it and the record would otherwise lack what the base
  // sets up.
  void init(double b, double g) {
    GameProgress::init();
    blue = b;
    gold = g;
  }
  double blue = 0, gold = 0;
  // Blue goes into x and gold into y. Each call makes a new point, so a caller that adds another
  // pass's stars into it can't change the counts given to this story.
  Ref<kite::math::KtPoint> countStarsAchieved() override {
    return make<kite::math::KtPoint>(blue, gold);
  }
};

// The map screen noting the presses and answers that reach it, as "name:first parameter" and
// "name:data".
class MenuEar : public State_Overworld {
 public:
  // Entries in order of arrival. The tests compare the whole list, so a press that came twice
  // shows up as well as one that never came.
  std::vector<std::string> heard;
  // Notes the event before the base class acts on it, so the open substate written down is the one
  // at arrival and not one the event itself opens. Presses with a null or empty parameter list are
  // passed on but not noted.
  void getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                const Params& params = nullptr) override {
    if (name == "click_button" && params && !params->empty())
      heard.push_back(name + ":" + (*params)[0].toString() + (subState ? " (menu open)" : ""));
    if (name == "confirm_popup") heard.push_back(name + ":" + data.toString());
    State_Overworld::getEvent(name, sender, data, params);
  }
};

// The map screen with its music button moved just past the gold's start.
class MusicNear : public State_Overworld {
 public:
  // Has to be set between making the screen and switching to it, because setup3 reads it while the
  // screen is being built.
  bool near = false;
  // The button is moved before the base step runs, so that what the base step lays out finds it at
  // its new place, 20 to the right of where the gold text starts.
  void setup3() override {
    if (near)
      if (auto text = _ui->getAsset("scrap_text")) _ui->getAsset("music_btn")->x = text->x + 20;
    State_Overworld::setup3();
  }
};

// The map screen noting whether the hero's step found the map.
class MapNoter : public State_Overworld {
 public:
  bool hadMap = false;
  // Looks before calling the base step, so a map made by that step itself wouldn't count as found.
  void setup0() override {
    hadMap = _map != nullptr;
    State_Overworld::setup0();
  }
};

// Adds to the map preview fixture the helpers for building a screen over the current story and for
// pressing its buttons, either through the mouse or straight through the event.
class State_OverworldScreenTest : public testing::MapPreviewFixture {
 protected:
  // Like fresh(), but with the listening screen. The wait uses EXPECT because the fatal ASSERT
  // macros can't be used in a function that returns a value; a screen that never settles is
  // reported and still returned.
  Ref<MenuEar> ear() {
    auto next = make<MenuEar>();
    KtG::switchState(next);
    EXPECT_GE(stepUntilSettledOn(next), 0);
    return next;
  }
  // Only the two fields that decide whether a mission is unlocked are filled in: the star colour
  // it counts and how many it asks for.
  Ref<BonusData> bonusOf(const std::string& color, int32_t stars) {
    auto b = make<BonusData>();
    b->star_color = color;
    b->min_stars = stars;
    return b;
  }
  // Both passes get the same missions, in two separate lists. A different answer in plus mode can
  // then come only from the stars counted, not from the table used.
  void bonuses(std::vector<Ref<BonusData>> list) {
    hub->index->_bonuses = std::make_shared<IndexData::Bonuses>(list);
    hub->index->_bonuses_plus = std::make_shared<IndexData::Bonuses>(list);
  }
  // A new map screen over the current story, settled.
  Ref<State_Overworld> fresh() {
    // The story must be prepared before this call, since the screen reads it while it is built.
    // Changing the story later needs another fresh().
    auto next = make<State_Overworld>();
    KtG::switchState(next);
    EXPECT_GE(stepUntilSettledOn(next), 0);
    return next;
  }
  // Takes the whole path of a real click, with the game stepped between its parts. The two further
  // steps give the press time to reach the screen and open what it opens.
  void clickAt(double x, double y) {
    clickAtWith(x, y, [this] { step(); });
    step();
    step();
  }
  // Goes straight to the screen's event handler with no sender, past widgets and pointer. With no
  // parameters it sends an empty list, which isn't the same case as a null list.
  static void press(const Ref<State_Overworld>& s, const std::vector<Dynamic>& params) {
    auto list = Dynamic::array({});
    for (const auto& p : params) list->push_back(p);
    s->getEvent("click_button", nullptr, Dynamic(), list);
  }
};

TEST_F(State_OverworldScreenTest, StarsCountThePlusPassOnlyOnTopInPlusMode) {
  // The normal pass has 10 blue and 2 gold, the plus pass 3 and 1. Normal mode counts 10 and 2,
  // plus mode 13 and 3, so the mission asking for 3 gold opens only in plus mode.
  hub->gameProgress_normal = make<StarStory>(10, 2);
  hub->gameProgress_plus = make<StarStory>(3, 1);
  bonuses({bonusOf("gold", 3)});
  struct Case {
    bool plus;
    double blue, gold;
    bool unlocked;
  };
  for (const Case& c : {Case{false, 10, 2, false}, Case{true, 13, 3, true}}) {
    hub->PLAY_PLUS = c.plus;
    auto stars = State_Overworld::countStars();
    EXPECT_EQ(stars->x, c.blue) << c.plus;
    EXPECT_EQ(stars->y, c.gold) << c.plus;
    EXPECT_EQ(State_Overworld::checkBonus(), c.unlocked) << c.plus;
  }
  // Back to normal mode before the blue checks: there are 10 blue stars here, but plus mode would
  // count 13 and wrongly unlock the mission that asks for 11.
  hub->PLAY_PLUS = false;
  bonuses({bonusOf("red", 0), bonusOf("blue", 11)});
  EXPECT_FALSE(State_Overworld::checkBonus()) << "another colour never, 10 blue under 11";
  // The limit itself is enough: 10 stars meet a minimum of 10. The red mission never counts,
  // though its minimum of 0 would be met by any number of stars.
  bonuses({bonusOf("red", 0), bonusOf("blue", 10)});
  EXPECT_TRUE(State_Overworld::checkBonus());
  bonuses({});
  EXPECT_FALSE(State_Overworld::checkBonus());
}

// The second pass's popup on the world map shows once: closing it books it in that pass's
// record, which the slot keeps, so neither the map built again nor the pass loaded again after
// a restart shows it; the first pass never does, and nothing is booked while it is open.
TEST_F(State_OverworldScreenTest, TheSecondPassPopupOnceClosedStaysClosedOverARestart) {
  // Thirty steps leave time for a popup that comes up some time after the map has settled. The
  // result is null both with no substate and with one of another kind.
  const auto popupOn = [this](const Ref<State_Overworld>& map) {
    for (int i = 0; i < 30; ++i) step();
    return cast<Popup_Tutorial>(map->subState);
  };
  const std::string booked = "tutorial_map_plus";
  EXPECT_EQ(popupOn(overworld), nullptr) << "the first pass";
  // The story has to be in its slot before it can be loaded as the second pass.
  Main::saveGame();
  State_LoadGame::loadGame(1, true, true);
  // This first load asks for a name before it reaches the map; the load further down goes on to
  // the map without that step.
  ASSERT_GE(acceptNaming(), 0);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  auto popup = popupOn(cast<State_Overworld>(KtG::get_state()));
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->tutorialBucket, nullptr);
  EXPECT_EQ(popup->tutorialBucket->id, "map_plus");
  EXPECT_EQ(hub->gameProgress_plus->getGenericTrigger(booked), std::nullopt) << "still open";
  // Closing and booking take effect as the game steps, so the record is read only after a step.
  popup->close();
  step();
  EXPECT_EQ(hub->gameProgress_plus->getGenericTrigger(booked), std::optional<std::string>("seen"));
  EXPECT_EQ(hub->gameProgress_normal->getGenericTrigger(booked), std::nullopt);
  EXPECT_EQ(popupOn(fresh()), nullptr) << "the map built again";
  // There is no call to saveGame between closing the popup and this load, so the booking must have
  // reached the slot without the test's help. The check at the end reads the record anew from the
  // hub after the load.
  State_LoadGame::loadGame(1, true, true);
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  EXPECT_EQ(popupOn(cast<State_Overworld>(KtG::get_state())), nullptr) << "after a restart";
  EXPECT_EQ(hub->gameProgress_plus->getGenericTrigger(booked), std::optional<std::string>("seen"));
}

TEST_F(State_OverworldScreenTest, TheBonusButtonMakesRoomForItselfOnce) {
  // With no missions the map is laid out without the button, so the places noted below are the
  // ones before any shift.
  bonuses({});
  auto map = fresh();
  ASSERT_NE(map->bonus_btn, nullptr);
  EXPECT_FALSE(map->bonus_btn->visible) << "no mission, no button";
  const double iconX = map->scrap_icon->x, textX = map->scrap_text->x;
  // The story and the missions change under a map that is already built; updateBonus has to read
  // them again from the hub.
  hub->gameProgress_normal = make<StarStory>(5, 0);
  bonuses({bonusOf("blue", 5)});
  auto tips = map->_ui->getAsset("tips_btn");
  // The gold moves by the button's width plus the gap between it and the tips button. For example,
  // with tips ending at 140 and a button 40 wide at 145, the shift is 5 + 40 = 45.
  const double shift = (map->bonus_btn->x - tips->x - tips->width) + map->bonus_btn->width;
  // Both rounds expect one shift from the starting place. If updateBonus moved the gold each time
  // it ran, the second round would find it two shifts away.
  for (int round = 0; round < 2; ++round) {
    map->updateBonus();
    EXPECT_TRUE(map->bonus_btn->visible);
    EXPECT_DOUBLE_EQ(map->scrap_icon->x, iconX + shift) << "round " << round;
    EXPECT_DOUBLE_EQ(map->scrap_text->x, textX + shift) << "round " << round;
  }
  EXPECT_EQ(map->_ui->get_currMode(), "no_gamepad");
  bonuses({});
  map->updateBonus();
  EXPECT_FALSE(map->bonus_btn->visible);
}

TEST_F(State_OverworldScreenTest, TheGoldFitsOrIsShortAndTheJournalCountHidesAtZero) {
  struct Case {
    int32_t gold;
    bool musicNear;
    const char* text;
  };
  // Nothing unlocked is unread: the sample's start unlocks journal pages.
  hub->journalProgress_normal->content_unlocked->clear();
  for (const Case& c : {Case{9999, true, ":9999"}, Case{12345, true, ":12K"},
                        Case{12345, false, ":12345"}, Case{10000, true, ":10K"}}) {
    // The amount and the button's place must both be set before the switch, since the text is
    // chosen while the screen is built.
    hub->party_data->gold = c.gold;
    auto next = make<MusicNear>();
    next->near = c.musicNear;
    KtG::switchState(next);
    ASSERT_GE(stepUntilSettledOn(next), 0);
    EXPECT_EQ(next->scrap_text->text, c.text) << c.gold << " " << c.musicNear;
    ASSERT_NE(next->journal_count, nullptr);
    EXPECT_FALSE(next->journal_count->visible) << "no new entries";
  }
}

TEST_F(State_OverworldScreenTest, ButtonIdsPartyAndQuitAndEmptyPresses) {
  auto map = overworld;
  // Three presses that must do nothing: an empty list, a null list, and an id that differs from a
  // known one only by its capital letter.
  press(map, {});
  map->getEvent("click_button", nullptr, Dynamic(), nullptr);
  press(map, {Dynamic("Party")});
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(KtG::get_state(), map) << "no id, or one the table lacks";
  press(map, {Dynamic("party")});
  ASSERT_GE(stepUntil<State_Party>(), 0);
  EXPECT_EQ(cast<State_Party>(KtG::get_state())->_returnState, enums::GameState::Overworld);
  auto party = KtG::get_state();
  ASSERT_TRUE(map->destroyed);
  // The old map has been destroyed by the switch, but the reference held here keeps the object
  // alive, so its methods can still be called as a late event might call them. The 30 steps after
  // it give a delayed switch time to show itself.
  map->onExitButton();
  press(map, {Dynamic("quit")});
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(KtG::get_state(), party) << "a quit after destruction does nothing";
  // The same press on a live map does lead to the title, so the silence above comes from the
  // destruction and not from a dead id.
  auto again = fresh();
  press(again, {Dynamic("quit")});
  ASSERT_GE(stepUntil<State_Title>(), 0);
}

TEST_F(State_OverworldScreenTest, TheHeroStandsOnTheFirstShownNodeWhenTheStoryNamesNone) {
  // An id that belongs to no node shown. The map must fall back to a node of its own and write
  // that node's id into the story, or the next visit would start from the same lost place.
  story().currPos = 999;
  auto map = fresh();
  ASSERT_NE(map->curr_pearl, nullptr);
  EXPECT_EQ(map->curr_pearl->level_id, "harrow_ford");
  EXPECT_EQ(story().currPos, map->curr_pearl->id) << "recorded";
  EXPECT_EQ(map->curr_pearl->litState, 2);
  // Node coordinates are kept in unscaled map units, so they are multiplied by the draw scale to
  // get a place on the drawn map.
  EXPECT_DOUBLE_EQ(map->charSprite->x, map->curr_pearl->mapCoords->x * map->drawScale);
  // The ford offers medium: 52 below the hero, centred under the node.
  EXPECT_TRUE(map->btn_battle->visible);
  ASSERT_TRUE(map->curr_pearl->hasMed);
  // The sum is cut to a whole pixel after adding the hero's place, not before. At a draw scale of
  // 1.25 the 52 becomes 65.
  EXPECT_DOUBLE_EQ(map->btn_battle->y, std::trunc(map->drawScale * 52 + map->charSprite->y));
  // Half the difference in widths centres the button, also when it is wider than the node: a node
  // 20 wide and a button 80 wide put it 30 to the left of the node's edge.
  EXPECT_DOUBLE_EQ(map->btn_battle->x,
                   std::trunc(map->curr_pearl->x +
                              (map->curr_pearl->width - map->btn_battle->width) * 0.5));
  auto label = cast<kite::addons::ui::KtUIButton>(map->btn_battle)->label;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "DEFEND");
  // Only the first 14 characters are compared, the length of "idle_overworld", so a longer name
  // starting with it passes. A hero with no animation recorded yet passes too.
  EXPECT_EQ(map->charSprite->_lastAnimName.empty() ? std::string("idle_overworld")
                                                   : map->charSprite->_lastAnimName.substr(0, 14),
            "idle_overworld");
}

TEST_F(State_OverworldScreenTest, AGroupLabelGetsItsBackgroundOnceUnderIconAndText) {
  using kite::addons::ui::KtUISprite;
  auto group = make<kite::addons::ui::KtUIGroup>();
  auto icon = make<KtUISprite>(10, 20);
  icon->makeGraphic(40, 30, 0xFFFFFFFFu);
  auto text = make<kite::addons::ui::KtUIText>(0, 0, 100.0, std::string("old"));
  // The text goes in before the icon on purpose: the order expected below, background, icon, text,
  // then shows that labelGroup sorts the members and doesn't just put one in front.
  group->add(text);
  group->add(icon);
  // The second label meets a group that already has its background. A count of 3 both times shows
  // that it is used again and not added twice.
  for (const char* label : {"DEFEND", "TOWN"}) {
    overworld->labelGroup(*group, label);
    const auto& members = *group->get_members();
    ASSERT_EQ(members.size(), 3u) << label;
    auto bkg = cast<KtUISprite>(members[0]);
    ASSERT_NE(bkg, nullptr) << label;
    EXPECT_EQ(bkg->name, std::string("bkg")) << "drawn first, made once";
    EXPECT_EQ(members[1], icon);
    EXPECT_EQ(members[2], text);
    EXPECT_EQ(text->text, label);
    // The text is centred on the icon, which starts at 10 and is 40 wide, so a text 100 wide would
    // start at -20. Its y of 50 is the icon's lower edge, 20 + 30.
    EXPECT_DOUBLE_EQ(text->x, 10 + (40 - text->width) * 0.5);
    EXPECT_DOUBLE_EQ(text->y, 50);
    EXPECT_GE(bkg->scale->x, 4) << "the text's visible width and 4 more";
  }
}

TEST_F(State_OverworldScreenTest, NoShownNodeMeansNoHeroAndNoButton) {
  story().visiblePearls.clear();
  auto map = fresh();
  EXPECT_EQ(map->curr_pearl, nullptr);
  EXPECT_FALSE(map->btn_battle->visible);
  EXPECT_FALSE(map->btn_town->visible);
  // A press can still arrive while the button is hidden. Without a node under the hero it must
  // open nothing.
  press(map, {Dynamic("battle")});
  step();
  EXPECT_EQ(map->subState, nullptr);
}

TEST_F(State_OverworldScreenTest, ATakenOverBattleIsEnteredAtItsDifficultyAndAnUnknownOneDropped) {
  // An id no site has. The static must be emptied all the same, or every new map would try it
  // again; the screen itself stays and is built in full.
  State_Overworld::pending_battle = "no_such_site";
  auto map = fresh();
  EXPECT_EQ(KtG::get_state(), map) << "dropped";
  EXPECT_NE(map->_map, nullptr);
  EXPECT_TRUE(map->fadeOutMusic);
  EXPECT_EQ(State_Overworld::pending_battle, "");

  State_Overworld::pending_battle = "thorn_weir";
  State_Overworld::pending_diff = "hard";
  // The reference stays with the test after the switch to the hub, so what setup0 noted can be
  // read once the screen has been left.
  auto next = make<MapNoter>();
  KtG::switchState(next);
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  EXPECT_TRUE(next->hadMap) << "the map is built all the same";
  auto hubScreen = cast<State_Transition>(KtG::get_state());
  EXPECT_EQ(hubScreen->_pearlDiff, "hard");
  ASSERT_NE(hubScreen->_pearlData, nullptr);
  EXPECT_EQ(hubScreen->_pearlData->level_id, "thorn_weir");
}

// The touch-hide members of the map, by name.
std::map<std::string, bool> touchHideShown(const State_Overworld& map) {
  // Without a map or a touch-hide group the result is empty. The caller then fails on its own
  // check that a roof was found, instead of on a null pointer.
  std::map<std::string, bool> out;
  if (!map._map || !map._map->group_touch_hide) return out;
  for (const auto& m : *map._map->group_touch_hide->get_members())
    out[map._map->getName(m)] = m->visible;
  return out;
}

TEST_F(State_OverworldScreenTest, AFeatureOverTheHerosNodeIsHiddenOnEntryWithoutAWalk) {
  // The sample's house above the town hides while the hero stands at the market (2); at the
  // ford it stands.
  struct Case {
    const char* site;
    bool roofShown;
  };
  for (const Case& c : {Case{"harrow_ford", true}, Case{"ford_market", false}}) {
    // The hero is placed through the story before the map is built, so the hiding must happen
    // while the map is being set up and can't come from a step onto the node.
    story().currPos = site(c.site)->id;
    auto map = fresh();
    ASSERT_NE(map->curr_pearl, nullptr);
    ASSERT_EQ(map->curr_pearl->level_id, c.site) << "the node is shown";
    EXPECT_EQ(map->moveCounter, -1) << "no hop";
    const auto shown = touchHideShown(*map);
    // Found is kept apart from roof: a missing roof would otherwise read as a hidden one and pass
    // the market's row.
    bool roof = false, found = false;
    for (const auto& [name, visible] : shown)
      if (name.rfind("roof", 0) == 0) {
        found = true;
        roof = visible;
      }
    ASSERT_TRUE(found) << "the roof is a touch-hide member from the second visit on";
    EXPECT_EQ(roof, c.roofShown) << c.site;
  }
}

TEST_F(State_OverworldScreenTest, AFakeProgressPartyGoesToTheHubOnceAndTheNextMapStays) {
  // A party that brings this list makes the map hand over to the hub. The list has to be cleared
  // as it is taken, or the map the hub returns to would hand over again without end.
  hub->party_data->list_fake_progress = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{"harrow_ford"});
  auto map = make<State_Overworld>();
  KtG::switchState(map);
  ASSERT_GE(stepUntil<State_Transition>(), 0);
  EXPECT_EQ(hub->party_data->list_fake_progress, nullptr) << "taken, so the map asks once";
  ASSERT_GE(stepUntil<State_Overworld>(), 0);
  auto next = KtG::get_state();
  // Sixty steps on one map, so that a second hand-over that starts late would still be seen.
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(KtG::get_state(), next) << "no second hand-over";
}

TEST_F(State_OverworldScreenTest, AutoPlayOpensTheUnstartedSiteItStandsOnOrWalksToTheNext) {
  auto map = fresh();
  ASSERT_EQ(map->curr_pearl->level_id, "harrow_ford");
  // Standing on an unstarted site: its preview, and the timer again.
  vellum::core::Reflect::callMethod(*map, "autoPlay");
  step();
  EXPECT_NE(cast<Popup_MapPreview>(map->subState), nullptr);
  EXPECT_NE(map->_autoPlayTimer, nullptr);
  // The preview must be closed before the walk is tried, since it is the map's substate and covers
  // the map.
  map->subState->close();
  step();
  // The ford started: the first shown unstarted node in the table's order, walked to.
  story().startedPearl("harrow_ford");
  // Repeats the choice autoPlay is expected to make: the first node in table order that is shown,
  // has a site and hasn't been started. The order matters, as another unstarted node would be a
  // wrong target.
  Ref<MapPearl> target;
  for (const auto& [id, p] : *map->_map->pearls)
    if (!target && p->isVisible && p->level_id && !story().checkPearlStarted(*p->level_id))
      target = p;
  ASSERT_NE(target, nullptr) << "the sample shows a further site";
  map->autoPlay(nullptr);
  // A counter of 0 or more means a walk is under way; a hero standing still has -1. The loop below
  // allows up to 600 steps to arrive.
  EXPECT_GE(map->moveCounter, 0) << "on its way";
  for (int i = 0; i < 600 && map->curr_pearl != target; ++i) step();
  EXPECT_EQ(map->curr_pearl, target);
  EXPECT_EQ(story().currPos, target->id);
  // Every shown site started: the walk ends, no timer is left.
  for (const auto& [id, p] : *map->_map->pearls)
    if (p->level_id) story().startedPearl(*p->level_id);
  // Arriving may have opened the new site's preview. It is closed first, so that the null substate
  // checked below tells what this last autoPlay did.
  if (map->subState) map->subState->close();
  step();
  map->autoPlay(nullptr);
  EXPECT_EQ(map->_autoPlayTimer, nullptr);
  EXPECT_EQ(map->subState, nullptr);
}

// The text a node button shows: the button's label, or its group label's text.
std::string buttonText(const Ref<kite::KtSprite>& button) {
  // The two node buttons are built differently: one has a text label of its own, the other a group
  // in which the first text member is the label. A button of neither kind gives an empty string,
  // which matches no expected label.
  if (auto ui = cast<kite::addons::ui::KtUIButton>(button)) return ui->label ? ui->label->text : "";
  if (auto sprite = cast<kite::addons::ui::KtUISpriteButton>(button))
    if (auto group = cast<kite::addons::ui::KtUIGroup>(sprite->label))
      for (const auto& m : *group->get_members())
        if (auto t = cast<kite::addons::ui::KtUIText>(m)) return t->text;
  return "";
}

TEST_F(State_OverworldScreenTest, ANodeWithoutButtonTextIsLabelledByItsKind) {
  const struct {
    const char* site;
    bool town;
    const char* label;
  } cases[] = {{"harrow_ford", false, "BATTLE"}, {"mire_path", false, "BATTLE"},
               {"ford_market", true, "TOWN"}};
  for (const auto& c : cases) {
    story().currPos = site(c.site)->id;
    // The site is added only when it is missing, so the list of shown nodes never gets the same id
    // twice from here.
    if (std::find(story().visiblePearls.begin(), story().visiblePearls.end(),
                  story().currPos) == story().visiblePearls.end())
      story().visiblePearls.push_back(story().currPos);
    auto map = fresh();
    ASSERT_EQ(map->curr_pearl->level_id, c.site);
    // The text is emptied on the built node, so showButtons must run again to choose the fallback
    // by kind.
    map->curr_pearl->button_text.clear();
    map->showButtons();
    const auto& shown = c.town ? map->btn_town : map->btn_battle;
    EXPECT_TRUE(shown->visible) << c.site;
    EXPECT_FALSE((c.town ? map->btn_battle : map->btn_town)->visible) << c.site;
    EXPECT_EQ(buttonText(shown), c.label) << c.site;
  }
}

TEST_F(State_OverworldScreenTest, TheWeirsButtonLeavesTheMirePathsStarsUncovered) {
  // After the ford: the hero at the weir, the Mire Path shown below right with its stars.
  story().currPos = site("thorn_weir")->id;
  for (const char* id : {"thorn_weir", "mire_path"})
    if (std::find(story().visiblePearls.begin(), story().visiblePearls.end(), site(id)->id) ==
        story().visiblePearls.end())
      story().visiblePearls.push_back(site(id)->id);
  auto map = fresh();
  ASSERT_EQ(map->curr_pearl->level_id, "thorn_weir");
  const auto& b = map->btn_battle;
  ASSERT_TRUE(b->visible);
  int32_t stars = 0;
  // Stars share the group with the nodes, so nodes and hidden sprites are skipped and each visible
  // sprite left is counted as a star.
  for (const auto& m : *map->_map->group_pearls->get_members()) {
    auto star = cast<kite::KtSprite>(m);
    if (!star || cast<MapPearl>(m) || !star->visible) continue;
    ++stars;
    // Two boxes overlap only when they do so on both axes. The comparisons are strict, so a star
    // that starts at 180 beside a button that ends at 180 counts as uncovered.
    const bool covered = star->x < b->x + b->width && b->x < star->x + star->width &&
                         star->y < b->y + b->height && b->y < star->y + star->height;
    EXPECT_FALSE(covered) << "a star at " << star->x << "," << star->y;
  }
  // Guards the loop above, which would pass without checking anything if it found no star.
  EXPECT_GE(stars, 6) << "the weir's four and the Mire Path's three, as shown";
  // Still under the weir's node.
  EXPECT_LT(b->x, map->curr_pearl->x + map->curr_pearl->width);
  EXPECT_GT(b->x + b->width, map->curr_pearl->x);
}

TEST_F(State_OverworldScreenTest, TheScrollTimerGoesWithTheScreen) {
  auto next = make<State_Overworld>();
  KtG::switchState(next);
  // Stops at the first step that has the UI instead of waiting for the screen to settle, so the
  // screen is destroyed while its scroll timer is still held.
  for (int i = 0; i < 60 && !next->_ui; ++i) step();
  ASSERT_NE(next->_scrollTimer, nullptr);
  // A reference of the test's own: destroy() clears the field, and the timer could not be asked
  // afterwards whether it was stopped.
  auto timer = next->_scrollTimer;
  next->destroy();
  EXPECT_TRUE(timer->finished);
  EXPECT_EQ(next->_scrollTimer, nullptr);
}

TEST_F(State_OverworldScreenTest, AMouseClickOnTheBattleButtonOpensThePreview) {
  auto map = overworld;
  for (int i = 0; i < 30; ++i) step();
  ASSERT_TRUE(map->btn_battle->visible);
  // The button scrolls with the map: its place on the screen is through the camera.
  const auto& cam = KtG::camera;
  // The scroll is taken off the map place: a button at 500, 80 wide, under a camera scrolled by
  // 300 has its middle at 500 + 40 - 300 = 240 on the screen.
  const double x = map->btn_battle->x + map->btn_battle->width / 2 - cam->scroll->x;
  const double y = map->btn_battle->y + map->btn_battle->height / 2 - cam->scroll->y;
  clickAt(x, y);
  auto preview = cast<Popup_MapPreview>(map->subState);
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->_pearlData, nullptr);
  EXPECT_EQ(preview->_pearlData->level_id, "harrow_ford");
}

TEST_F(State_OverworldScreenTest, TheMenuForwardsAnEntryAfterClosingAndCancelsAsTheDialog) {
  auto map = ear();
  // Opens a menu of its own for each check and steps 12 times so that it is fully open before it
  // gets a press.
  auto menuOpen = [&] {
    auto menu = make<Popup_OverworldMenu>();
    map->openSubState(menu);
    for (int i = 0; i < 12; ++i) step();
    return menu;
  };
  // Not forwarded, not closed: no parameters, a number, another letter case.
  for (const Dynamic& params :
       {Dynamic(), Dynamic(Dynamic::array({Dynamic(3)})), Dynamic(Dynamic::array({"Party"}))}) {
    auto menu = menuOpen();
    menu->getEvent("click_button", nullptr, Dynamic(),
                   params.isNull() ? nullptr : params.asArray());
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(map->subState, menu) << params.toString();
    // Closing the menu directly sends no answer to the screen: after three such closings the list
    // of heard events is still empty.
    menu->close();
    step();
  }
  EXPECT_TRUE(map->heard.empty());
  // An entry: the menu closes first, the screen hears the press on a later step, once.
  auto menu = menuOpen();
  // The press is held back until the menu has closed, because the entry may open a substate of its
  // own on the same screen. The entry noted below has no "(menu open)" behind it, which proves
  // that order.
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"tips"}));
  EXPECT_TRUE(map->heard.empty()) << "not at once";
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(cast<Popup_Tips>(map->subState)) << "the menu closed and the entry opened the tips";
  EXPECT_EQ(map->heard, (std::vector<std::string>{"click_button:tips"}));
  if (map->subState) map->subState->close();
  step();
  ASSERT_EQ(map->subState, nullptr);

  // Cancel, and the exit action, answer the dialog's "cancel".
  map->heard.clear();
  menu = menuOpen();
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"cancel"}));
  step();
  EXPECT_EQ(map->heard, (std::vector<std::string>{"confirm_popup:cancel"}));
  map->heard.clear();
  menu = menuOpen();
  ASSERT_NE(menu->aExit, nullptr);
  // Calls the handler with the menu's own exit action, so the way out is tested without any key or
  // pad behind it.
  menu->onActionDigital(*menu->aExit);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(map->subState, nullptr);
  EXPECT_EQ(map->heard, (std::vector<std::string>{"confirm_popup:cancel"}));
  EXPECT_EQ(menu->_cancel, "Cancel");
}

TEST_F(State_OverworldScreenTest, AForwardToADestroyedScreenIsDropped) {
  auto map = ear();
  auto menu = make<Popup_OverworldMenu>();
  map->openSubState(menu);
  for (int i = 0; i < 12; ++i) step();
  // The press is now waiting for a later step, and the screen is destroyed before that step comes.
  // The reference in map keeps the object readable, so an event delivered to it after all would be
  // found in the list.
  menu->getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"party"}));
  map->destroy();
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(map->heard.empty());
}

TEST_F(State_OverworldScreenTest, TheKeyboardCursorPressesParty) {
  auto map = overworld;
  for (int i = 0; i < 30; ++i) step();
  auto button = cast<kite::KtObject>(map->_ui->getAsset("party_btn"));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(VEXILState::virtualMouse);
  // The keyboard's cursor: moved onto the button with the keys, pressed with Enter.
  const double cx = button->x + button->get_width() / 2, cy = button->y + button->get_height() / 2;
  // Starts 30 to the left of the button's middle and 8 above it, so both the right and the down
  // key have to do some work.
  VEXILState::virtualMouse->setWindowPosition(cx - 30, cy - 8);
  step();
  // Holds a key until the pointer is there or 300 steps have passed, and lets go in either case,
  // so a pointer that never arrives fails the check after it and leaves no key down.
  auto hold = [&](int32_t keyCode, const std::function<bool()>& there) {
    key("keyDown", keyCode);
    for (int i = 0; i < 300 && !there(); ++i) step();
    key("keyUp", keyCode);
    step();
  };
  // The bar stands still while the map scrolls: the pointer's place in the view is its place.
  hold('D', [&] { return KtG::mouse->screenX >= cx; });
  hold('S', [&] { return KtG::mouse->screenY >= cy; });
  // Each key is let go only after the middle has been passed, so this makes sure that the pointer
  // didn't run beyond the button's edge before Enter goes down.
  ASSERT_TRUE(button->x <= KtG::mouse->screenX &&
              KtG::mouse->screenX < button->x + button->get_width());
  key("keyDown", 13);
  step();
  // Key down alone must not act; the switch to the party screen comes with the release.
  EXPECT_EQ(KtG::get_state(), map) << "pressed, not yet released";
  key("keyUp", 13);
  ASSERT_GE(stepUntil<State_Party>(30), 0);
  EXPECT_EQ(cast<State_Party>(KtG::get_state())->_returnState, enums::GameState::Overworld);
}

// Each pad button the Controls page shows acts on the map: A presses what the hand shows (the
// battle button: its preview), B is the map's way out (to the title), Start ("Menu") opens the
// map's menu and a second Start closes it, Y opens the Journal and a second Y closes it. Start
// did nothing (the menu opened by X alone, which the page does not show) and a second Y left
// the Journal open.
TEST_F(State_OverworldScreenTest, EachPadButtonTheControlsPageShowsActsOnTheMap) {
  using kite::input::gamepad::id::XInputID;
  struct Case {
    const char* name;
    int32_t button;
    // A plain function pointer is enough, since the lambdas in the table capture nothing. It is
    // null for B, which leaves the map and so has no dialog to recognise.
    bool (*opened)(const Ref<kite::KtSubState>&);
    int32_t closer;  // -1: the map is left
  };
  const Case cases[] = {
      {"A", XInputID::A,
       [](const Ref<kite::KtSubState>& d) { return bool(cast<Popup_MapPreview>(d)); }, XInputID::B},
      {"Start", XInputID::START,
       [](const Ref<kite::KtSubState>& d) { return bool(cast<Popup_OverworldMenu>(d)); },
       XInputID::START},
      {"Y", XInputID::Y,
       [](const Ref<kite::KtSubState>& d) { return bool(cast<Popup_Journal>(d)); }, XInputID::Y},
      {"X", XInputID::X,
       [](const Ref<kite::KtSubState>& d) { return bool(cast<Popup_OverworldMenu>(d)); },
       XInputID::X},
      {"B", XInputID::B, nullptr, -1},
  };
  // The list of devices is shared by the whole program, so it is emptied before the test and again
  // at its end; the scripted pad must be the only one here and must not stay for later tests.
  vellum::ui::GameInput::removeAllDevices();
  hub->options->set("controls.device", std::string("gamepad"));
  ScriptedPad pad([this] { step(); });
  // A press makes the pad the first active one; the map is built for it.
  pad.press(XInputID::A);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new map for each row, so no dialog or half-finished way out from the row before can affect
    // the next.
    auto map = fresh();
    ASSERT_TRUE(map->usingGamepad);
    for (int i = 0; i < 10; ++i) step();
    pad.press(c.button);
    for (int i = 0; i < 10; ++i) step();
    // B's row ends here: the map is gone, so there is no dialog to close.
    if (c.closer < 0) {
      EXPECT_GE(stepUntilSettled<State_Title>(), 0) << "the map left for the title";
      continue;
    }
    ASSERT_TRUE(c.opened(map->subState)) << "the button opened its dialog";
    pad.press(c.closer);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(map->subState, nullptr) << "closed by its button";
  }
  vellum::ui::GameInput::removeAllDevices();
}

}  // namespace
}  // namespace com::corvanta::vexil
