/*
 * Runs stat rows, skill lines and hero button faces inside a live game and checks their text,
 * layout, colours, tooltips and drawn look. The fixture swaps the global OmniData hub for a small
 * one of its own, starts the game and switches to a recording UI state; row() and line() then
 * build a widget and add it to that state. The tests read the widgets' fields directly. Some work
 * is put off to a later step, such as the alignment of a skill line or a row's second sizing of
 * its tooltip button, so those tests run frames before they look.
 */
#include "vexil/ui/UI_StatTextIcon.h"

#include "vellum/core/Num.h"

#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/addons/ui/ButtonTestUtil.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "kite/util/KtTimer.h"
#include "GoldenImage.h"
#include "kite/math/KtRect.h"
#include "loom/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/display/BitmapData.h"
#include "vexil/hud/UI_BattleCharacterButtonGroup.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Skill.h"
#include "vexil/data/StatBucket.h"
#include "vexil/ui/UI_SkillText.h"

using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::StatBucket;
using com::corvanta::vexil::UI_StatTextIcon;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// A running game whose state is a UI state, over a hub with the English locale and one stat.
class StatRowTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    loom::Assets::initialize();
    // The hub is a global shared with other tests in the same process, so the old one is kept here
    // and put back in TearDown.
    saved = OmniData::OMNI;
    OmniData::OMNI = make<OmniData>();
    OmniData::OMNI->LOCALE_DATA = make<com::corvanta::vexil::LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
    OmniData::OMNI->list_stats = std::make_shared<std::vector<Ref<StatBucket>>>();
    // "attack" is the one stat the hub knows. A row made for another name, such as "spell",
    // therefore finds no description for its tooltip.
    OmniData::OMNI->list_stats->push_back(make<StatBucket>("attack", true, "$MISC_ATTACK"));
    start();
    frame(0);
    screen = make<kite::addons::ui::testing::RecordingUIState>();
    kite::KtG::switchState(screen);
    // One step runs after the switch, so the tests add their widgets to a state that has already
    // been through a frame.
    frame(17);
  }
  void TearDown() override {
    screen = nullptr;
    OmniData::OMNI = saved;
    GameFixture::TearDown();
  }

  // Builds a row on an empty text field 80 wide and adds it to the screen, whose tooltip list
  // entryOf() searches. The defaults give an "attack" row with an icon height of 16 and no tooltip
  // text of its own.
  Ref<UI_StatTextIcon> row(double height = 16, const std::string& stat = "attack",
                           const std::string& tooltip = std::string()) {
    auto text = make<KtUIText>(0, 0, 80, std::string(), 12);
    auto r = make<UI_StatTextIcon>(4, 6, height, text, stat, 0, tooltip);
    screen->add(r);
    return r;
  }
  void useItems() {
    // The graphics table is replaced as a whole, so heights set on it earlier are lost. Tests call
    // this before they hand a real item to setBonusItem.
    OmniData::OMNI->GRAPHICS = make<com::corvanta::vexil::GraphicStyleData>();
    for (auto [id, h] : {std::pair{"item", 24}, {"item_hd", 64}, {"item_big", 48},
                         {"item_big_hd", 128}})
      OmniData::OMNI->GRAPHICS->addHeight(id, h);
    OmniData::OMNI->itemIndex = make<com::corvanta::vexil::ItemIndex>();
  }
  // A skill line whose name field is `width` wide, in a font of `size`.
  Ref<com::corvanta::vexil::UI_SkillText> line(const Ref<com::corvanta::vexil::Skill>& skill,
                                               int32_t level = 0, int32_t size = 12,
                                               double width = 120) {
    auto name = make<KtUIText>(0, 0, width, std::string(), size);
    name->set_wordWrap(false);  // one line, cut to its field
    auto number = make<KtUIText>(0, 0, 10, std::string(), 9);
    // With automatic sizing off the number keeps a box of set size, which the line can square and
    // align to the orb's right edge.
    number->set_autoSize(false);
    auto l = make<com::corvanta::vexil::UI_SkillText>(0, 0, name, number, skill, nullptr, level);
    screen->add(l);
    return l;
  }
  static Ref<com::corvanta::vexil::Skill> skill(const char* skillClass, const char* posture,
                                                const char* flag = "$SKILL_BERSERKER_A_CLEAVE") {
    auto k = make<com::corvanta::vexil::Skill>();
    k->skillClass = skillClass;
    k->posture = posture;
    k->locFlag = flag;
    return k;
  }
  // Finds the tooltip entry registered for the row's button by comparing the button itself, and
  // gives null if there is none. The result points into the manager's own list, so use it before
  // more rows are added, as the tooltip test does.
  const kite::addons::ui::KtUITooltipEntry* entryOf(const Ref<UI_StatTextIcon>& r) {
    for (const auto& e : screen->tooltips->list)
      if (e.btn.lock() == r->_ttBtn) return &e;
    return nullptr;
  }

  Ref<OmniData> saved;
  Ref<kite::addons::ui::testing::RecordingUIState> screen;
};

}  // namespace

