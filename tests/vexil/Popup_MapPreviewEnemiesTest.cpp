// The map preview's enemy side: waves and levels, the infinity sign, the monster icons (one
// row or two, a boss as "???" at its map level), their tooltips and cursor regions, the
// tooltips the keyboard and pad cursor shows, and the picture of the full page.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipFixedPosition.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/core/Dynamic.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/MapPreviewFixture.h"
#include "vexil/app/GameInput.h"
#include "vexil/data/OptionsData.h"
#include "vexil/ui/CursorRegion.h"
#include "vexil/ui/UI_MapPreviewStar.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {
namespace {

using kite::KtG;
using vellum::core::make;
using vellum::core::Ref;
using Summary = Popup_MapPreview::WaveSummary;

class Popup_MapPreviewEnemiesTest : public testing::MapPreviewFixture {
 protected:
  std::string text(const Ref<Popup_MapPreview>& p, const char* name) {
    return p->_ui->getKtText(name)->text;
  }
  static std::vector<Ref<kite::KtSprite>> icons(const Ref<Popup_MapPreview>& p) {
    return *p->_group_icons->get_members();
  }
  // The tooltip registered for the thing, or null.
  static Ref<kite::addons::ui::TooltipData> tip(const Ref<Popup_MapPreview>& p,
                                                const Ref<kite::KtObject>& thing) {
    for (const auto& e : p->tooltips->list)
      if (e.obj.lock() == thing || e.btn.lock() == thing) return e.data;
    return nullptr;
  }
  static bool inCursor(const Ref<Popup_MapPreview>& p, const Ref<kite::KtSprite>& region) {
    for (const auto& w : *p->cursor->_widgets)
      if (std::dynamic_pointer_cast<vellum::core::Object>(w) ==
          std::static_pointer_cast<vellum::core::Object>(region))
        return true;
    return false;
  }
  static Ref<CursorRegion> region(const Ref<Popup_MapPreview>& p, const std::string& name) {
    return std::dynamic_pointer_cast<CursorRegion>(p->_ui->getAsset(name));
  }
  // The centre of an icon's drawn pixels.
  static std::pair<double, double> centre(const Ref<kite::KtSprite>& icon) {
    const auto b = UU::transparentBounds(icon->updateFramePixels());
    return {icon->x + b.x + b.width * 0.5, icon->y + b.y + b.height * 0.5};
  }
  // The box of an icon's drawn pixels, on the screen.
  static vellum::geom::Rectangle visible(const Ref<kite::KtSprite>& icon) {
    auto b = UU::transparentBounds(icon->updateFramePixels());
    b.x += icon->x;
    b.y += icon->y;
    return b;
  }
};

TEST_F(Popup_MapPreviewEnemiesTest, LevelsAndWavesTexts) {
  auto p = open(site("thorn_weir"));
  struct Case {
    int32_t waves, min, max;
    const char *wavesText, *levelsText;
  };
  for (const auto& c : {Case{7, 5, 5, "7", "5"}, Case{3, 3, 7, "3", "3-7"}, Case{1, 0, 0, "1", "0"}}) {
    Summary s;
    s.numWaves = c.waves;
    s.minLevel = c.min;
    s.maxLevel = c.max;
    p->showEnemyData(Popup_MapPreview::Waves{}, s);
    EXPECT_EQ(text(p, "text_waves_value"), c.wavesText);
    EXPECT_EQ(text(p, "text_levels_value"), c.levelsText);
  }
}

TEST_F(Popup_MapPreviewEnemiesTest, AnEndlessBattleShowsTheInfinitySignCentredAndKeepsItForLater) {
  auto p = open(site("thorn_weir"));
  p->getStar("hard")->onClick();
  EXPECT_EQ(text(p, "text_waves_value"), "");
  const auto sign = p->_infinity;
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->visible);
  const auto waves = p->_ui->getAsset("text_waves_value");
  EXPECT_EQ(sign->x, std::trunc(waves->x + (waves->get_width() - sign->get_width()) * 0.5));
  EXPECT_EQ(sign->y, std::trunc(waves->y + (waves->get_height() - sign->get_height()) * 0.5));
  EXPECT_EQ(sign->get_height(), 24) << "the 48-pixel sign at 600 / 1200";
  p->getStar("medium")->onClick();
  EXPECT_EQ(text(p, "text_waves_value"), "4");
  EXPECT_EQ(p->_infinity, sign);
  EXPECT_FALSE(sign->visible);
}

