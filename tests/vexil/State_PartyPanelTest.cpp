// The party screen's character panel: selecting a gem, the panel's texts and portrait (with the
// low-art doubling), the two equipment slots, the stat rows, the gem rows of both layouts and
// the experience a battle shares out.
#include <gtest/gtest.h>

#include <set>

#include "GoldenImage.h"
#include "kite/KtGame.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/text/KtTextFormatRange.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vexil/GemFixture.h"
#include "vexil/OptionsTestUtil.h"
#include "vexil/app/DataLoader.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/StatBucket.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/ui/UI_RewardsMenu.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// A defender factory whose portrait is a 40 × 50 picture, opaque in the rows
// [top, top + height), at the scale asked for.
class PortraitFactory : public Factory_Defender {
 public:
  // The picture's height only, the width being a plain 40. Tests multiply it by the expected scale
  // to get the portrait's height: 50 at scale 2 is 100.
  static constexpr int32_t SIDE = 50;
  // Set both fields before the screen asks for a portrait; getIcon reads them anew on each call
  // and paints exactly these rows.
  int32_t top = 0;
  int32_t height = 40;
  Ref<kite::editors::EntityGraphics> getIconGraphic(const Ref<Character>&,
                                                    const Ref<CharacterSave>&, const std::string&,
                                                    bool, bool, bool) override {
    // No entity graphics here: the picture comes from getIcon alone.
    return nullptr;
  }
  Ref<kite::editors::KtUIEntitySprite> getIcon(const Ref<Character>&, const Ref<CharacterSave>&,
                                                bool, bool, bool, double, double scale,
                                                const std::string&) override {
    // Everything outside the filled rectangle stays transparent, so the opaque height differs from
    // the picture's height. With top 4 and height 35, rows 4 to 38 are opaque and 11 empty rows
    // remain below them, while the sprite itself still measures 40 × 50.
    auto bitmap = make<vellum::display::BitmapData>(40, SIDE, true, 0x00000000u);
    bitmap->fillRect(vellum::geom::Rectangle(5, top, 30, height), 0xFF8040C0u);
    auto s = make<kite::editors::KtUIEntitySprite>(0.0, 0.0);
    s->loadGraphic(bitmap);
    // A scale of zero or less leaves the sprite at its natural 40 × 50.
    if (scale > 0) {
      s->scale->set(scale, scale);
      // The measured size has to follow the scale, because the portrait's get_height() is later
      // compared with SIDE times the scale and its width is used for centring.
      s->updateHitbox();
    }
    return s;
  }
};

// Adds known texts and a known stat list to the base fixture, plus helpers that find widgets by
// their layout id. Tests open the screen into party and then drive it through its own methods.
// Heroes, classes or texts that a test wants different at the opening are changed before
// openParty().
class State_PartyPanelTest : public testing::KeeperKnightBerserkerFixture {
 protected:
  void SetUp() override {
    // Must run first: the lines below write into hub, which the base fixture provides.
    KeeperKnightBerserkerFixture::SetUp();
    knightClass = PartyData::requireCharacterClass("knight");
    // The texts are in lower case on purpose, so the tests can see the panel raise them: "level"
    // is expected as "Level 5", "dodge chance" as "Dodge Chance" and "hp" as "HP: 45".
    for (auto [key, text] : {std::pair{"$MISC_LEVEL", "level"}, {"$CLASS_knight", "knight"},
                             {"$PARTY_RENAME", "rename"}, {"$PARTY_REDESIGN", "redesign"},
                             {"$STAT_ATTACK", "attack"}, {"$STAT_DODGE", "dodge chance"},
                             {"$STAT_PSI", "psi"}, {"$STAT_HP_SHORT", "hp"}})
      ui(key, text);
    // Item texts live in an index of their own, so ui() can't store them. The description carries
    // the $MCG mark, which the tooltip test expects to be replaced by the protected hero's name.
    for (auto [key, text] :
         {std::pair{"$ITEM_WEAPON_NAME", "weapon"}, {"$ITEM_ARMOR_NAME", "armour"},
          {"$ITM_ACC_RING_NAME", "ring"}, {"$desc", "Forged for $MCG."}})
      (*hub->LOCALE_DATA->indexData->at("items"))[UU::upperText(key)] = text;
    // A fresh list replaces whatever stats the hub held, so the rows depend on these twelve alone.
    // Several get no text, and a row then shows its key, such as "$STAT_ATTACK_SPEED".
    hub->list_stats = std::make_shared<std::vector<Ref<StatBucket>>>();
    for (const char* stat : {"hp", "psi", "xp", "attack", "range", "attack_speed", "defense_abs",
                             "defense_mult", "defense_cap", "dodge", "regen_abs", "regen_mult"}) {
      std::string upper = UU::upperText(stat);
      // "attack_speed" yields the keys "$stat_ATTACK_SPEED" and "$stat_ATTACK_SPEED_short". The
      // lower-case prefix does no harm, as keys are looked up in upper case.
      hub->list_stats->push_back(make<StatBucket>(std::string(stat), true, "$stat_" + upper,
                                                  "$stat_" + upper + "_short"));
    }
  }
  void ui(const std::string& key, const std::string& text) {
    // The service looks keys up in upper case.
    (*hub->LOCALE_DATA->indexData->at("ui"))[UU::upperText(key)] = text;
  }
  // Null both for an id the layout lacks and for a widget of another type, so a bare
  // EXPECT_FALSE(asset(id)) proves absence only with the default type.
  template <typename T = kite::KtSprite>
  Ref<T> asset(const std::string& id) {
    return vellum::core::cast<T>(party->_ui->getAsset(id));
  }
  std::string text(const std::string& id) {
    auto t = asset<KtUIText>(id);
    return t ? t->text : "<none>";
  }
  // Compares by identity. Empty places in the rows are gems too, with a null char_, so pass a real
  // hero; null comes back when the hero has no gem, as in the grid layout.
  Ref<LevelUpGem> gemOf(const Ref<Character>& c) {
    for (const auto& g : party->gems)
      if (g->char_ == c) return g;
    return nullptr;
  }
  // What matters to the tests is that rewards exist at all; nothing here asserts on the amounts.
  Ref<RewardParameters> won() {
    return make<RewardParameters>(std::string("1"), std::string("normal"), true, false, 100.0,
                                  10.0, nullptr);
  }
  // The counterpart of openParty() for a screen with rewards. The two steps let the switch take
  // effect and the screen set itself up before a caller looks at its fields.
  Ref<State_Party> openWith(const Ref<RewardParameters>& rewards) {
    auto s = make<State_Party>(enums::GameState::Overworld, rewards, std::string(), std::string(),
                               nullptr);
    kite::KtG::switchState(s);
    pointer.step();
    pointer.step();
    return s;
  }
  // Any opaque pixel in the sprite's image.
  static bool showsSomething(const Ref<kite::KtSprite>& s) {
    // A null sprite counts as showing nothing. Otherwise the current frame is rendered and its
    // opaque bounds are taken: a width of 0 means that each pixel is transparent, whatever the
    // sprite's visible flag says.
    auto pixels = s ? s->updateFramePixels() : nullptr;
    return pixels && UU::transparentBounds(pixels).width > 0;
  }

