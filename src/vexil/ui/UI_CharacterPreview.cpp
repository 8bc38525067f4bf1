/*
 * Lays out a hero card from a rectangle and two data files, then fills it for one hero after
 * another. The first init loads the layout, whose "base_text" supplies the font; the init taking a
 * rectangle needs that text, derives one line height from the number of rows, and stacks the
 * widgets with it. show writes name, level and stats and passes on to showSkills, except on the
 * first call, which hides the card and finishes on a timer about a frame later. The static readers
 * and skill line helpers hold no card state, so they work without a card.
 */
#include "vexil/ui/UI_CharacterPreview.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtText.h"
#include "kite/util/KtTimer.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/SkillLevels.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/ui/UI_SkillText.h"
#include "vexil/ui/UI_StatTextIcon.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::FontDef;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

namespace {
int32_t whole(double v) { return vellum::core::Num::toInt(v, 0); }

// Empty pieces are dropped and nothing is trimmed: "a,,b," gives "a" and "b", and an empty text
// gives no names. The loop runs while start equals the size as well, which is where a trailing
// comma leaves it.
std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string piece =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty()) names.push_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

// The size at which the text's one line fits its width, from its current size down a point
// of the layout's unit at a time (no smaller than 6 points): the font that fills a line's
// height can be too wide for half the card.
void shrinkToWidth(KtUIText& text) {
  // The width is read once, before any size change, so the target stays fixed while the text is
  // measured again after each step.
  const double room = text.get_width();
  while (text.textField && text.get_size() > UU::pt600(6) &&
         text.textField->get_textWidth() > room)
    text.set_size(text.get_size() - UU::pt600(1));
}

// Fails while the card is being built, with the layout and the text named, both when the asset is
// missing and when it is not a text.
Ref<KtUIText> templateText(KtUI& ui, const std::string& name, const std::string& layout) {
  auto text = vellum::core::cast<KtUIText>(ui.getAsset(name));
  if (!text)
    throw vellum::core::Error(layout + ": the layout has no text \"" + name + "\"");
  return text;
}
}  // namespace

// Creates none of the card's own widgets; it only makes the layout's assets available to the init
// that takes a rectangle, which must come after it.
void UI_CharacterPreview::init(IEventGetter* receiver, const Ref<KtUI>& superIndex,
                               const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                               const std::string& liveFilePath) {
  KtUI::init(XmlElement(), receiver, superIndex, tongue);
  this->liveFilePath = liveFilePath;
  load(KtUI::readLayout(LAYOUT_ID));
}

UI_CharacterPreview::StatColumns UI_CharacterPreview::readStatColumns(const std::string& id) {
  const XmlElement root = U::xml("stats");
  for (const XmlElement& ui : root.elements("ui")) {
    // The attribute is read in lower case, so the id asked for must be lower case as well. The
    // first match wins.
    if (U::xml_str(ui, "id", true) != id) continue;
    return {splitNames(U::xml_str(ui, "offense", true)), splitNames(U::xml_str(ui, "defense", true))};
  }
  throw vellum::core::Error("stats: no \"ui\" element with the id \"" + id + "\"");
}

UI_CharacterPreview::SkillCounts UI_CharacterPreview::readSkillCounts() {
  const XmlElement root = U::xml("defender_skills");
  // Missing data is an error, while data without a "ui" element is valid and gives no skill rows.
  if (!root) throw vellum::core::Error("defender_skills: no such data");
  return readSkillCounts(root);
}

UI_CharacterPreview::SkillCounts UI_CharacterPreview::readSkillCounts(const XmlElement& root) {
  if (!root.hasElement("ui")) return {};
  const XmlElement ui = root.element("ui");
  const auto count = [&](const char* name) {
    // A negative count is taken as 0. The limit itself is allowed: 32 passes and 33 throws.
    const int32_t n = std::max(0, U::xml_i(ui, name, 0));
    if (n > MAX_SKILL_ROWS)
      throw vellum::core::Error(root.source() + ": the ui's " + name + " " + std::to_string(n) +
                                " is above " + std::to_string(MAX_SKILL_ROWS) + ", the rows a preview shows");
    return n;
  };
  return {count("max_attacks"), count("max_passives")};
}

namespace {

// Initialising this constant registers the rule. The counts are thrown away because reading them
// is the check: a count above the limit throws from the same reader the card uses, so file check
// and card keep one limit.
const bool skillCountsRule = ModFileCheck::addValueRule(
    "assets/xml/defender_skills.xml", [](const std::string&, const vellum::xml::XmlElement& root) {
      (void)UI_CharacterPreview::readSkillCounts(root);
      return std::string();
    });

}  // namespace

