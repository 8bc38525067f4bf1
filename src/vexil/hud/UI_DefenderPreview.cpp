/*
 * Builds two views of a defender for one rectangle, two columns of stat rows and a list of trait
 * lines, and shows one of them at a time. Setup has two steps: the first init loads the layout,
 * and the second copies fonts from the layout's sample texts and builds the rows with them.
 * showStats and showTraits then switch the groups and write new values into the existing widgets,
 * so they have nothing to fill until the second init has run.
 */
#include "vexil/hud/UI_DefenderPreview.h"

#include <algorithm>

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "vexil/ui/UI_SkillText.h"
#include "vexil/ui/UI_StatTextIcon.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::FontDef;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIGroup;
using kite::addons::ui::KtUIText;
using vellum::core::make;
using vellum::core::Ref;

namespace {
int32_t whole(double v) { return vellum::core::Num::toInt(v, 0); }

// Throws when the sample text is missing, since no row can be built without its font.
Ref<FontDef> fontOf(KtUI& ui, const std::string& name) {
  auto text = vellum::core::cast<KtUIText>(ui.getAsset(name));
  if (!text)
    throw vellum::core::Error(std::string(UI_DefenderPreview::LAYOUT_ID) +
                              ": the layout has no text \"" + name + "\"");
  return FontDef::copyFromKtText(text);
}
}  // namespace

void UI_DefenderPreview::init(IEventGetter* receiver, const Ref<KtUI>& superIndex,
                              const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                              const std::string& liveFilePath) {
  // The base starts from an empty element; the real layout is loaded once liveFilePath is set.
  KtUI::init(XmlElement(), receiver, superIndex, tongue);
  this->liveFilePath = liveFilePath;
  load(KtUI::readLayout(LAYOUT_ID));
}

// Both fonts are copied before anything is built, and the sample texts go last: they serve only as
// font sources and must not stay visible under the rows. Rounding comes after that, on the final
// set of widgets.
void UI_DefenderPreview::init(const vellum::geom::Rectangle& rect) {
  auto statFont = fontOf(*this, "stat_text");
  auto traitFont = fontOf(*this, "trait_text");
  initStats(rect, statFont);
  initTraits(rect, traitFont);
  removeAsset("stat_text", true);
  removeAsset("trait_text", true);
  UU::roundThing(self<KtUI>());
}

void UI_DefenderPreview::initStats(const vellum::geom::Rectangle& rect, const Ref<FontDef>& font) {
  auto region = make<kite::addons::ui::KtUIRegion>(rect.x, rect.y, rect.width, rect.height);
  region->set_visible(false);
  addAsset(region, "region");
  const auto columns = UI_CharacterPreview::readStatColumns("defender_preview");
  // The longer column sets the row height, so rows of equal index line up across both columns.
  const double rows = static_cast<double>(std::max(columns.offense.size(), columns.defense.size()));
  const double gap = rect.height * 0.05;
  // With a height of 200 and 5 rows the gap is 10 and the row height (200 - (20 + 40)) / 5 = 28;
  // the first row then starts at (200 - 180) * 0.5 + 10 = 20. No rows at all gives 0 instead of a
  // division by zero.
  const double lh = rows > 0 ? whole((rect.height - (rect.height * 0.1 + (rows - 1) * gap)) / rows)
                             : 0;
  const double top = whole((rect.height - ((rows - 1) * gap + rows * lh)) * 0.5 + gap);
  stats_offense.clear();
  stats_defense.clear();
  _groupStats = make<KtUIGroup>();
  add(_groupStats);
  auto column = [&](const std::vector<std::string>& names, double x,
                    std::vector<Ref<UI_StatTextIcon>>& into) {
    double y = top;
    for (const std::string& stat : names) {
      auto text = make<KtUIText>();
      text->set_text("test");
      font->applyKt(text);
      auto row = make<UI_StatTextIcon>(x, whole(y), lh, text, stat, 1.0, std::string(),
                                       std::string());
      into.push_back(row);
      _groupStats->add(row);
      row->round();
      y += lh + gap;
    }
  };
  column(columns.offense, whole(UU::pt600(6)), stats_offense);
  column(columns.defense, whole(UU::pt600(6) + rect.width * 0.5), stats_defense);
}

void UI_DefenderPreview::initTraits(const vellum::geom::Rectangle& rect, const Ref<FontDef>& font) {
  const int32_t count = UI_CharacterPreview::readSkillCounts().passives;
  const int32_t gap = whole(rect.height * 0.0125);
  _groupTraits = make<KtUIGroup>();
  add(_groupTraits);
  // The group is already added, so with no passive skills showTraits still has an empty view to
  // switch to.
  if (count <= 0) return;
  const double h = (rect.height - gap * (count - 1)) / count;
  const double width = rect.width - 6;
  double y = 0;
  // y keeps its fraction and is cut only when a line is placed, so rounding does not add up. A
  // height of 160 with 4 lines has gap 2 and h 38.5, and y runs 0, 40.5, 81, 121.5.
  for (int32_t i = 0; i < count; ++i) {
    _groupTraits->add(UI_CharacterPreview::makeSkillLine(6, whole(y), width, font, font));
    y += h + gap;
  }
}

void UI_DefenderPreview::showStats(const Ref<DefenderSprite>& defender, bool nextBoost) {
  if (_groupTraits) _groupTraits->set_visible(false);
  if (_groupStats) _groupStats->set_visible(true);
  // The view has been switched by now; without a defender the rows keep the values shown last.
  if (!defender || !defender->character) return;
  auto hero = defender->character;
  auto stats = hero->getStats(true, true, defender->boost, true);
  Ref<DefenderStats> gain;
  if (nextBoost) {
    // The bonus is the difference between two stat sets: a stat of 10 now and 14 at the next boost
    // shows 10 with a bonus of 4. subtract changes gain in place, and stats stays as the amount to
    // show.
    gain = hero->getStats(true, true, defender->boost + 1, true);
    if (gain && stats) gain->subtract(stats);
  }
  for (auto* list : {&stats_offense, &stats_defense}) {
    for (const auto& row : *list) {
      row->set_amount(stats ? stats->get(row->stat) : 0);
      row->set_bonus(gain ? gain->get(row->stat) : 0);
      row->round();
    }
  }
}

void UI_DefenderPreview::showTraits(const Ref<Character>& hero) {
  if (_groupStats) _groupStats->set_visible(false);
  if (_groupTraits) _groupTraits->set_visible(true);
  if (!hero || !_groupTraits || !_groupTraits->get_members()) return;
  // The lines are taken in group order, which is the order initTraits created them in, from top to
  // bottom.
  std::vector<Ref<UI_SkillText>> lines;
  for (const auto& member : *_groupTraits->get_members())
    lines.push_back(vellum::core::cast<UI_SkillText>(member));
  auto tree = hero->class_ptr ? hero->class_ptr->skillTree : nullptr;
  UI_CharacterPreview::fillSkillLines(lines, tree ? tree->passives : nullptr,
                                      hero->skillLevels ? &hero->skillLevels->passives : nullptr,
                                      hero);
}

bool UI_DefenderPreview::set_visible(bool value) {
  KtUI::set_visible(value);
  for (auto* list : {&stats_offense, &stats_defense})
    for (const auto& row : *list)
      if (row) row->set_visible(value);
  return value;
}

void UI_DefenderPreview::destroy() {
  KtUI::destroy();
  _groupStats = nullptr;
  _groupTraits = nullptr;
  stats_offense.clear();
  stats_defense.clear();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_DefenderPreview,
                    "com.corvanta.vexil.UI_DefenderPreview", kite::addons::ui::KtUI) {}