// row() passes a 0 after the stat name, yet the field stays blank until set_amount is called.
TEST_F(StatRowTest, AFreshRowIsEmptyUntilAnAmountIsSet) {
  auto r = row();
  EXPECT_EQ(r->get_text(), "");
  r->set_amount(12);
  EXPECT_EQ(r->get_text(), "12");
}

TEST_F(StatRowTest, IconHeightIsEven) {
  EXPECT_EQ(row(17)->_height, 16);
  EXPECT_EQ(row(16)->_height, 16);
  EXPECT_EQ(row(9.9)->_height, 8);
}

TEST_F(StatRowTest, TextStartsAtTheIconsRightEdgeAndRoundingTruncates) {
  auto r = row();
  // The icon is centred in a slot at least 16 wide. An icon wider than that fills its slot, so its
  // offset is 0.
  const double slot = std::max(16.0, r->_icon->width);
  r->set_x(10.7);
  r->set_y(-3.5);
  r->round();
  EXPECT_EQ(r->x, 10);
  // Rounding cuts towards zero: -3.5 becomes -3, where a floor would give -4.
  EXPECT_EQ(r->y, -3);
  EXPECT_EQ(r->_icon->x, std::trunc(10 + (slot - r->_icon->width) * 0.5));
  EXPECT_EQ(r->_text->x, r->_icon->x + r->_icon->width);
  EXPECT_EQ(r->_text->y, -3);
}

// A positive bonus is joined with a plus sign, a negative one brings its own minus, and 0 removes
// the part again. The colour is read with a fallback of 0, so a format without a colour fails the
// comparison instead of throwing.
TEST_F(StatRowTest, BonusAndPenaltyAreColouredOnlyInTheirPart) {
  auto r = row();
  r->set_amount(10);
  EXPECT_EQ(r->_bonusFormat, nullptr);
  r->set_bonus(2);
  EXPECT_EQ(r->get_text(), "10+2");
  ASSERT_NE(r->_bonusFormat, nullptr);
  EXPECT_EQ(r->_bonusFormat->format->format->color.value_or(0), 0xFF00FF00u);
  r->set_bonus(-3);
  EXPECT_EQ(r->get_text(), "10-3");
  ASSERT_NE(r->_penaltyFormat, nullptr);
  EXPECT_EQ(r->_penaltyFormat->format->format->color.value_or(0), 0xFFFF0000u);
  r->set_bonus(0);
  EXPECT_EQ(r->get_text(), "10");
}

TEST_F(StatRowTest, TooltipOfAStatWithoutDescriptionSplitsTheGivenText) {
  // "spell" is not in the hub's stat list, so the title has to come from the given text: what
  // stands before the line break becomes the title and the rest the body.
  auto r = row(16, "spell", "Title line\nBody line");
  ASSERT_NE(r->_ttBtn, nullptr);
  auto e = entryOf(r);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->data->title.value_or(""), "Title line");
  EXPECT_EQ(e->data->body.value_or(""), "Body line");
  EXPECT_EQ(r->_ttBtn->height, r->_icon->height);
  // A stat with a description takes its first line as title; a given text replaces the body.
  auto a = row(16, "attack", "Plain body");
  auto ea = entryOf(a);
  ASSERT_NE(ea, nullptr);
  EXPECT_EQ(ea->data->body.value_or(""), "Plain body");
  EXPECT_FALSE(ea->data->title.value_or("").empty());
}