// Both texts get a fixed box instead of growing with their content, so a long skill name does not
// change the line's layout. The name text starts with a placeholder that setSkill's caller
// replaces later.
Ref<UI_SkillText> UI_CharacterPreview::makeSkillLine(double x, double y, double width,
                                                     const Ref<FontDef>& font,
                                                     const Ref<FontDef>& numberFont) {
  auto name = make<KtUIText>();
  name->set_text("test");
  font->applyKt(name);
  name->set_fieldWidth(width);
  name->set_width(width);
  name->set_autoSize(false);
  name->set_alignment(kite::text::KtTextAlign::LEFT);
  auto number = make<KtUIText>();
  number->set_autoSize(false);
  if (number->textField) number->textField->set_autoSize(vellum::text::TextFieldAutoSize::NONE);
  numberFont->applyKt(number);
  return make<UI_SkillText>(x, y, name, number, nullptr, nullptr, 0);
}

void UI_CharacterPreview::fillSkillLines(const std::vector<Ref<UI_SkillText>>& lines,
                                         const std::shared_ptr<std::vector<Ref<Skill>>>& skills,
                                         const std::vector<int32_t>* levels,
                                         const Ref<Character>& hero) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (!line) continue;
    // An attack slot may be empty: its line is hidden like one without a learned level.
    if (skills && levels && i < skills->size() && i < levels->size() && (*skills)[i]) {
      const int32_t level = (*levels)[i];
      line->setSkill((*skills)[i], hero, level);
      line->set_visible(level > 0);
    } else {
      line->set_visible(false);
    }
  }
}