  // Kept so that tests can swap its itemSlots. The slots are read again on each
  // updateEquipIcons(), so a swap also reaches a screen that is already open.
  Ref<CharacterClass> knightClass;
};

// ---- selection and the panel

TEST_F(State_PartyPanelTest, SelectingAGemFillsThePanelAndTheSameHeroAgainRefreshesOnlySlotsAndStats) {
  party = openParty();
  // Without rewards the protected hero's gem is selected at setup.
  EXPECT_EQ(party->_selectedGem, gemOf(hero));
  // The field and the layout id name the same button object, so a test may use either.
  EXPECT_EQ(party->btn_equip1, asset<KtUIButton>("equip_1"));
  // One button serves two purposes: the protected hero can only be renamed, so its label differs
  // from the "Redesign" that the knight gets below.
  EXPECT_EQ(asset<KtUIButton>("redesign")->getLabel()->text, "Rename");

  party->selectGem(gemOf(k), k);
  EXPECT_EQ(party->_selected_char, k);
  EXPECT_EQ(text("selected_character_name"), "Sir k");
  EXPECT_EQ(text("selected_character_level"), "Level 5");
  EXPECT_EQ(text("selected_character_class"), "Knight");
  EXPECT_EQ(asset<KtUIButton>("redesign")->getLabel()->text, "Redesign");
  auto portrait = asset("selected_character_icon_graphic");
  ASSERT_TRUE(portrait);

  // The same hero again: name, level and portrait stay; the slots and stats catch up.
  k->set_name("Changed");
  // The level is raised without telling the screen. The level text going stale while the attack
  // value moves is what separates the short refresh from a full one.
  k->set_level(9);
  wear(k, ItemClass::Weapon, "sword", 1, 0);
  party->selectGem(gemOf(k), k);
  EXPECT_EQ(text("selected_character_name"), "Sir k");
  EXPECT_EQ(text("selected_character_level"), "Level 5");
  EXPECT_EQ(asset("selected_character_icon_graphic"), portrait);
  EXPECT_FALSE(party->txt_equip1_weapon->visible) << "the slot shows the sword now";
  EXPECT_TRUE(showsSomething(party->spr_equip1));
  // The knight's attack is 18 at level 5 and 26 at level 9, two a level. Reading 26 beside a text
  // that still says "Level 5" proves that the stats were computed from the hero again.
  EXPECT_EQ(text("stat_offense_1_value"), "26+1") << "attack of level 9 and the sword's bonus";
}

// Runs the same select and deselect on both kinds of screen. With rewards, dropping the selection
// swaps the hero's panel for the rewards panel; without them there is nothing to go back to, so
// the hero's panel stays and just the mark on the gem goes.
TEST_F(State_PartyPanelTest, DeselectingBringsBackTheRewardsPanelOnlyWhenThereAreRewards) {
  for (bool rewards : {true, false}) {
    SCOPED_TRACE(rewards ? "rewards" : "none");
    party = rewards ? openWith(won()) : openParty();
    if (rewards) {
      EXPECT_FALSE(party->_selectedGem) << "with rewards no gem starts selected";
      EXPECT_TRUE(party->_rewardsMenu->visible);
      EXPECT_EQ(party->_ui->get_currMode(), "rewards");
    }
    // On the rewards screen this starts from the "rewards" mode, on the other one with the
    // protected hero already selected; both must end in the same state.
    party->selectGem(gemOf(k), k);
    EXPECT_EQ(party->_ui->get_currMode(), "skills") << "a gem in rewards mode ends in skills mode";
    EXPECT_TRUE(party->_skillsMenu->visible);
    EXPECT_TRUE(party->_ui->getGroup("character")->visible);
    EXPECT_FALSE(party->_rewardsMenu->visible);

    // A null gem with a null hero means deselect.
    party->selectGem(nullptr, nullptr);
    EXPECT_FALSE(party->_selectedGem);
    EXPECT_EQ(party->_rewardsMenu->visible, rewards);
    EXPECT_EQ(party->_skillsMenu->visible, !rewards);
    EXPECT_EQ(party->_ui->getGroup("character")->visible, !rewards);
    EXPECT_EQ(party->_selecter->visible, !rewards) << "without rewards only the selection goes";
    // The selection frame must have left the gem in both cases. On the rewards screen it is hidden
    // as well, so visibility alone wouldn't show this.
    EXPECT_FALSE(gemOf(k)->hasThis(party->_selecter));
  }
}