// The refresh a step after a row is made sizes its tooltip button over the icon and the value
// again, and paints it again only when that span changed meanwhile.
TEST_F(StatRowTest, TheRefreshAStepLaterPaintsTheTooltipButtonOnlyForANewSize) {
  auto same = row();
  auto wider = row();
  ASSERT_TRUE(same->_ttBtn && wider->_ttBtn);
  // The graphic is compared by identity. Painting the button again would be expected to leave
  // another graphic behind, so the same one after the refresh shows that the paint was skipped.
  const auto painted = same->_ttBtn->get_graphic();
  const double width = same->_ttBtn->get_width();
  // The text is widened before the delayed refresh has run, so the refresh meets a span 40 wider.
  // The row "same" is left alone as the control.
  wider->_text->resize(wider->_text->width + 40, wider->_text->height);
  frame(17);
  frame(17);
  EXPECT_EQ(wider->_ttBtn->get_width(), width + 40) << "the refresh has run";
  EXPECT_EQ(same->_ttBtn->get_width(), width);
  EXPECT_EQ(same->_ttBtn->get_graphic(), painted) << "the same size is not painted again";
  for (const auto& r : {same, wider}) {
    EXPECT_EQ(r->_ttBtn->get_height(), r->_icon->height);
    EXPECT_TRUE(entryOf(r)) << "the tooltip stays registered";
  }
}

TEST_F(StatRowTest, ARowGoneBeforeItsDelayedRefreshIsSkipped) {
  // Without a timer manager no delayed refresh could fire, and the test would pass without proving
  // anything.
  ASSERT_NE(kite::util::KtTimer::manager, nullptr);
  auto r = row();
  screen->remove(r);
  r->destroy();
  // The test's own reference goes too, so nothing here keeps the row alive when its refresh comes
  // due. Getting through the two steps is the whole check.
  r = nullptr;
  frame(17);
  frame(17);
  SUCCEED();
}

