/*
 * Drives the battlefield's selection calls and checks what each one changes: the stored enemy,
 * defender, hero or spell, the visible frame, ghost, grid and range shapes, and the events that
 * reach a recording screen. A selection clears its rivals before it takes effect, so the steps
 * within a test build on each other and the recorded events are emptied between them. Further
 * tests work out the size and place of the selection frame and of the range shapes in pixels. The
 * last one replaces creatures with recording ones to see which of them the debug operations reach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/addons/display/shapes/KtShapeDonut.h"
#include "kite/addons/display/shapes/KtShapeSquareDonut.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "vexil/BattleFieldInteractionFixture.h"
#include "vexil/effects/VEXILShapeBox.h"
#include "vexil/effects/VEXILShapeDonut.h"
#include "vexil/effects/VEXILShapeDoubleCircle.h"
#include "vexil/party/Character.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/spells/SpellIcon.h"

namespace com::corvanta::vexil {
namespace {

using kite::addons::display::shapes::KtShape;
using kite::addons::display::shapes::KtShapeDonut;
using kite::addons::display::shapes::KtShapeSquareDonut;
using vellum::core::make;
using vellum::core::Ref;
using Names = std::vector<std::string>;

// Only names the suite: the field f, the helpers that make creatures and the recording screen come
// from the fixture.
class SelectionTest : public test::FieldFixture {};

TEST_F(SelectionTest, EachSelectionClearsTheOthersAndTellsTheScreen) {
  auto d = defender(3, 4);
  auto e = enemy(6, 6);
  auto hero = knight("ada");
  auto spell = make<Spell>();
  spell->str_id = "zap";

  f->onSelectEnemy(e);
  EXPECT_EQ(f->_selectedEnemy, e);
  EXPECT_TRUE(f->_selectBox->visible);
  // The notice that no defender is selected goes out first, even though none was, so the last
  // event carries the new selection.
  EXPECT_EQ(events(), (Names{"select_defender", "select_enemy"}));
  EXPECT_EQ(last().data.asObject(), e);

  // A spell clears the enemy (telling the screen), then shows its cursor.
  pointer.screen->seen.clear();
  f->onSelectSpell(spell, 20);
  // Both events only report the clearing, so the last one carries null; the spell itself is not
  // announced.
  EXPECT_EQ(events(), (Names{"select_defender", "select_enemy"}));
  EXPECT_TRUE(last().data.isNull());
  EXPECT_FALSE(f->_selectedEnemy);
  EXPECT_EQ(f->_selectedSpell, spell);
  EXPECT_EQ(f->_ghostSpell->spell, "zap");
  EXPECT_TRUE(f->_ghostSpell->_shown);

  // A hero drops the spell and shows the grid, the additive ghost and its reach.
  f->onSelectCharacter(hero);
  EXPECT_FALSE(f->_selectedSpell);
  EXPECT_FALSE(f->_ghostSpell->_shown);
  EXPECT_EQ(f->_selectedChar, hero);
  EXPECT_TRUE(f->_grid->visible);
  EXPECT_EQ(f->_ghostToPlace->blend, vellum::display::BlendMode::Add);
  ASSERT_TRUE(f->_ghostZone);
  // The ghost's zone takes its radius from the hero's stats, so the reach shown before placing is
  // the one the stats give.
  EXPECT_EQ(f->_ghostZone->radius, hero->getStats(true, true, -1, true)->range);
  EXPECT_EQ(f->_ghostZone->shape, "circle");
  EXPECT_TRUE(dynamic_cast<VEXILShapeDonut*>(f->_rangePreview.get()));

  // A defender drops the hero: grid, ghost and text go.
  pointer.screen->seen.clear();
  f->onSelectDefender(d);
  // The order is the reverse of that for an enemy: the cleared kind is told first and the chosen
  // one last.
  EXPECT_EQ(events(), (Names{"select_enemy", "select_defender"}));
  EXPECT_EQ(last().data.asObject(), d);
  EXPECT_FALSE(f->_selectedChar);
  EXPECT_FALSE(f->_grid->visible);
  EXPECT_FALSE(f->_ghostToPlace->visible);
  EXPECT_FALSE(f->_needPSI->visible);
  EXPECT_EQ(f->_selectedDefender, d);
  // Its reach is shown centred on the selection frame.
  ASSERT_TRUE(f->_rangePreview);
  EXPECT_TRUE(f->_rangePreview->visible);
  // The width is a diameter: a reach of 2 squares on either side makes 4 squares.
  EXPECT_EQ(f->_rangePreview->width, 2 * 2 * SQUARE);
  // Half the difference in width centres the two. With a frame one square wide, the preview begins
  // 1.5 squares to the left of it.
  EXPECT_EQ(f->_rangePreview->x, f->_selectBox->x + (f->_selectBox->width - f->_rangePreview->width) * 0.5);

  // Clicking it again deselects it.
  pointer.screen->seen.clear();
  f->onSelectDefender(d);
  EXPECT_FALSE(f->_selectedDefender);
  EXPECT_FALSE(f->_rangePreview->visible);
  EXPECT_FALSE(f->_selectBox->visible);
  // Deselecting tells the screen about the defender alone, with null as its data.
  EXPECT_EQ(events(), (Names{"select_defender"}));
  EXPECT_TRUE(last().data.isNull());

  // The enemy selected twice stays selected; without notice no event.
  f->onSelectEnemy(e);
  f->onSelectEnemy(e);
  EXPECT_EQ(f->_selectedEnemy, e);
  pointer.screen->seen.clear();
  // The second argument switches the notice off; the selection is still cleared.
  f->onSelectEnemy(nullptr, false);
  EXPECT_FALSE(f->_selectedEnemy);
  EXPECT_TRUE(events().empty());
}

TEST_F(SelectionTest, UnselectableCreaturesAndHeroes) {
  auto d = defender(3, 4);
  d->dying = true;
  // A dying defender is treated as no defender at all, so the screen still gets its event, with
  // null.
  f->onSelectDefender(d);
  EXPECT_FALSE(f->_selectedDefender);
  EXPECT_EQ(events(), (Names{"select_defender"}));
  EXPECT_TRUE(last().data.isNull());
  // The first flag is taken back so that the second refusal rests on alive alone.
  d->dying = false;
  d->alive = false;
  f->onSelectDefender(d);
  EXPECT_FALSE(f->_selectedDefender);

  // A defender without reach gets the frame but no preview.
  auto still = defender(5, 5, 0);
  f->onSelectDefender(still);
  EXPECT_EQ(f->_selectedDefender, still);
  EXPECT_TRUE(f->_selectBox->visible);
  // The preview is made on demand, so without a reach it may be missing or merely hidden.
  EXPECT_TRUE(!f->_rangePreview || !f->_rangePreview->visible);

  // A hero cooling down counts as none: the defender stays, ghost and grid stay hidden.
  auto tired = knight("bea");
  tired->cooling_down = true;
  f->onSelectCharacter(tired);
  EXPECT_FALSE(f->_selectedChar);
  EXPECT_EQ(f->_selectedDefender, still);
  EXPECT_FALSE(f->_grid->visible);
  EXPECT_FALSE(f->_ghostToPlace->visible);

  // Killing an enemy that is not selected changes nothing; the selected one is dropped.
  auto e = enemy(1, 1), other = enemy(2, 2);
  f->onSelectEnemy(e);
  f->onKillEnemy(other);
  EXPECT_EQ(f->_selectedEnemy, e);
  pointer.screen->seen.clear();
  f->onKillEnemy(e);
  EXPECT_FALSE(f->_selectedEnemy);
  // Dropping a killed enemy tells the screen about the enemy only, not about defenders.
  EXPECT_EQ(events(), (Names{"select_enemy"}));
}

TEST_F(SelectionTest, SpellCostAgainstPsi) {
  auto spell = make<Spell>();
  spell->cost = 12;
  // The second argument is the PSI at hand: 11 is short of the cost of 12.
  f->onSelectSpell(spell, 11);
  EXPECT_TRUE(f->_ghostSpell->needPSI);
  // Having exactly the cost is enough. Both refresh calls compare the new amount with the selected
  // spell's cost.
  f->refreshPSI(12);
  EXPECT_FALSE(f->_ghostSpell->needPSI);
  f->refreshCursor(5);
  EXPECT_TRUE(f->_ghostSpell->needPSI);
  // "spell_ready" for another spell leaves the wait state.
  spell->str_id = "zap";
  f->updateSpellReady("ward", false);
  EXPECT_FALSE(f->_ghostSpell->wait);
  // The id was given to the spell after it was selected, so the match is made against the id it
  // has now. The wait state is the opposite of the ready flag.
  f->updateSpellReady("zap", false);
  EXPECT_TRUE(f->_ghostSpell->wait);
  f->updateSpellReady("zap", true);
  EXPECT_FALSE(f->_ghostSpell->wait);
}

TEST_F(SelectionTest, SelectionFrameSizeAndPlace) {
  // A box size of 0 stands for one whole square. The box offsets are in pixels and the walk
  // offsets in squares; x, y, w and h are the frame expected.
  struct Case {
    bool isEnemy;
    double boxW, boxH, offX, offY, walkX, walkY;
    double x, y, w, h;
  };
  // Creature on square (2, 3); 40 art units are a square of 32 pixels.
  for (auto c : {Case{false, 0, 0, 0, 0, 0, 0, 64, 96, 32, 32},
                 Case{false, 80, 60, 0, 0, 0, 0, 48, 88, 64, 48},
                 Case{false, 80, 60, 3, -2, 0, 0, 51, 86, 64, 48},
                 Case{true, 0, 0, 0, 0, 0.5, -0.25, 80, 88, 32, 32}}) {
    SCOPED_TRACE(c.x);
    Ref<CreatureSprite> creature;
    // Only the enemy case sets walk offsets.
    if (c.isEnemy) {
      auto e = make<EnemySprite>();
      e->walkOffsetX = c.walkX;
      e->walkOffsetY = c.walkY;
      creature = e;
    } else {
      creature = make<DefenderSprite>();
    }
    creature->currLoc->set(2, 3);
    creature->selectBoxWidth = c.boxW;
    creature->selectBoxHeight = c.boxH;
    creature->selectBoxOffX = c.offX;
    creature->selectBoxOffY = c.offY;
    f->selectCreature(creature);
    EXPECT_TRUE(f->_selectBox->visible);
    // An 80 x 60 box becomes 64 x 48 at 32/40. Centred on the square at (64, 96) it starts at 64 -
    // 16 = 48 and 96 - 8 = 88. An offset of (3, -2) is added unscaled, giving (51, 86). For the
    // enemy, half a square right and a quarter up give 64 + 16 = 80 and 96 - 8 = 88.
    EXPECT_EQ(f->_selectBox->width, c.w);
    EXPECT_EQ(f->_selectBox->height, c.h);
    EXPECT_EQ(f->_selectBox->x, c.x);
    EXPECT_EQ(f->_selectBox->y, c.y);
  }
  f->selectCreature(nullptr);
  EXPECT_FALSE(f->_selectBox->visible);
  // A selected enemy's frame follows it every frame.
  auto e = enemy(4, 4);
  f->onSelectEnemy(e);
  // The square is changed behind the field's back; the next frame must pick it up without a new
  // selection.
  e->currLoc->set(5, 4);
  pointer.step();
  EXPECT_EQ(f->_selectBox->x, 5 * SQUARE);
}

TEST_F(SelectionTest, RangePreviewsByShape) {
  // Square height 40: a reach of 3 squares is 120 pixels.
  f->squareHeight = 40;
  // The boost is the radius of a second, larger ring and may be absent.
  struct Case {
    std::string shape;
    std::optional<double> boost;
    std::string preview, ring;  // kinds: "donut", "box", "double", "none"; ring also "square_ring", "plain_donut"
  };
  // A boost of 3 equals the zone's own reach and adds no ring, while 3.5 does. "Box" shows that
  // case does not matter in a shape's name. A shape without a preview gets no ring either,
  // whatever the boost.
  const std::vector<Case> cases = {
      {"circle", std::nullopt, "donut", "none"},
      {"circle", 3, "donut", "none"},
      {"circle", 3.5, "donut", "donut"},
      {"donut", 3.5, "donut", "donut"},
      {"Box", std::nullopt, "box", "none"},
      {"square", 3.5, "box", "square_ring"},
      {"double_circle", std::nullopt, "double", "none"},
      {"double_circle", 3.5, "double", "plain_donut"},
      {"cross", 3.5, "none", "none"},
      {"square_donut", std::nullopt, "none", "none"},
  };
  // The game's own shapes are asked for before the library's, because a dynamic_cast to a base
  // class also succeeds for a derived shape.
  auto kindOf = [](const BattleField::Shape& s) -> std::string {
    if (!s) return "none";
    if (dynamic_cast<VEXILShapeDoubleCircle*>(s.get())) return "double";
    if (dynamic_cast<VEXILShapeDonut*>(s.get())) return "donut";
    if (dynamic_cast<VEXILShapeBox*>(s.get())) return "box";
    if (dynamic_cast<KtShapeSquareDonut*>(s.get())) return "square_ring";
    if (dynamic_cast<KtShapeDonut*>(s.get())) return "plain_donut";
    return "other";
  };
  // The index serves two checks: -1 means the shape is not in the overlay, and a lower index is
  // drawn earlier. An empty slot equals a null shape, so the answer has a meaning for existing
  // shapes only.
  auto overlayIndex = [&](const BattleField::Shape& s) {
    for (int32_t i = 0; i < f->_overlay->length; ++i)
      if (f->_overlay->basicMemberAt(i) == s) return i;
    return -1;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape + " boost " + std::to_string(c.boost.value_or(-1)));
    // Holding the old preview keeps it alive, so its address cannot be reused by the new one and
    // the check for its removal stays meaningful.
    auto before = f->_rangePreview;
    auto zone = Zone::make(c.shape, 0, 0, 3);
    zone->set_min_radius(0.5);
    f->showRangePreview(zone, c.boost);
    EXPECT_EQ(kindOf(f->_rangePreview), c.preview);
    EXPECT_EQ(kindOf(f->_rangePreviewBoost), c.ring);
    // The old preview is gone from the overlay.
    if (before) { EXPECT_EQ(overlayIndex(before), -1); }
    if (f->_rangePreview) {
      EXPECT_TRUE(f->_rangePreview->visible);
      EXPECT_EQ(f->_rangePreview->x, 0);
      EXPECT_EQ(f->_rangePreview->width, 240);
      EXPECT_EQ(f->_rangePreview->height, 240);
      EXPECT_EQ(f->_rangePreview->lineThickness(), f->scalei(2));
      EXPECT_GE(overlayIndex(f->_rangePreview), 0);
    }
    if (auto* ring = dynamic_cast<KtShapeDonut*>(f->_rangePreview.get())) {
      // In pixels the reach is 3 * 40 = 120 and the inner radius 0.5 * 40 = 20.
      EXPECT_EQ(ring->radius_out, 120);
      EXPECT_EQ(ring->radius_in, 20);
      // The double circle also reaches this point but takes its colours from the screen's
      // definitions.
      if (c.preview == "donut") {
        EXPECT_EQ(ring->lineColor(), BattleField::RANGE_LINE_COLOR);
        EXPECT_EQ(ring->fillColor, BattleField::RANGE_FILL_COLOR);
      }
    }
    if (f->_rangePreviewBoost) {
      EXPECT_TRUE(f->_rangePreviewBoost->visible);
      // Twice the boosted radius: 2 * 3.5 * 40 = 280.
      EXPECT_EQ(f->_rangePreviewBoost->width, 280);
      EXPECT_EQ(f->_rangePreviewBoost->lineColor(), BattleField::RANGE_LINE_COLOR_BOOST);
      EXPECT_EQ(f->_rangePreviewBoost->fillColor, BattleField::RANGE_FILL_COLOR_BOOST);
      // Drawn under the preview.
      EXPECT_LT(overlayIndex(f->_rangePreviewBoost), overlayIndex(f->_rangePreview));
    }
  }
}

TEST_F(SelectionTest, DoubleCirclePreviewTakesTheScreensDefinitionsOrDefaults) {
  auto zone = Zone::make("double_circle", 0, 0, 2);
  zone->set_min_radius(1);
  // The screen does not answer: white default fonts, not a failure.
  f->showRangePreview(zone);
  auto* plain = dynamic_cast<VEXILShapeDoubleCircle*>(f->_rangePreview.get());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->lineColor(), 0xFFFFFFFFu);
  EXPECT_EQ(plain->fillColor, 0x26FFFFFFu);
  ASSERT_TRUE(plain->fontStyleOuter);

  // The ranged definition styles the outer circle, the melee one the inner.
  pointer.screen->definitions["range_preview_text_ranged"] = "<def color=\"0x80FF0000\" size=\"10\"/>";
  pointer.screen->definitions["range_preview_text_melee"] = "<def color=\"0x0000FF\" size=\"6\"/>";
  // The scale doubles line and font sizes: thickness 2 becomes 4, and sizes 10 and 6 become 20 and
  // 12. The radii follow the square size and stay as they were.
  f->squareScale = 2;
  f->showRangePreview(zone);
  auto* dc = dynamic_cast<VEXILShapeDoubleCircle*>(f->_rangePreview.get());
  ASSERT_TRUE(dc);
  EXPECT_EQ(dc->radius_out, 2 * SQUARE);
  EXPECT_EQ(dc->radius_in, SQUARE);
  EXPECT_EQ(dc->lineColor(), 0x80FF0000u);
  EXPECT_EQ(dc->lineThickness(), 4);
  // This definition gives no alpha, so only the colour part is compared.
  EXPECT_EQ(KtShape::colorOf(dc->lineStyleInner) & 0xFFFFFFu, 0x0000FFu);
  // A fill takes the colour of its line but always an alpha of 0x26, even where the definition
  // says 0x80.
  EXPECT_EQ(dc->fillColor, 0x26FF0000u);
  EXPECT_EQ(dc->fillColor2, 0x260000FFu);
  EXPECT_EQ(dc->fontStyleOuter->get_size(), 20);
  EXPECT_EQ(dc->fontStyleInner->get_size(), 12);
}

TEST_F(SelectionTest, BoostPreviewShowsTheNextLevelsRingOnlyWhenAsked) {
  auto hero = knight("ada");
  auto d = defender(4, 4, 1);
  d->character = hero;
  const double next = hero->getStats(true, true, d->boost + 1, true)->range;
  // A ring appears only for a reach larger than the present one, which is 1 here; this guards the
  // checks below against unsuitable hero stats.
  ASSERT_GT(next, 1);
  f->onSelectDefender(d);
  f->showRangePreviewBoost(d, -1);
  EXPECT_FALSE(f->_rangePreviewBoost);
  f->showRangePreviewBoost(d, std::nullopt);
  EXPECT_FALSE(f->_rangePreviewBoost);
  // Zero asks for the ring; only -1 and an absent value decline it.
  f->showRangePreviewBoost(d, 0);
  ASSERT_TRUE(f->_rangePreviewBoost);
  EXPECT_TRUE(f->_rangePreviewBoost->visible);
  EXPECT_EQ(f->_rangePreviewBoost->width, 2 * next * SQUARE);
  // Both centred on the frame.
  for (auto& s : {f->_rangePreview, f->_rangePreviewBoost})
    EXPECT_EQ(s->x + s->width / 2, f->_selectBox->x + f->_selectBox->width / 2);
}


// Creatures that record what the debug operations ask of them.
template <class Base>
class Recording : public Base {
 public:
  std::vector<std::string> calls;
  // Does not call the base, so the creature survives and can be asked again. Of the four flags
  // only keepSpawns is recorded.
  void instaKill(bool, bool, bool, bool keepSpawns) override {
    calls.push_back(std::string("kill ") + (keepSpawns ? "keep" : "drop"));
  }
  // Leaves health untouched, so later amounts are still worked out from the health the test set.
  bool takeDamage(double damage, const std::shared_ptr<CreatureSprite::Flavors>&, bool, bool,
                  bool, bool, int32_t, bool, bool, bool, const Ref<CreatureSprite>&) override {
    calls.push_back("damage " + std::to_string(static_cast<int>(damage)));
    return true;
  }
};

TEST_F(SelectionTest, DebugKillsAndDamagesTheSelectedCreatures) {
  auto d = make<Recording<DefenderSprite>>();
  auto e = make<Recording<EnemySprite>>();
  d->health = 100;
  e->health = 40;
  // The fields are set directly because the select calls would clear one another, and both
  // creatures must be selected at once.
  f->_selectedDefender = d;
  f->_selectedEnemy = e;
  f->cheatDamageSelected();
  // A quarter of the health: 25 of 100 here, and 10 of 40 for the enemy further down.
  EXPECT_EQ(d->calls, (Names{"damage 25"}));
  EXPECT_TRUE(e->calls.empty()) << "the defender goes first";
  // Unlike damage, the kill reaches both selected creatures.
  f->cheatInstaKillSelected(true);
  EXPECT_EQ(d->calls.back(), "kill keep");
  EXPECT_EQ(e->calls, (Names{"kill keep"}));

  f->_selectedDefender = nullptr;
  f->cheatDamageSelected();
  EXPECT_EQ(e->calls.back(), "damage 10");
  f->_selectedEnemy = nullptr;
  f->cheatDamageSelected();
  f->cheatInstaKillSelected(false);
  EXPECT_EQ(e->calls.size(), 2u) << "nothing selected, nothing done";
}

}  // namespace
}  // namespace com::corvanta::vexil