TEST_F(State_PartyPanelTest, EverySelectionOfAHeroWithPointsRaisesTheGemTrigger) {
  party = openParty();
  k->skill_points = 2;
  b->skill_points = 0;
  // Opening the screen may already have queued tutorials, so the checks compare against counts
  // taken here and just below instead of against zero.
  const auto before = party->list_delayed_tuts.size();
  auto count = [&] {
    size_t n = 0;
    for (const auto& t : party->list_delayed_tuts)
      if (t.trigger == "click_level_up_gem") ++n;
    return n;
  };
  const size_t already = count();
  // The hero without points goes first: had he raised the trigger, the count of two below could no
  // longer be put down to the knight.
  party->selectGem(gemOf(b), b);  // no points
  EXPECT_EQ(count(), already);
  party->selectGem(gemOf(k), k);
  // The second call takes the short path for a hero who is already shown, and it must still raise
  // the trigger.
  party->selectGem(gemOf(k), k);
  ASSERT_EQ(count(), already + 2);
  // The values travel as strings; the first three are the class, the level 5 and the 2 skill
  // points set above.
  EXPECT_EQ(party->list_delayed_tuts.back().values,
            (std::vector<std::string>{"knight", "5", "2", "false"}));
  EXPECT_GT(party->list_delayed_tuts.size(), before);
}

// Each case paints a portrait with other opaque rows into a spot of fixed size and checks scale,
// position and stacking. In low art the factor is 60 divided by the style height. Below a factor
// of 2 the picture is doubled when twice its opaque height stays under 84: 30 and 35 rows give 60
// and 70 and are doubled, 45 gives 90 and keeps 1.5.
TEST_F(State_PartyPanelTest, ThePortraitIsDoubledAndShiftedAsTheLowArtStylesInBoth) {
  struct Case {
    const char* name;
    bool hd;
    int32_t style, opaqueTop, opaqueHeight;
    double scale;
    // Pixels the portrait sits below its normal place, where its bottom edge meets the bottom of
    // the spot.
    int32_t shift;
  };
  // The spot is 60 high: style 40 gives f = 1.5, style 30 f = 2.
  for (const Case& c : {Case{"low art, 30 high: doubled, not shifted", false, 40, 0, 30, 2, 0},
                        Case{"low art, 35 high from 4: shift 14 cut to 13", false, 40, 4, 35, 2, 13},
                        Case{"low art, 45 high: 84 is not above 90", false, 40, 0, 45, 1.5, 0},
                        Case{"low art at f = 2: never doubled", false, 30, 4, 20, 2, 0},
                        Case{"high art: as the low art's size", true, 40, 4, 35, 2, 13},
                        Case{"a style without a height: factor 1", false, 0, 0, 30, 2, 0}}) {
    SCOPED_TRACE(c.name);
    auto factory = make<PortraitFactory>();
    factory->top = c.opaqueTop;
    factory->height = c.opaqueHeight;
    // Installed before the screen opens, because setup already selects a hero and asks for his
    // portrait.
    hub->factory_defender = factory;
    // Both art styles get the same height, so the high-art case must give the very numbers of its
    // low-art twin.
    hub->GRAPHICS->addHeight("party_character_portrait", c.style);
    hub->GRAPHICS->addHeight("party_character_portrait_hd", c.style);
    party = openParty();
    hub->options = testing::optionsOf({{"video.graphics.sprites", c.hd ? "hd" : "original"}});
    // Needed because the high-art case expects the same figures as the low-art one: if the mode
    // had not changed, the case would pass without testing anything.
    ASSERT_EQ(hub->isSpriteModeHD(), c.hd);
    auto spot = asset("selected_character_icon");
    // Fixes the spot at 80 × 60 so the factors don't depend on the real layout. It has to come
    // before updateIcon(), which measures the spot.
    vellum::core::cast<kite::addons::ui::KtUIRegion>(spot)->resize(80, 60);
    party->updateIcon(k);
    auto portrait = asset("selected_character_icon_graphic");
    ASSERT_TRUE(portrait);
    EXPECT_DOUBLE_EQ(portrait->scale->x, c.scale);
    EXPECT_DOUBLE_EQ(portrait->get_height(), PortraitFactory::SIDE * c.scale);
    // For the shifted case the portrait is 50 × 2 = 100 high, so its normal top is 40 above the
    // spot's; the shift of 13 leaves it 27 above.
    EXPECT_DOUBLE_EQ(portrait->y - (spot->y + 60 - portrait->get_height()), c.shift);
    // Centred in the 80 wide spot: at scale 2 the picture is 80 wide and starts at the spot's x,
    // at 1.5 it is 60 wide and starts 10 further right.
    EXPECT_DOUBLE_EQ(portrait->x, spot->x + (80 - portrait->get_width()) * 0.5);
    // A shift re-stacks the slot widgets over the portrait; otherwise the portrait is on top.
    auto group = party->_ui->getGroup("character");
    const auto& members = *group->get_members();
    // The place in the group's member list is the drawing order, a higher index being drawn later
    // and so on top. A widget that isn't in the group yields the list's size.
    auto at = [&](const Ref<kite::KtSprite>& w) {
      return std::find(members.begin(), members.end(), w) - members.begin();
    };
    EXPECT_EQ(at(asset("equip_1")) > at(portrait), c.shift > 0);
    if (c.shift > 0) {
      // The slot frame over the slots, the items' icons and names over the frame.
      EXPECT_GT(at(party->_item_selecter), at(asset("equip_2")));
      EXPECT_GT(at(asset("equip_1_icon")), at(party->_item_selecter));
      EXPECT_EQ(members.back(), asset("equip_2_armor_txt"));
    }
    party = nullptr;
  }
}

// ---- equipment slots