TEST_F(StatRowTest, RowsAndFacesLookAsTheyShould) {
  stage->setStageSize(800, 600);
  auto plain = row();
  plain->set_amount(12);
  auto up = row();
  up->set_amount(10);
  up->set_bonus(4);
  auto down = row();
  down->set_amount(9);
  down->set_bonus(-2);

  double y = 10;
  for (const auto& r : {plain, up, down}) {
    r->set_x(10);
    r->set_y(y);
    r->round();
    y += 20;
  }
  // The item icon is placed when set, after the row stands where it shows.
  useItems();
  down->setBonusItem(make<com::corvanta::vexil::Item>(
      "Ring", "", com::corvanta::vexil::enums::ItemClass::Accessory, "ring", 1, 1, 1));
  double fx = 120;
  // One level has a single digit and the other two, so both label widths show in the picture. The
  // faces stand at x 120 and 192.
  for (int level : {3, 12}) {
    auto icon = make<kite::KtSprite>();
    icon->makeGraphic(40, 40, level == 3 ? 0xFF3366CCu : 0xFFCC6633u);
    auto lv = make<KtUIText>(0, 0, 64, std::string(), 10);
    auto hk = make<KtUIText>(0, 0, 64, std::string(), 10);
    hk->set_color(0xFFFF00);
    auto face = make<com::corvanta::vexil::UI_BattleCharacterButtonGroup>(
        icon, lv, hk, make<kite::math::KtRect>(0, 0, 64, 80));
    face->setLevel(level);
    face->setHotKey(level == 3 ? "Q" : "W");
    face->set_x(fx);
    face->set_y(10);
    screen->add(face);
    fx += 72;
  }
  // Four skill lines: one of each kind, the last one not learned yet.
  struct Line {
    const char* skillClass;
    const char* posture;
    const char* flag;
    int32_t level;
  };
  const Line lines[] = {{"attack", "offense", "$SKILL_BERSERKER_A_CLEAVE", 3},
                        {"attack", "defense", "$SKILL_MCGUFFIN_A_ZAP", 1},
                        {"passive", "offense", "$SKILL_MCGUFFIN_P_CALM", 12},
                        {"passive", "defense", "$SKILL_BERSERKER_P_THICK_SKIN", -1}};
  double ly = 110;
  for (const Line& l : lines) {
    // The line that is not learned is built at level 0 and then taken to -1 through set_level, so
    // the picture also covers the change of frame after construction.
    auto s = line(skill(l.skillClass, l.posture, l.flag), l.level >= 0 ? l.level : 0);
    if (l.level < 0) s->set_level(l.level);
    s->set_x(10);
    s->set_y(ly);
    ly += 22;
  }
  // Skill lines align in a later step and rows size their tooltip buttons again after they are
  // made, so a few steps run before the picture is taken.
  for (int i = 0; i < 3; ++i) frame(17);
  auto shot = make<vellum::display::BitmapData>(280, 200, false, 0xFF202020u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/stat-rows.png", 2));
}

TEST_F(StatRowTest, TheMouseRestingOnARowOpensItsTooltip) {
  auto r = row();
  r->set_amount(12);
  r->set_x(100);
  r->set_y(100);
  r->round();
  // The row has moved since it was built, so its tooltip button is brought along before the
  // pointer is placed over the icon.
  r->updateTooltip();
  // The pointer first rests away from the row, which shows that the tooltip is not open from the
  // start.
  stage->setPointerPosition(300, 300);
  frame(17);
  EXPECT_FALSE(screen->tooltips->isVisible());
  stage->setPointerPosition(r->_icon->x + 4, r->_icon->y + 4);
  // Twenty steps of 17 give the resting pointer time to open the tooltip.
  for (int i = 0; i < 20; ++i) frame(17);
  EXPECT_TRUE(screen->tooltips->isVisible());
  // The index is checked before it is used on the list, since a negative one would read outside
  // it.
  ASSERT_GE(screen->tooltips->current, 0);
  EXPECT_EQ(screen->tooltips->list[screen->tooltips->current].btn.lock(), r->_ttBtn);
}

TEST_F(StatRowTest, TheBonusItemFollowsTheTextCentredOnTheIcon) {
  useItems();
  auto r = row();
  r->set_amount(10);
  r->set_bonus(2);
  // Clearing an item that was never set makes no sprite. Clearing one that was set, at the end of
  // this test, keeps the sprite and hides it.
  r->setBonusItem(nullptr);
  EXPECT_EQ(r->_itemIcon, nullptr);
  r->setBonusItem(make<com::corvanta::vexil::Item>(
      "Ring", "", com::corvanta::vexil::enums::ItemClass::Accessory, "ring", 1, 1, 1));
  ASSERT_NE(r->_itemIcon, nullptr);
  EXPECT_TRUE(r->_itemIcon->visible);
  EXPECT_GT(r->_itemIcon->x, r->_text->x);
  EXPECT_EQ(r->_itemIcon->y,
            std::floor(r->_icon->y + (r->_icon->height - r->_itemIcon->height) * 0.5));
  r->setBonusItem(nullptr);
  EXPECT_FALSE(r->_itemIcon->visible);
}

TEST_F(StatRowTest, TheSkillLinesOrbIsSizedByTheNameFontAndFramedByTheSkillsKind) {
  struct Size {
    int32_t font, orb;
  };
  // The expected heights fit the font size plus 4, taken up to an even number: 12 gives 16, and 13
  // gives 17 and then 18.
  for (const Size& c : {Size{20, 24}, Size{12, 16}, Size{13, 18}}) {
    auto l = line(nullptr, 0, c.font);
    ASSERT_NE(l->_icon, nullptr) << "the sample orb sheet";
    EXPECT_EQ(l->_icon->get_height(), c.orb) << c.font;
    EXPECT_EQ(l->frameShown(), 0) << "no skill: frame 0";
    EXPECT_EQ(l->_numText->text, "0");
  }
  struct Kind {
    const char* skillClass;
    const char* posture;
    int32_t frame;
  };
  // Each kind has a pair of frames, the odd one for a learned skill and the one below it for a
  // negative level. Passive defense is thus 7 when learned and 6 when not. Level 0 counts as
  // learned, and an empty posture is framed like offense.
  const Kind kinds[] = {{"attack", "offense", 1},
                        {"attack", "defense", 3},
                        {"passive", "offense", 5},
                        {"passive", "defense", 7},
                        {"passive", "", 5}};
  for (const Kind& k : kinds) {
    auto l = line(skill(k.skillClass, k.posture), 2);
    EXPECT_EQ(l->frameShown(), k.frame) << k.skillClass << " " << k.posture;
    EXPECT_EQ(l->_numText->text, "2");
    l->set_level(-1);
    EXPECT_EQ(l->frameShown(), k.frame - 1);
    EXPECT_EQ(l->_numText->text, "-1");
    l->set_level(0);
    EXPECT_EQ(l->frameShown(), k.frame);
  }
}

TEST_F(StatRowTest, ALongSkillNameIsCutWithDotsToItsField) {
  auto whole = line(skill("attack", "offense"), 1, 12, 200);
  EXPECT_EQ(whole->_text->text, "Cleave");
  auto cut = line(skill("passive", "defense", "$SKILL_BERSERKER_P_THICK_SKIN"), 1, 12, 36);
  // A copy is taken because the field's text is overwritten further down, while the length of the
  // cut name is still needed.
  const std::string shown = cut->_text->text;
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // A search backwards from position 0 can match at the start alone, so a result of 0 means the
  // letters before the dots begin the full name.
  EXPECT_EQ(std::string("Thick Skin").rfind(shown.substr(0, shown.size() - 3), 0), 0u);
  EXPECT_LE(cut->_text->textField->get_textWidth(), cut->_text->get_width());
  // One character more would not fit.
  const std::string longer = std::string("Thick Skin").substr(0, shown.size() - 2) + "...";
  // The longer text holds one more letter than the cut one. Had the field shown "Thi...", six
  // characters, this would try "Thic...". It must overflow, which proves that the cut is not
  // shorter than needed.
  cut->_text->set_text(longer);
  EXPECT_GT(cut->_text->textField->get_textWidth(), cut->_text->get_width());
  auto none = line(skill("attack", "offense"), 1, 12, 4);
  EXPECT_EQ(none->_text->text, "...") << "not even one letter fits";
}

TEST_F(StatRowTest, TheSkillLineAlignsOnceAfterAChangeAndMovesAsOne) {
  auto l = line(skill("attack", "defense"), 7);
  l->set_x(20.9);
  l->set_y(40.2);
  EXPECT_EQ(l->x, 20);
  EXPECT_EQ(l->y, 40);
  // The alignment is put off to the next step and clears the dirty mark, so the positions below
  // are read after it.
  frame(17);
  EXPECT_FALSE(l->_alignDirty);
  const double slot = std::max(16.0, l->_icon->get_width());
  EXPECT_EQ(l->_icon->x, std::trunc((slot - l->_icon->get_width()) * 0.5 + 20));
  EXPECT_EQ(l->_text->x, l->_icon->x + l->_icon->get_width());
  EXPECT_EQ(l->_numText->x + l->_numText->get_width(), l->_icon->x + l->_icon->get_width())
      << "the number's right edge on the orb's";
  EXPECT_EQ(l->_numText->get_width(), l->_numText->get_height()) << "a square number box";
  const double iconX = l->_icon->x, textX = l->_text->x, numX = l->_numText->x;
  // 20.5 is cut to 20, where the line already stands, so nothing moves and no new alignment is
  // asked for.
  l->set_x(20.5);
  EXPECT_FALSE(l->_alignDirty) << "the same whole position";
  l->set_x(50);
  EXPECT_TRUE(l->_alignDirty);
  // The parts shift by 30 at once, from 20 to 50, without waiting for the step that aligns them
  // again.
  EXPECT_EQ(l->_icon->x, iconX + 30);
  EXPECT_EQ(l->_text->x, textX + 30);
  EXPECT_EQ(l->_numText->x, numX + 30);
  l->set_alpha(0.5);
  EXPECT_DOUBLE_EQ(l->_icon->alpha, 0.5);
  EXPECT_DOUBLE_EQ(l->_text->alpha, 0.5);
}