void UI_CharacterPreview::init(const vellum::geom::Rectangle& rect) {
  // A card counts as wide even when slightly taller than broad: 400 by 430 is wide (440 > 430),
  // 300 by 400 is not (330). Wide cards put the traits beside the techniques, others put them
  // below.
  _isWide = rect.width * 1.1 > rect.height;
  auto region = make<kite::addons::ui::KtUIRegion>(rect.x, rect.y, rect.width, rect.height);
  region->set_visible(false);
  addAsset(region, "region");
  auto base = templateText(*this, "base_text", LAYOUT_ID);
  auto baseFont = FontDef::copyFromKtText(base);

  txt_name = make<KtUIText>();
  txt_level = make<KtUIText>();
  add(txt_name);
  add(txt_level);
  txt_name->set_text("NAME");
  txt_level->set_text("LEVEL XX");
  txt_name->set_x(whole(rect.x + 4));
  txt_name->set_y(whole(rect.y));
  txt_name->set_width(whole(rect.width * 0.5));
  // The name starts 4 pixels in, so the level's half ends 4 pixels short of the card's width:
  // the whole half overran the card and the panel cut its last letter off.
  txt_level->set_width(whole(rect.width * 0.5) - 4);
  txt_level->set_x(whole(txt_name->x) + whole(rect.width * 0.5));
  txt_level->set_y(whole(rect.y));
  baseFont->applyKt(txt_name);
  baseFont->applyKt(txt_level);

  const SkillCounts counts = readSkillCounts();
  const StatColumns columns = readStatColumns("character_preview");
  const double rows = static_cast<double>(std::max(columns.offense.size(), columns.defense.size()));
  // The constants are the lines that are neither stats nor skills. Wide: the name line, a
  // half-line gap and one row of headers, 2.5. Narrow: the name line, two gaps and two headers, 4.
  // With 4 attacks, 3 passives and 5 stat rows that makes 11.5 or 16 lines. A narrow card 400
  // high, at one pixel per unit, then gets (400 - 5) / 16 = 24.7, cut to 24. Changing the stacking
  // below means changing these constants too.
  const double lines = _isWide ? std::max(counts.attacks, counts.passives) + rows + 2.5
                               : counts.attacks + counts.passives + rows + 4;
  // In the layout's unit (a pixel at 600 rows), as the card's rectangle is: the card at any
  // window size is the 800 x 600 one, larger.
  const double lh = whole(std::max(
      UU::pt600(16), (rect.height - UU::pt600(counts.attacks + counts.passives - 2)) / lines));
  for (const Text& text : {txt_level, txt_name})
    UI_StatTextIcon::fitHeight(*text, text->get_width(), lh);
  // Taken after the fitting, because show goes back to this size before it measures a new name.
  _headSize = txt_name->get_size();

  // Copied from the fitted level text rather than the template, so the stats and skills inherit
  // the size that suits the line height.
  auto bodyFont = FontDef::copyFromKtText(txt_level);
  // Lines of up to 20 units use bold text, and the headers, name and level are then put in
  // capitals too.
  _bodyBold = !(lh > UU::pt600(20));
  auto numberFont = FontDef::copyFromKtText(txt_level);
  auto skillFont = FontDef::copyFromKtText(txt_level);
  const std::string bodyStyle = _bodyBold ? "bold" : "";
  bodyFont->setFontStyle(bodyStyle);
  skillFont->setFontStyle(bodyStyle);
  // The template is only needed for its font, which has been copied by now, so it is removed from
  // the card.
  removeAsset("base_text", true);

  double x = whole(txt_name->x + 6);
  double y = whole(txt_name->y + lh);
  stats_offense.clear();
  stats_defense.clear();
  skills_attacks.clear();
  skills_passives.clear();
  // Works on the shared x and y: each row moves y down one line, and y is left just under the last
  // row.
  auto column = [&](const std::vector<std::string>& names,
                    std::vector<Ref<UI_StatTextIcon>>& into) {
    for (const std::string& stat : names) {
      auto text = make<KtUIText>();
      text->set_text("test");
      bodyFont->applyKt(text);
      auto row = make<UI_StatTextIcon>(whole(x), whole(y), lh - UU::pt600(2), text, stat, 1.0,
                                       std::string(), std::string());
      into.push_back(row);
      add(row);
      y += lh;
      row->round();
    }
  };
  column(columns.offense, stats_offense);
  // Steps back up over the offense rows so that the defense column starts on the same line. With 5
  // rows of 24 pixels, y has gone down 120 and returns by 120.
  y -= whole(static_cast<double>(columns.offense.size()) * lh);
  x = whole(txt_level->x + 6);
  column(columns.defense, stats_defense);

  double skillX = whole(txt_name->x + 6);
  const double half = lh * 0.5;
  // The headers borrow the body font: it is made bold for one text and put back straight away, so
  // that it keeps the body style between uses.
  auto header = [&](const std::string& key) {
    auto text = make<KtUIText>();
    bodyFont->setFontStyle("bold");
    bodyFont->applyKt(text);
    bodyFont->setFontStyle(bodyStyle);
    std::string words = UU::sysTxt(key, "ful");
    text->set_text(_bodyBold ? UU::upperText(words) : words);
    return text;
  };
  txt_attacks = header("$UI_DEFENDER_TECHNIQUES");
  txt_attacks->set_x(whole(txt_name->x));
  y += whole(half);
  txt_attacks->set_y(whole(y));
  add(txt_attacks);

  numberFont->set_size(numberFont->get_size() - whole(UU::pt600(2)));
  if (numberFont->format) numberFont->format->align = vellum::text::TextFormatAlign::CENTER;
  double skillY = y + lh;
  // In a wide card the name's box is narrower than its half by the font size and 6 pixels: with a
  // card width of 400 and a font size of 18, it is 200 - 24 = 176.
  const double width = _isWide ? whole(rect.width * 0.5 - (skillFont->get_size() + 6))
                               : whole(rect.width);
  for (int32_t i = 0; i < counts.attacks; ++i) {
    auto line = makeSkillLine(whole(skillX), whole(skillY), width, skillFont, numberFont);
    skills_attacks.push_back(line);
    add(line);
    skillY += lh;
  }
  // A wide card leaves y alone, so the second header lands on the line of the first. Otherwise y
  // moves below the last technique plus half a line.
  if (_isWide) {
    skillX = whole(txt_level->x + 6);
  } else {
    y = skillY + whole(half);
  }
  txt_passives = header("$UI_DEFENDER_TRAITS");
  txt_passives->set_x(_isWide ? txt_level->x : txt_attacks->x);
  txt_passives->set_y(y);
  add(txt_passives);
  skillY = y + lh;
  for (int32_t i = 0; i < counts.passives; ++i) {
    auto line = makeSkillLine(whole(skillX), whole(skillY), width, skillFont, numberFont);
    skills_passives.push_back(line);
    add(line);
    skillY += lh;
  }
  UU::roundThing(self<KtUI>());
}