TEST_F(State_PartyPanelTest, SlotsFollowTheClassItemSlots) {
  using Slots = CharacterClass::Slots;
  struct Case {
    const char* name;
    std::vector<Ref<ItemSlot>> slots;
    // A slot is unusable in three ways, each covered below: its class is NonEquip, its type is
    // "none", or the class has no such slot in its list.
    bool usable1, usable2;
    // Weapons and armour take the caption of their class, so a sword and an axe both read
    // "Weapon", while an accessory is named by its type: "Ring".
    std::string name1, name2;
  };
  for (const Case& c :
       {Case{"weapon and armour", {slot(ItemClass::Weapon, "sword"), slot(ItemClass::Armor, "helm")},
             true, true, "Weapon", "Armour"},
        Case{"no weapon", {slot(ItemClass::NonEquip, "sword"), slot(ItemClass::Accessory, "ring")},
             false, true, "", "Ring"},
        Case{"type none", {slot(ItemClass::Weapon, "none"), slot(ItemClass::Armor, "none")}, false,
             false, "", ""},
        Case{"one slot only", {slot(ItemClass::Weapon, "axe")}, true, false, "Weapon", ""}}) {
    SCOPED_TRACE(c.name);
    // Changed before the opening, so even the first filling of the panel sees the new slots.
    knightClass->itemSlots = std::make_shared<Slots>(c.slots);
    party = openParty();
    party->selectChar(k);
    EXPECT_EQ(party->btn_equip1->active, c.usable1);
    EXPECT_EQ(party->btn_equip2->active, c.usable2);
    // With nothing worn, exactly one of the two texts of a slot shows: its caption when the slot
    // is usable, the other one when it is not.
    EXPECT_EQ(party->txt_equip1_noWeapon->visible, !c.usable1);
    EXPECT_EQ(party->txt_equip2_noArmor->visible, !c.usable2);
    EXPECT_EQ(party->txt_equip1_weapon->visible, c.usable1);
    EXPECT_EQ(party->txt_equip2_armor->visible, c.usable2);
    // The caption of an unusable slot is hidden, so its wording is left open.
    if (c.usable1) {
      EXPECT_EQ(party->txt_equip1_weapon->text, c.name1);
    }
    if (c.usable2) {
      EXPECT_EQ(party->txt_equip2_armor->text, c.name2);
    }
    party = nullptr;
  }
}

// The frame is set by hand to visible or hidden before each updateEquipIcons(), always opposite to
// or independent of the wanted outcome, so the method's own decision is what gets checked. Three
// situations follow: equip mode with a usable second slot, another mode, and equip mode with no
// usable slot.
TEST_F(State_PartyPanelTest, TheItemFrameLeavesAnUnusableSlotAndComesBackOnlyInEquipMode) {
  knightClass->itemSlots = std::make_shared<CharacterClass::Slots>(
      CharacterClass::Slots{slot(ItemClass::NonEquip, "sword"), slot(ItemClass::Armor, "helm")});
  party = openParty();
  party->selectChar(k);
  party->enterEquipMode();
  party->_item_selecter->set_visible(true);
  // Index 0 is the first slot, which is NonEquip here, so the frame starts on a slot it may not
  // stay on.
  party->_selected_item_slot = 0;
  party->updateEquipIcons();
  EXPECT_TRUE(party->_item_selecter->visible) << "slot 2 is usable and the mode is equip";
  party->_ui->setMode("skills");
  // Hidden after the mode change, so that updateEquipIcons() is the only thing left that could
  // bring it back.
  party->_item_selecter->set_visible(false);
  party->updateEquipIcons();
  EXPECT_FALSE(party->_item_selecter->visible) << "outside equip mode nothing brings it back";
  // Slot 1 unusable while the frame is on it: only a class whose second slot is unusable too
  // keeps it hidden in equip mode.
  knightClass->itemSlots = std::make_shared<CharacterClass::Slots>(
      CharacterClass::Slots{slot(ItemClass::NonEquip, "sword"), slot(ItemClass::Weapon, "none")});
  party->_ui->setMode("equip");
  party->_item_selecter->set_visible(true);
  party->updateEquipIcons();
  EXPECT_FALSE(party->_item_selecter->visible);
}

TEST_F(State_PartyPanelTest, AnEquippedItemShowsItsIconAndTooltipUntilItComesOff) {
  // Equipped before the screen opens, so the icon and the tooltip come from the ordinary selection
  // and not from a later refresh.
  auto sword = wear(k, ItemClass::Weapon, "sword", 2, 0);
  party = openParty();
  party->selectChar(k);
  auto tips = party->tooltips;
  ASSERT_TRUE(tips);
  EXPECT_TRUE(showsSomething(party->spr_equip1));
  EXPECT_FALSE(party->txt_equip1_weapon->visible);
  EXPECT_TRUE(party->txt_equip2_armor->visible);
  // The index in the tooltip list, negative when the button has none. The empty second slot must
  // therefore give a negative one.
  const int32_t at = tips->findBtn(party->btn_equip1);
  ASSERT_GE(at, 0);
  auto data = tips->list[at].data;
  EXPECT_EQ(data->title, "$sword");
  // rfind with position 0 can only match at the very start, so this asks whether the body begins
  // with the sentence; more text may follow. A missing body counts as empty and fails.
  EXPECT_EQ(data->body.value_or("").rfind("Forged for keeper.", 0), 0u)
      << "the protected hero's name stands for $MCG: " << data->body.value_or("");
  EXPECT_LT(tips->findBtn(party->btn_equip2), 0);

  // Changes the hero's equipment only; the panel is brought up to date by the updateEquipIcons()
  // that follows.
  hub->party_data->unequipItem(k, 0, true);
  party->updateEquipIcons();
  EXPECT_FALSE(showsSomething(party->spr_equip1));
  EXPECT_TRUE(party->txt_equip1_weapon->visible);
  EXPECT_LT(tips->findBtn(party->btn_equip1), 0);
  (void)sword;
}

// ---- stat rows