TEST_F(Popup_MapPreviewEnemiesTest, FourIconsTakeOneRowFiveTwoRowsOfThreePlaces) {
  auto p = open(site("thorn_weir"));
  struct Case {
    std::vector<std::string> names;
    const char* area;
    std::vector<int> rowOf;  // each icon's row
    std::vector<int> columnOf;
  };
  const std::vector<Case> cases = {
      {{"mire_rat", "bog_hulk"}, "region_types_small", {0, 0}, {0, 1}},
      {{"mire_rat", "bog_hulk", "mire_rat", "bog_hulk"}, "region_types_small", {0, 0, 0, 0}, {0, 1, 2, 3}},
      {{"mire_rat", "bog_hulk", "mire_rat", "bog_hulk", "mire_rat"}, "region_types", {0, 0, 0, 1, 1}, {0, 1, 2, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    p->showMonsters(c.names, {}, false);
    const auto list = icons(p);
    ASSERT_EQ(list.size(), c.names.size());
    const auto area = p->_ui->getAsset(c.area);
    const int places = c.names.size() <= 4 ? int(c.names.size()) : int(c.names.size() + 1) / 2;
    const int rows = c.names.size() <= 4 ? 1 : 2;
    const double cellW = std::trunc(area->get_width() / places);
    const double cellH = std::trunc(area->get_height() / rows);
    const auto caption = p->_ui->getAsset("text_types");
    EXPECT_EQ(caption->y, std::trunc(area->y - 5 - caption->get_height()));
    // Centred in its cell: the icons' visible parts stand inside the area, under the caption.
    for (size_t i = 0; i < list.size(); ++i) {
      const auto [cx, cy] = centre(list[i]);
      EXPECT_NEAR(cx, std::trunc(cellW * 0.5 + area->x) + c.columnOf[i] * cellW, 1) << i;
      EXPECT_NEAR(cy, std::trunc(cellH * 0.5 + area->y) + c.rowOf[i] * cellH, 1) << i;
      const auto seen = visible(list[i]);
      EXPECT_GE(seen.x, area->x) << i;
      EXPECT_LE(seen.x + seen.width, area->x + area->get_width()) << i;
      EXPECT_GE(seen.y, area->y) << i;
      EXPECT_LE(seen.y + seen.height, area->y + area->get_height()) << i;
      EXPECT_GE(seen.y, caption->y + caption->get_height()) << i;
    }
  }
}

// Both styles stand the enemies at the original style's whole factor, the HD art drawn finer:
// the rat (four times finer), the hulk (original art alone) and the unknown monster of a boss
// take the same box of drawn pixels in each, within a tenth, where the HD style drew the rat at
// twice the original's size and the hulk smaller than the rat.
TEST_F(Popup_MapPreviewEnemiesTest, EveryIconIsTheOriginalStylesSizeInBothStyles) {
  auto p = open(site("thorn_weir"));
  const std::vector<std::string> names = {"mire_rat", "bog_hulk", "bog_king"};
  std::vector<vellum::geom::Rectangle> drawn[2];
  for (bool hd : {false, true}) {
    hub->options->set("video.graphics.sprites", vellum::core::Dynamic(hd ? "hd" : "original"));
    ASSERT_EQ(hub->isSpriteModeHD(), hd);
    p->showMonsters(names, {}, false);
    for (const auto& icon : icons(p)) drawn[hd].push_back(visible(icon));
  }
  ASSERT_EQ(drawn[0].size(), names.size());
  ASSERT_EQ(drawn[1].size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const auto& o = drawn[0][i];
    const auto& h = drawn[1][i];
    ASSERT_GT(o.width, 0);
    ASSERT_GT(o.height, 0);
    EXPECT_NEAR(h.width, o.width, o.width / 10);
    EXPECT_NEAR(h.height, o.height, o.height / 10);
  }
}

TEST_F(Popup_MapPreviewEnemiesTest, ABossIsTheUnknownMonsterAtItsMapLevel) {
  auto p = open(site("thorn_weir"));
  auto boss = [](const char* xml) { return vellum::xml::XmlElement::parse(xml, "test").firstElement(); };
  struct Case {
    const char* difficulty;
    std::vector<const char*> elements;
    const char* level;
  };
  const std::vector<Case> cases = {
      // Only "medium" and "easy": hard takes medium's.
      {"hard", {"<boss name='bog_king' easy='6' medium='12'/>"}, "12"},
      {"medium", {"<boss name='bog_king' casual='2' easy='6'/>"}, "6"},
      // Casual's own, as the casual battle places the boss; easy's without one.
      {"casual", {"<boss name='bog_king' casual='2' easy='6' hard='20'/>"}, "2"},
      {"casual", {"<boss name='bog_king' easy='6' hard='20'/>"}, "6"},
      // Two of one name: the range of their levels.
      {"easy", {"<boss name='bog_king' easy='6'/>", "<boss name='bog_king' easy='9'/>"}, "6-9"},
      // Another boss's level is not this one's.
      {"easy", {"<boss name='bog_king' easy='6'/>", "<boss name='bog_hulk' easy='9'/>"}, "6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    p->boss_data.clear();
    for (const char* e : c.elements) p->boss_data.push_back(boss(e));
    p->_difficulty = c.difficulty;
    p->showMonsters({"bog_king", "mire_rat"}, {}, false);
    const auto list = icons(p);
    ASSERT_EQ(list.size(), 2u);
    const auto bossTip = tip(p, list[0]);
    ASSERT_NE(bossTip, nullptr);
    EXPECT_EQ(bossTip->title.value_or(""), "???");
    EXPECT_NE(bossTip->body.value_or("").find(std::string("Lvl: ") + c.level), std::string::npos)
        << bossTip->body.value_or("");
    EXPECT_EQ(tip(p, list[1])->title.value_or(""), "MIRE RAT");
  }
}

// The weir's guards are a hulk and a rat that its waves send too: each shows once, at the
// levels it stands and walks at, and in the second pass as the second pass's kind.
TEST_F(Popup_MapPreviewEnemiesTest, TheGuardsShowAsTheBattleOfThePassSendsThem) {
  struct Case {
    bool plus;
    std::vector<std::string> names;
    std::vector<std::string> titles, levels;
  };
  const Case cases[] = {
      {false, {"bog_hulk", "mire_rat"}, {"BOG HULK", "MIRE RAT"}, {"Lvl: 3-4", "Lvl: 2-5"}},
      {true, {"bog_hulk_plus", "mire_rat_plus"}, {"PEAT HULK", "ASH RAT"}, {"Lvl: 3-4", "Lvl: 2-5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plus ? "second pass" : "first pass");
    hub->PLAY_PLUS = c.plus;
    auto p = open(site("thorn_weir"));
    p->_difficulty = "easy";
    ASSERT_TRUE(p->easy_data);
    EXPECT_EQ(p->easy_data->names, c.names);
    EXPECT_EQ(p->easy_data->minLevel, 2);
    EXPECT_EQ(p->easy_data->maxLevel, 5);
    p->showMonsters(p->easy_data->names, p->easy_waves.value_or(Popup_MapPreview::Waves{}), false);
    const auto list = icons(p);
    ASSERT_EQ(list.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      const auto t = tip(p, list[i]);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->title.value_or(""), c.titles[i]);
      EXPECT_NE(t->body.value_or("").find(c.levels[i] + "\n"), std::string::npos)
          << t->body.value_or("") << "|";
    }
    p->close();
    for (int i = 0; i < 2; ++i) step();
  }
  hub->PLAY_PLUS = false;
}

TEST_F(Popup_MapPreviewEnemiesTest, AnIdWithoutAnEnemyIsLeftOutAndTheOthersKeepTheirRegions) {
  auto p = open(site("thorn_weir"));
  p->showMonsters({"mire_rat", "no_such_enemy", "bog_hulk"}, {}, false);
  EXPECT_EQ(icons(p).size(), 2u);
  EXPECT_TRUE(inCursor(p, region(p, "monster_region_1")));
  EXPECT_EQ(region(p, "monster_region_1")->ID, 1);
}

TEST_F(Popup_MapPreviewEnemiesTest, FewerIconsLeaveOnlyTheirRegionsInTheCursorAfterTheStars) {
  auto p = open(site("thorn_weir"));
  p->showMonsters({"mire_rat", "bog_hulk", "mire_rat"}, {}, false);
  ASSERT_NE(region(p, "monster_region_2"), nullptr);
  p->showMonsters({"bog_hulk"}, {}, false);
  EXPECT_TRUE(inCursor(p, region(p, "monster_region_0")));
  EXPECT_FALSE(inCursor(p, region(p, "monster_region_1")));
  EXPECT_FALSE(inCursor(p, region(p, "monster_region_2")));
  const auto& list = *p->cursor->_widgets;
  ASSERT_EQ(list.size(), 9u) << "four stars, one monster, then the page's four buttons";
  for (size_t i = 0; i < 5; ++i) {
    const auto r = std::dynamic_pointer_cast<CursorRegion>(list[i]);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name.value_or("").rfind(i < 4 ? "star_region_" : "monster_region_0", 0), 0u) << i;
  }
  std::set<std::string> buttons;
  for (size_t i = 5; i < 9; ++i) buttons.insert(list[i]->get_name().value_or(""));
  EXPECT_EQ(buttons, (std::set<std::string>{"btn_cancel", "btn_scroll_minus", "btn_scroll_plus",
                                            "btn_begin"}));
  // The region covers the icon, its height and y on 10-pixel steps.
  const auto r = region(p, "monster_region_0");
  const auto icon = icons(p)[0];
  EXPECT_EQ(r->x, icon->x);
  EXPECT_EQ(r->get_width(), icon->get_width());
  EXPECT_EQ(r->y, GameInput::quantize(icon->y, 10));
  EXPECT_EQ(r->get_height(), GameInput::quantize(icon->get_height(), 10));
}

TEST_F(Popup_MapPreviewEnemiesTest, EveryStarHasItsTooltipAgainAfterTheMonsters) {
  auto p = open(site("thorn_weir"));
  const std::vector<std::pair<const char*, const char*>> titles = {
      {"casual", "Casual"}, {"easy", "Normal"}, {"medium", "Advanced"}, {"hard", "Extreme"}};
  for (const auto& [d, title] : titles) {
    const auto t = tip(p, p->getStar(d)->getStarBtn());
    ASSERT_NE(t, nullptr) << d;
    EXPECT_EQ(t->title.value_or(""), title);
    EXPECT_EQ(t->style->titleWidth.value_or(0), 200);
    EXPECT_EQ(t->style->leftPadding.value_or(0), 5);
  }
  EXPECT_EQ(p->getStarDifficultyFromCursorWidget(
                std::dynamic_pointer_cast<kite::addons::ui::IKtUIWidget>(
                    std::static_pointer_cast<vellum::core::Object>(p->getStar("medium")->getStarBtn()))),
            "medium");
  EXPECT_EQ(p->getStarDifficultyFromCursorWidget(nullptr), "unknown");
}

TEST_F(Popup_MapPreviewEnemiesTest, IconLookupsByCursorWidget) {
  auto p = open(site("thorn_weir"));
  const auto list = icons(p);
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(p->getIconFromCursorWidget(region(p, "monster_region_1")), list[1]);
  EXPECT_EQ(p->getIconFromCursorWidget(nullptr), nullptr);
  auto far = make<CursorRegion>();
  far->ID = 40;
  EXPECT_EQ(p->getIconFromCursorWidget(far), nullptr);
  far->ID = -2;
  EXPECT_EQ(p->getIconFromCursorWidget(far), nullptr);
  // A new region: 16 x 16 at the origin.
  auto plain = make<CursorRegion>();
  EXPECT_EQ(plain->x, 0);
  EXPECT_EQ(plain->y, 0);
  EXPECT_EQ(plain->get_width(), 16);
  EXPECT_EQ(plain->get_height(), 16);
}

TEST_F(Popup_MapPreviewEnemiesTest, AJumpToARegionOutsideTheCursorsListLeavesTheCursor) {
  hub->options->set("controls.device", vellum::core::Dynamic("gamepad"));
  auto p = open(site("thorn_weir"));
  // The preselected star's region leaves the list before the jump.
  p->cursor->removeWidget(region(p, "star_region_" + std::to_string(p->_cursorStar)));
  p->cursor->set_location(1);
  ASSERT_EQ(p->cursor->location, 1);
  step();
  EXPECT_EQ(p->_cursorTimer, nullptr) << "the jump came";
  EXPECT_EQ(p->cursor->location, 1) << "-1 is no place to go";
}

// --- input paths

TEST_F(Popup_MapPreviewEnemiesTest, TheFingerOnAMonsterShowsItsTooltipInPlaceOfThePointers) {
  auto p = open(site("thorn_weir"));
  for (int i = 0; i < 30; ++i) step();
  const auto icon = icons(p)[0];
  const auto [x, y] = centre(icon);
  stage->setPointerPosition(x, y);
  for (int i = 0; i < 20; ++i) step();
  ASSERT_GE(p->tooltips->current, 0);
  EXPECT_EQ(p->tooltips->list[size_t(p->tooltips->current)].data, tip(p, icon));
  // The finger on the second monster: its tooltip, by it, whatever the pointer rests on.
  ASSERT_TRUE(p->cursor->jumpTo(region(p, "monster_region_1")));
  p->cursor->set_visible(true);
  for (int i = 0; i < 5; ++i) step();
  ASSERT_GE(p->tooltips->current, 0);
  EXPECT_EQ(p->tooltips->list[size_t(p->tooltips->current)].data, tip(p, icons(p)[1]));
  EXPECT_EQ(p->tooltips->fixedPosition, nullptr) << "pinned nowhere";
  // The pointer, which went along with the finger, moved back onto the first monster: the
  // finger hides and the pointer's tooltip shows again.
  stage->setPointerPosition(x, y);
  for (int i = 0; i < 20; ++i) step();
  EXPECT_FALSE(p->cursor->visible);
  ASSERT_GE(p->tooltips->current, 0);
  EXPECT_EQ(p->tooltips->list[size_t(p->tooltips->current)].data, tip(p, icon));
}

TEST_F(Popup_MapPreviewEnemiesTest, TheFingerOnAStarShowsItsTooltipAndThePadsAChoosesIt) {
  auto p = open(site("thorn_weir"));
  for (int i = 0; i < 30; ++i) step();
  const std::string before = p->_difficulty;
  ASSERT_NE(before, "hard");
  auto onHard = [&] {
    return std::dynamic_pointer_cast<vellum::core::Object>(p->cursor->getCurrentWidget()) ==
           std::static_pointer_cast<vellum::core::Object>(region(p, "star_region_3"));
  };
  p->cursor->set_visible(true);
  for (int i = 0; i < 8 && !onHard(); ++i) p->cursor->_doInput(1, 0);
  ASSERT_TRUE(onHard());
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(p->_difficulty, before) << "passing over the star chose nothing";
  const auto btn = p->getStar("hard")->getStarBtn();
  ASSERT_GE(p->tooltips->current, 0);
  EXPECT_EQ(p->tooltips->list[size_t(p->tooltips->current)].data, tip(p, btn));
  ASSERT_NE(p->aSelect, nullptr);
  p->onActionDigital(*p->aSelect);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(p->_difficulty, "hard") << "the select pressed the star";
  EXPECT_EQ(KtG::get_state()->subState, p) << "and began nothing";
}

// The finger on a star pins its tooltip right of "region_tooltip_star" with no arrow; the
// pointer moving lets it go; a region the layout lacks leaves the pin as it was. The pointer's
// rest on a star shows its tooltip at that same place: beside the star it lay over the next.
TEST_F(Popup_MapPreviewEnemiesTest, AStarsTooltipStandsAtTheStarsRegionByTheFingerAndThePointer) {
  auto p = open(site("thorn_weir"));
  for (int i = 0; i < 30; ++i) step();
  const auto pin = p->_ui->getAsset("region_tooltip_star", true);
  ASSERT_TRUE(pin);
  ASSERT_TRUE(p->cursor->jumpTo(region(p, "star_region_0")));
  p->cursor->set_visible(true);
  p->onCursorEvent("cursor_jump", region(p, "star_region_0"));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(p->hasSticky);
  ASSERT_TRUE(p->tooltips->fixedPosition);
  EXPECT_EQ(p->tooltips->fixedPosition->object, pin);
  EXPECT_FALSE(p->tooltips->showTooltipArrow);
  ASSERT_TRUE(p->tooltips->isVisible());
  const double pinnedX = p->tooltips->tooltip->x;
  EXPECT_EQ(pinnedX, pin->x + pin->get_width()) << "right of the region";
  p->onStickyTooltip(true, "no_such_region");
  EXPECT_EQ(p->tooltips->fixedPosition->object, pin) << "a missing region changes nothing";
  ASSERT_NE(p->aMouseMove, nullptr);
  p->onActionAnalog(*p->aMouseMove);
  EXPECT_FALSE(p->hasSticky) << "the pointer moved";
  EXPECT_EQ(p->tooltips->fixedPosition, nullptr);
  p->cursor->set_visible(false);
  const auto [x, y] = centre(p->getStar("medium")->getStarBtn());
  stage->setPointerPosition(x, y);
  for (int i = 0; i < 30; ++i) step();
  ASSERT_TRUE(p->tooltips->isVisible());
  EXPECT_EQ(p->tooltips->tooltip->x, pinnedX) << "the pointer's stands there too";
}

TEST_F(Popup_MapPreviewEnemiesTest, PictureWithMonsterIconsAndTheThumbnail) {
  story().setPearlProgress("thorn_weir", "easy", "pass");
  auto p = open(site("thorn_weir"));
  KtG::mouse->set_visible(false);
  for (int i = 0; i < 40; ++i) step();
  p->getStar("hard")->onClick();
  p->showMonsters({"mire_rat", "bog_hulk", "bog_king", "mire_rat", "bog_hulk"}, *p->hard_waves,
                  false);
  // The pointer rests on the hulk: its tooltip shows left of it.
  const auto [x, y] = centre(icons(p)[1]);
  stage->setPointerPosition(x, y);
  for (int i = 0; i < 30; ++i) step();
  ASSERT_GE(p->tooltips->current, 0);
  auto shot = make<vellum::display::BitmapData>(800, 600, false, 0xFF000000u);
  shot->draw(*game);
  EXPECT_TRUE(matchesGolden(*shot, "tests/data/popup_map_preview_enemies.png"));
}

}  // namespace
}  // namespace com::corvanta::vexil