void UI_CharacterPreview::show(const Ref<Character>& hero) {
  // Without a hero the card keeps what it showed before.
  if (!hero) return;
  auto hub = OmniData::OMNI;
  std::string name = U::FU(hero->get_name());
  std::string level = UU::FU(UU::sysTxt("$MISC_LEVEL", "", true)) + " " +
                      std::to_string(hero->get_level());
  // Capitals are applied before the texts are measured below, as they are usually wider.
  if (_bodyBold) {
    name = UU::upperText(name);
    level = UU::upperText(level);
  }
  // Name and level share one size, the largest at which both fit their halves.
  double size = _headSize;
  for (const Text& text : {txt_name, txt_level}) {
    if (!text) continue;
    text->set_text(text == txt_name ? name : level);
    // Shrinking only goes downwards, so each hero starts again from the full size; otherwise one
    // long name would leave the later ones small. If the full size is 20 and the name fits at 17
    // but the level at 20, both end at 17.
    if (_headSize > 0) text->set_size(_headSize);
    shrinkToWidth(*text);
    size = std::min(size, text->get_size());
  }
  for (const Text& text : {txt_name, txt_level})
    if (text && _headSize > 0) text->set_size(size);
  auto stats = hero->getStats(true, false, -1, true);
  auto equip = hero->getEquipBonus();
  for (auto* list : {&stats_offense, &stats_defense}) {
    for (const auto& row : *list) {
      if (!row) continue;
      row->set_amount(stats ? stats->get(row->stat) : 0);
      row->set_bonus(equip ? equip->get(row->stat) : 0);
      // The first item that raises this stat by itself is the one shown; later ones are not looked
      // at. With none found the null is still passed on, which replaces the previous hero's item.
      Ref<Item> bonusItem;
      if (hub && hub->itemIndex && hero->items) {
        for (const auto& item : *hero->items) {
          if (!item) continue;
          auto own = hub->itemIndex->getItemStats(item);
          if (own && own->get(row->stat) > 0) {
            bonusItem = item;
            break;
          }
        }
      }
      row->setBonusItem(bonusItem);
      // On the first show the rows stay transparent until onShowFirstTime restores them.
      if (_firstShowStats) {
        row->set_alpha(0);
        row->round();
      }
    }
  }
  if (!_firstShowStats) {
    showSkills(hero);
    return;
  }
  set_visible(false);
  if (txt_level) txt_level->set_alpha(0);
  if (txt_name) txt_name->set_alpha(0);
  // Cleared before the timer fires, so later calls take the direct path above.
  _firstShowStats = false;
  // A weak reference, so that the waiting timer does not keep the card alive. The card may also be
  // destroyed while something still refers to it, hence the second test in the callback.
  std::weak_ptr<UI_CharacterPreview> weak = self<UI_CharacterPreview>();
  auto timer = make<kite::util::KtTimer>();
  // One run after one update step, about 0.017 seconds at 60 updates a second.
  timer->start(1.0 / kite::KtG::updateFramerate,
               [weak, hero](const Ref<kite::util::KtTimer>&) {
                 auto preview = weak.lock();
                 if (!preview || preview->get_destroyed()) return;
                 preview->set_visible(true);
                 preview->onShowFirstTime();
                 preview->showSkills(hero);
               },
               1);
}

// A hero without a class, skill tree or levels is allowed: the null lists make fillSkillLines hide
// every line.
void UI_CharacterPreview::showSkills(const Ref<Character>& hero) {
  if (!hero) return;
  auto tree = hero->class_ptr ? hero->class_ptr->skillTree : nullptr;
  auto levels = hero->skillLevels;
  fillSkillLines(skills_attacks, tree ? tree->attacks : nullptr, levels ? &levels->attacks : nullptr,
                 hero);
  fillSkillLines(skills_passives, tree ? tree->passives : nullptr,
                 levels ? &levels->passives : nullptr, hero);
}

// Undoes the transparency set by the first show. Giving each row its own position again changes no
// coordinate but runs its position setters now that it is visible.
void UI_CharacterPreview::onShowFirstTime() {
  if (txt_name) txt_name->set_alpha(1);
  if (txt_level) txt_level->set_alpha(1);
  for (auto* list : {&stats_offense, &stats_defense}) {
    for (const auto& row : *list) {
      if (!row) continue;
      row->set_alpha(1);
      row->set_x(row->x);
      row->set_y(row->y);
    }
  }
}

// Once the lists are empty and the texts null, the loops and null tests in the show methods find
// nothing to touch.
void UI_CharacterPreview::destroy() {
  KtUI::destroy();
  stats_offense.clear();
  stats_defense.clear();
  skills_attacks.clear();
  skills_passives.clear();
  txt_name = txt_level = txt_attacks = txt_passives = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_CharacterPreview,
                    "com.corvanta.vexil.UI_CharacterPreview", kite::addons::ui::KtUI) {}