TEST_F(State_PartyPanelTest, StatRowsTakeTheirPlacesAndMarkTheEquipmentShareYellow) {
  wear(k, ItemClass::Weapon, "sword", 2, 0);
  ui("$STAT_RANGE", "reach");
  // The odd capitals show how names are raised: the first letter of each word goes up and the
  // others stay as they are, giving "MEND Rate" and not "Mend Rate".
  ui("$STAT_REGEN_ABS", "mEND rate");
  party = openParty();
  party->selectChar(k);
  struct Row {
    std::string id, text;
  };
  // Stats without a text show their key in upper case, which also proves which stat landed in
  // which row. The knight has no psi, so that widget is there but empty.
  for (const Row& r : {Row{"stat_offense_1_text", "Attack"}, Row{"stat_offense_2_text", "Reach"},
                       Row{"stat_offense_3_text", "$STAT_ATTACK_SPEED"},
                       Row{"stat_defense_1_text", "$STAT_DEFENSE_ABS"},
                       Row{"stat_defense_2_text", "$STAT_DEFENSE_MULT"},
                       Row{"stat_defense_3_text", "Dodge Chance"},
                       Row{"stat_defense_4_text", "MEND Rate"},
                       Row{"stat_defense_5_text", "$STAT_REGEN_MULT"},
                       Row{"selected_character_hp", "HP: 45"},
                       Row{"selected_character_psi", ""}, Row{"selected_character_xp", "$STAT_XP: 0"}}) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(text(r.id), r.text);
  }
  // Level 5: attack 18 and the sword's 2, in yellow; the rest in the widget's own colour.
  auto value = asset<KtUIText>("stat_offense_1_value");
  EXPECT_EQ(value->text, "18+2");
  ASSERT_EQ(value->_formatRanges.size(), 1u);
  // The end is exclusive: in "18+2" characters 0 and 1 are the base value, 2 and 3 the "+2" of the
  // sword, plus sign included.
  EXPECT_EQ(value->_formatRanges[0]->range->start, 2);
  EXPECT_EQ(value->_formatRanges[0]->range->end, 4);
  EXPECT_EQ(value->_formatRanges[0]->format->format->color, 0xFFFF00u);
  // The sword's icon stands right after the attack and range values, not after the others.
  auto icon = asset<KtUISprite>("stat_offense_1_value_item");
  ASSERT_TRUE(icon);
  EXPECT_TRUE(icon->visible);
  EXPECT_GE(icon->x, value->x + value->textField->get_textWidth());
  EXPECT_TRUE(asset("stat_offense_2_value_item"));
  EXPECT_FALSE(asset("stat_defense_3_value_item"));
  // The protected hero has psi: 10 a level.
  party->selectChar(hero);
  EXPECT_EQ(text("selected_character_psi"), "PSI: 50");

  // Taken off: the value loses its yellow run and the icon hides.
  hub->party_data->unequipItem(k, 0, true);
  // The protected hero was selected in between, so this is a full selection and not the short
  // refresh. The widgets fetched earlier are still the ones in use, which is why value and icon
  // can be read again.
  party->selectChar(k);
  EXPECT_EQ(value->text, "18");
  EXPECT_TRUE(value->_formatRanges.empty());
  EXPECT_FALSE(icon->visible);
}

TEST_F(State_PartyPanelTest, StatIconsReplaceTheirPlaceholders) {
  party = openParty();
  party->selectChar(k);
  for (const char* row : {"stat_offense_1", "stat_offense_3", "stat_defense_5"}) {
    SCOPED_TRACE(row);
    auto place = asset(row);
    auto icon = asset<KtUISprite>(std::string(row) + "_icon");
    ASSERT_TRUE(icon);
    // The layout's widget only marks the spot; it stays there hidden, and the icon joins the same
    // group so that it shows and hides with the panel.
    EXPECT_FALSE(place->visible);
    EXPECT_EQ(party->_ui->getAssetGroup(std::string(row) + "_icon"), party->_ui->getGroup("character"));
    // Centred on the placeholder and rounded down to a whole pixel.
    EXPECT_DOUBLE_EQ(icon->x, std::floor(place->x + (place->get_width() - icon->get_width()) * 0.5));
  }
  // There are three offence rows, so a fourth icon must not exist.
  EXPECT_FALSE(asset("stat_offense_4_icon"));
  // Selecting again reuses the icons.
  auto before = asset("stat_offense_1_icon");
  party->selectChar(b);
  // Compares the objects themselves: a new icon per selection would pile up sprites in the group.
  EXPECT_EQ(asset("stat_offense_1_icon"), before);
}

// ---- gem rows

TEST_F(State_PartyPanelTest, GemRowsFillOnePanelPerClassInTwoColumnsOfThree) {
  ui("$CLASS_MCGUFFIN", "tHE keeper");
  ui("The knight_PL", "bRAVE ones");  // the class's name and "_PL"
  // With k this makes four knights: one more than a column holds, so the second column is begun
  // but not filled.
  for (const char* h : {"l", "m", "n"}) member("knight", h);
  party = openParty();
  // The protected hero's gem on the seventh panel with its caption above.
  auto mcg = asset<LevelUpGem>("gem_mcguffin");
  ASSERT_TRUE(mcg);
  EXPECT_EQ(mcg->char_, hero);
  EXPECT_EQ(mcg->x, 12);
  EXPECT_EQ(mcg->y, 62);
  EXPECT_EQ(mcg->btn->get_width(), 250);
  EXPECT_EQ(text("gemtext_mcguffin"), "THE Keeper");
  EXPECT_EQ(text("gemtext_class:1"), "BRAVE Ones") << "the knights, first of the class list";
  // Each caption stands on its panel, one pixel into it, measured with its words.
  for (const auto& [caption, panelY] :
       {std::pair{"gemtext_mcguffin", 62.0}, std::pair{"gemtext_class:1", 142.0}}) {
    SCOPED_TRACE(caption);
    auto c = asset(caption);
    ASSERT_TRUE(c);
    // The bottom edge is checked rather than the top, since a caption's height depends on its
    // text: 63 for the panel at 62, and 143 for the one at 142.
    EXPECT_DOUBLE_EQ(c->y + c->get_height(), panelY + 1);
  }
  // Knights on panel 0 (12, 142, 186 × 126): three down the left half, one at the top of the
  // right half, two grey empty places.
  struct Place {
    int index;
    double x, y;
    bool filled;
  };
  // Each panel is cut into two columns and three rows: 186 / 2 = 93 puts the second column at 105,
  // and 126 / 3 = 42 puts the rows at 142, 184 and 226. Numbers run down the first column before
  // the second starts.
  for (const Place& p : {Place{0, 12, 142, true}, {1, 12, 184, true}, {2, 12, 226, true},
                         {3, 105, 142, true}, {4, 105, 184, false}, {5, 105, 226, false}}) {
    SCOPED_TRACE(p.index);
    auto g = asset<LevelUpGem>("gem_" + std::to_string(p.index));
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->x, p.x);
    EXPECT_DOUBLE_EQ(g->y, p.y);
    // An empty place is still a gem with an id of its own, but it has no hero, doesn't react and
    // is tinted grey.
    EXPECT_EQ(static_cast<bool>(g->char_), p.filled);
    EXPECT_EQ(g->active, p.filled);
    EXPECT_EQ(g->color, p.filled ? 0xFFFFFFu : 0xA0A0A0u);
  }
  // Six places belong to each panel, filled or not, so the second class starts at gem_6 although
  // there are only four knights.
  EXPECT_EQ(asset<LevelUpGem>("gem_6")->char_, b) << "the berserkers on the next panel";
  EXPECT_TRUE(asset("gemtext_class:3"));
  EXPECT_TRUE(asset<LevelUpGem>("gem_11"));
  EXPECT_FALSE(asset("gem_12"));
  // Two panels of six. The protected hero's gem is in the list as well but not in this count,
  // hence 13 below.
  EXPECT_EQ(party->_gem_count, 12);
  EXPECT_EQ(party->gems.size(), 13u);
  EXPECT_FALSE(party->_btn_char) << "the setup's fields are cleared";
  EXPECT_TRUE(party->_btn_char_mcguffin);
  EXPECT_FALSE(asset("character")) << "the class templates are gone";
  EXPECT_FALSE(asset("character_mcguffin")->visible);
}

TEST_F(State_PartyPanelTest, ClassesWithoutHeroesHiddenOrLeftOutInPlusGetNoPanel) {
  struct Case {
    const char* name;
    bool plus, knights;
    std::string panel0Caption;
    bool berserkerFirst;
  };
  // A class without heroes leaves its panel empty and the next class keeps its own panel; a class
  // hidden in plus gives its panel up, and the next one moves into it.
  for (const Case& c : {Case{"no knights: panel 0 stays empty", false, false, "", false},
                        Case{"knights hidden in plus", true, true, "", true},
                        Case{"both drawn", false, true, "gemtext_class:1", false}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty party, so it holds exactly the heroes added here.
    hub->party_data = make<PartyData>();
    hub->party_data->addCharacter(hero);
    if (c.knights) hub->party_data->addCharacter(k);
    hub->party_data->addCharacter(b);
    hub->PLAY_PLUS = c.plus;
    // Set in each case, but it counts only in plus: the last case lists the knights as hidden and
    // still expects them drawn.
    hub->party_data->plus_classes_hidden = std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{"knight"});
    party = openParty();
    if (!c.panel0Caption.empty()) {
      EXPECT_TRUE(asset(c.panel0Caption));
    }
    // The berserkers are the third class of the list: their caption always reads 3.
    ASSERT_TRUE(asset("gemtext_class:3"));
    // The gem numbers skip no one. Without knights the berserker is gem_0 even though he stands on
    // the second panel.
    EXPECT_EQ(asset<LevelUpGem>("gem_0")->char_, c.berserkerFirst || !c.knights ? b : k);
    const double captionX = asset("gemtext_class:3")->x;
    // 12 is the left edge of the first panel, 204 that of the second: 12 + 186 + a gap of 6.
    EXPECT_EQ(captionX, c.berserkerFirst ? 12 : 204);
    EXPECT_FALSE(asset("gemtext_class:4")) << "the hidden ghosts never get one";
    party = nullptr;
  }
}

TEST_F(State_PartyPanelTest, SevenClassesGetGemsAndEightTheGridOfFrames) {
  // The two sides of the limit: up to seven shown classes get rows of gems, from eight on the grid
  // of frames is drawn.
  for (int32_t classes : {7, 8}) {
    SCOPED_TRACE(classes);
    // One class more than wanted goes into the list, as the hidden one doesn't count towards the
    // limit.
    while (static_cast<int32_t>(hub->list_classes->size()) < classes + 1)  // ghost is hidden
      hub->list_classes->push_back(makeClass("extra" + std::to_string(hub->list_classes->size()),
                                             {}, nullptr));
    party = openParty();
    EXPECT_EQ(static_cast<bool>(asset("gem_mcguffin")), classes == 7);
    EXPECT_FALSE(asset("ev1panel"));
    EXPECT_FALSE(asset("ev2panel"));
    size_t frames = 0;
    // The frames are no named assets of the layout.
    std::set<kite::KtSprite*> named;
    // Raw pointers serve for comparison only; the layout keeps the widgets alive while the set is
    // in use.
    for (const auto& [id, w] : party->_ui->_asset_index) named.insert(w.get());
    for (const auto& m : *party->_ui->get_members())
      if (vellum::core::cast<kite::addons::ui::KtUI9SliceSprite>(m) && !named.count(m.get()))
        ++frames;
    // Seven cells in the first column and six in the second, whose last place belongs to the
    // continue button.
    EXPECT_EQ(frames, classes == 7 ? 0u : 13u);
    party = nullptr;
  }
}

TEST_F(State_PartyPanelTest, TheGridSplitsTheInsetIntoSevenRowsOfCells) {
  party = openParty();
  // Puts a region of known size in the place of the layout's own, so the expected positions can be
  // worked out by hand.
  auto region = [&](const std::string& id, double x, double y, double w, double h) {
    party->_ui->removeAsset(id, true);
    party->_ui->addAsset(make<kite::addons::ui::KtUIRegion>(x, y, w, h), id);
  };
  region("inset", 20, 30, 300, 700);
  region("panel_0", 25, 40, 140, 50);
  region("panel_3", 170, 40, 140, 50);
  auto go = make<KtUIButton>(0.0, 0.0, std::string("go"));
  go->resize(120, 30);
  party->_ui->removeAsset("continue", true);
  party->_ui->addAsset(go, "continue");
  party->setupEV(2, nullptr);
  // The frames are no named assets of the layout; in the order they were made, top to bottom.
  std::set<kite::KtSprite*> named;
  for (const auto& [id, w] : party->_ui->_asset_index) named.insert(w.get());
  std::vector<Ref<kite::addons::ui::KtUI9SliceSprite>> cells;
  for (const auto& m : *party->_ui->get_members())
    if (auto s = vellum::core::cast<kite::addons::ui::KtUI9SliceSprite>(m); s && !named.count(s.get()))
      cells.push_back(s);
  // Sorts by column first and then downwards, so indices 0 to 6 are the left column and 7 to 12
  // the right one, whatever order the frames were added in.
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return a->x != b->x ? (a->x < b->x) : (a->y < b->y);
  });
  ASSERT_EQ(cells.size(), 13u);
  // Seven cells and eight gaps of 10 fill the inset's height: 700 - 80 = 620, divided by 7.
  const double cell = (700.0 - 80) / 7;  // 88.57
  // Top of the last row: the inset's 30, the first gap of 10, then six times a cell with its gap,
  // about 631.43.
  const double bottom = 30 + 10 + 6 * (10 + cell);
  EXPECT_NEAR(cells[0]->y, 40, 1e-9);
  EXPECT_NEAR(cells[5]->y, 40 + 5 * (10 + cell), 1e-9);
  // The seventh cell of the first column at the bottom, beside the button.
  EXPECT_EQ(cells[6]->x, 25);
  EXPECT_NEAR(cells[6]->y, bottom, 1e-9);
  EXPECT_EQ(cells[7]->x, 170);
  EXPECT_NEAR(cells[7]->y, 40, 1e-9);
  EXPECT_NEAR(cells[12]->y, 40 + 5 * (10 + cell), 1e-9);
  // The frame's height may be rounded to whole pixels, hence the tolerance of 1, while the
  // positions are exact.
  EXPECT_NEAR(cells[0]->get_height(), std::round(cell), 1);
  EXPECT_EQ(go->x, 170);
  EXPECT_NEAR(go->y, bottom, 1e-9);
  // The button is stretched from its 30 to the height of a cell and keeps its width of 120.
  EXPECT_NEAR(go->get_height(), cell, 1);
  EXPECT_EQ(go->get_width(), 120);
  // The panel regions only give the columns their x and are removed once the grid stands.
  EXPECT_FALSE(asset("panel_0"));
}

// ---- experience

TEST_F(State_PartyPanelTest, SharedExperienceGivesLevelsPointsAndTheGemsCount) {
  // Requirements: level 6 takes 100, level 7 200, level 8 0 (the table's end).
  addText("assets/tables/exp.tsv",
          "level\texp_add\texp_total\n0\t0\t0\n1\t10\t10\n2\t20\t30\n3\t30\t60\n4\t40\t100\n"
          "5\t50\t150\n6\t100\t250\n7\t200\t450\n8\t0\t450");
  // Built after the table's text is in place, so the levels below are counted by these rows.
  hub->level_up_table = make<LevelUpTable>();
  struct Case {
    const char* name;
    int32_t level;
    double xp, share;
    bool absent, onField, cap;
    int32_t levels;
    double xpAfter;
    bool dark;
  };
  // Experience is what has been gathered since the last level. 80 + 50 = 130 pays the 100 for
  // level 6 and leaves 30; 300 pays 100 and then 200; from level 6, 900 pays 200 and the other 700
  // stay, because level 8 requires 0 and the climb ends there.
  for (const Case& c :
       {Case{"next 100, xp 80, gain 50: one level, 30 left", 5, 80, 50, false, true, false, 1, 30, false},
        Case{"reaching the requirement exactly is a level", 5, 50, 50, false, true, false, 1, 0, false},
        Case{"two levels", 5, 0, 300, false, true, false, 2, 0, false},
        Case{"past the table's end the rest stays", 6, 0, 900, false, true, false, 1, 700, false},
        Case{"capped hero who fought: lit, no gain", 60, 80, 50, false, true, true, 0, 80, false},
        Case{"absent: dark, no gain", 5, 80, 50, true, false, false, 0, 80, true}}) {
    SCOPED_TRACE(c.name);
    k->set_level(c.level);
    k->_xp = c.xp;
    // Starts at 1 and not at 0, so the check also shows that points are added to those already
    // there.
    k->skill_points = 1;
    k->set_absent(c.absent);
    k->set_onField(c.onField);
    party = openParty();
    // Had the fraction been shared too, the first case would end at 30.7.
    party->_share_exp = c.share + 0.7;  // the integer part is shared
    party->animateGems();
    EXPECT_EQ(k->get_level(), c.level + c.levels);
    EXPECT_EQ(k->skill_points, 1 + c.levels);
    EXPECT_DOUBLE_EQ(k->_xp, c.xpAfter);
    auto gem = gemOf(k);
    EXPECT_EQ(gem->dark, c.dark);
    if (!c.absent && !c.cap) {  // the capped hero's next level has no requirement
      EXPECT_TRUE(gem->_animate);
      // The gem is given the whole share to animate, not what is left after the levels.
      EXPECT_DOUBLE_EQ(gem->_addXP, c.share);
    }
    party = nullptr;
  }
}

TEST_F(State_PartyPanelTest, WithTheGridEveryHeroStillGetsTheSharedExperience) {
  addText("assets/tables/exp.tsv",
          "level\texp_add\texp_total\n0\t0\t0\n1\t10\t10\n2\t20\t30\n3\t30\t60\n4\t40\t100\n"
          "5\t50\t150\n6\t100\t250\n7\t200\t450");
  hub->level_up_table = make<LevelUpTable>();
  // Nine classes with one hidden make eight shown, which is enough for the grid.
  while (hub->list_classes->size() < 9)
    hub->list_classes->push_back(makeClass("extra" + std::to_string(hub->list_classes->size()),
                                           {}, nullptr));
  party = openParty();
  // Without gems the experience can't be handed out by walking the gem list, so this is the
  // condition the test depends on.
  ASSERT_TRUE(party->gems.empty());
  k->_xp = 80;
  party->_share_exp = 50;
  party->animateGems();
  // The same sum as with gems: 80 + 50 pays the 100 and leaves 30. The berserker started from 0,
  // so he keeps his 50 and stays at level 5.
  EXPECT_EQ(k->get_level(), 6);
  EXPECT_DOUBLE_EQ(k->_xp, 30);
  EXPECT_EQ(b->get_level(), 5);
  EXPECT_DOUBLE_EQ(b->_xp, 50);
}

// ---- by name and by mouse

TEST_F(State_PartyPanelTest, ThePanelMethodsAreReachableByName) {
  party = openParty();
  using vellum::core::Reflect;
  // Goes through the class's method table with boxed arguments, so it fails if selectGem isn't
  // registered or its arguments don't convert.
  Reflect::callMethod(*party, "selectGem", {Dynamic(gemOf(k)), Dynamic(k)});
  EXPECT_EQ(party->_selected_char, k);
  // setText takes the @ marks out of the text.
  Reflect::callMethod(*party, "setText",
                      {Dynamic(std::string("selected_character_name")), Dynamic(std::string("a@b@"))});
  EXPECT_EQ(text("selected_character_name"), "ab");
  // These are only looked up, not called.
  for (const char* name : {"showCharacter", "updateIcon", "buttonsOnTop", "setStatTexts",
                           "updateEquipIcons", "setIcon", "setStatText", "setupEV", "finishSetupEV",
                           "animateGems", "drawNextGemSet", "drawMcguffinGem", "getNextCharClass",
                           "drawNextClassGem", "drawLevelUpGemEV1", "addUIComponent"})
    EXPECT_TRUE(party->getClass().findMethod(name)) << name;
}

TEST_F(State_PartyPanelTest, AMouseClickOnAGemSelectsItsHero) {
  party = openParty();
  auto gem = gemOf(b);
  // Aims at the middle of the gem's button, so the whole way from the pointer to the selection is
  // run and not just selectGem().
  pointer.click(gem->x + gem->btn->get_width() / 2, gem->y + gem->btn->get_height() / 2);
  EXPECT_EQ(party->_selected_char, b);
  EXPECT_EQ(party->_selectedGem, gem);
  EXPECT_EQ(text("selected_character_name"), "Sir b");
}

}  // namespace
}  // namespace com::corvanta::vexil

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;

// The character panel only, as the game draws it: portrait, texts, slots and stat rows.
Ref<vellum::display::BitmapData> characterPanel(testing::KeyDriver& pointer) {
  // Hidden before the frames are drawn, otherwise the cursor could end up in the picture.
  kite::KtG::mouse->set_visible(false);
  pointer.step();
  pointer.step();
  // An opaque black ground, so no transparency gets into the comparison.
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*pointer.theGame());
  auto panel = make<vellum::display::BitmapData>(392, 214, false, 0xFF000000u);
  // Cuts out the panel alone; changes elsewhere on the screen don't touch the reference picture.
  panel->copyPixels(*shot, vellum::geom::Rectangle(400, 44, 392, 214), vellum::geom::Point(0, 0));
  return panel;
}

// ---- the sample's own texts

// The sample's stat table and English names in the real layout: a name too wide for its field
// breaks onto a second line, which reads as a row of its own ("Regeneration" over "%").
using State_PartySampleTextsTest = testing::KeeperKnightBerserkerFixture;

TEST_F(State_PartySampleTextsTest, EveryStatNameFitsItsRowOnOneLine) {
  // Has to come before the screen opens, since the rows are filled from the baked stats during
  // selection.
  make<DataLoader>(hub)->bakeStats();
  party = openParty();
  party->selectChar(k);
  // -1 for a missing field, which can pass neither as one line nor as a broken one.
  auto lines = [&](const std::string& id) {
    auto field = vellum::core::cast<KtUIText>(party->_ui->getAsset(id));
    return field ? field->textField->get_numLines() : -1;
  };
  std::set<std::string> names;
  for (const auto& [group, rows] : {std::pair{"stat_offense_", 3}, {"stat_defense_", 5}})
    for (int32_t i = 1; i <= rows; ++i) {
      const std::string id = group + std::to_string(i) + "_text";
      auto field = vellum::core::cast<KtUIText>(party->_ui->getAsset(id));
      ASSERT_TRUE(field) << id;
      EXPECT_FALSE(field->text.empty()) << id;
      EXPECT_NE(field->text.front(), '$') << id << " shows its key";
      // insert() reports false for a name seen before, so two rows with the same name are caught
      // across both groups.
      EXPECT_TRUE(names.insert(field->text).second) << id << " repeats \"" << field->text << "\"";
      EXPECT_EQ(lines(id), 1) << id << " \"" << field->text << "\"";
    }
  // The measure sees a break: the name the sample once had takes two lines in the same row.
  (*hub->LOCALE_DATA->indexData->at("ui"))["$MISC_REGEN_MULT"] = "Regeneration %";
  // Writes the names again for the hero already shown, which is enough to pick up the changed
  // text.
  party->setStatTexts(k);
  int32_t broken = 0;
  for (int32_t i = 1; i <= 5; ++i)
    if (lines("stat_defense_" + std::to_string(i) + "_text") > 1) ++broken;
  // Exactly one: the long name breaks, and the other four rows keep their single line.
  EXPECT_EQ(broken, 1);
}

// The panel as a player sees it with the sample's names: each stat once, on its own row.
TEST_F(State_PartySampleTextsTest, ThePanelWithTheSampleNamesMatchesItsPicture) {
  make<DataLoader>(hub)->bakeStats();
  // The fixture's class is not the sample's.
  (*hub->LOCALE_DATA->indexData->at("ui"))["$CLASS_KNIGHT"] = "Knight";
  // The sword brings the yellow share, the item icons and a filled slot into the picture.
  wear(k, ItemClass::Weapon, "sword", 2, 0);
  party = openParty();
  party->selectChar(k);
  EXPECT_TRUE(
      matchesGolden(*characterPanel(pointer), "tests/data/party_character_panel_sample.png"));
}

// ---- the panel's picture

TEST_F(State_PartyPanelTest, ThePanelOfAKnightWearingASwordMatchesItsPicture) {
  // The names below replace keys that would otherwise stand in the rows, so the picture shows
  // words of ordinary length.
  wear(k, ItemClass::Weapon, "sword", 2, 0);
  ui("$STAT_ATTACK", "attack");
  ui("$STAT_RANGE", "range");
  ui("$STAT_ATTACK_SPEED", "speed");
  ui("$STAT_DEFENSE_ABS", "armour");
  ui("$STAT_DEFENSE_MULT", "defence");
  ui("$STAT_REGEN_ABS", "regen");
  ui("$STAT_REGEN_MULT", "regen %");
  ui("$STAT_XP", "exp");
  party = openParty();
  party->selectChar(k);
  EXPECT_TRUE(matchesGolden(*characterPanel(pointer), "tests/data/party_character_panel.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
