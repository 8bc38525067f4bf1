#include "vexil/ui/LevelUpGem.h"

#include <algorithm>
#include <cmath>

#include "kite/KtG.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtColor.h"
#include "vellum/core/Num.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vellum/text/TextLayout.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/items/InventoryEntry.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/party/PartyData.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIRegion;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::make;
using vellum::core::Ref;

namespace {

double whole(double v) { return std::trunc(v); }

Ref<KtUIText> cloneText(const Ref<KtUIText>& t) {
  return std::dynamic_pointer_cast<KtUIText>(static_cast<std::shared_ptr<kite::KtSprite>>(t->clone()));
}

double lineHeight(const Ref<KtUIText>& t) {
  return t->textField ? t->textField->get_textHeight() : t->get_height();
}

double lineWidth(const Ref<KtUIText>& t) {
  return t->textField ? t->textField->get_textWidth() : t->get_width();
}

OmniData& omni() {
  return *Ref<OmniData>(OmniData::OMNI);
}

// A requirement of 0 or less (beyond the experience table) shows the bar full instead of
// dividing by it.
double fraction(double xp, double requirement) { return requirement > 0 ? xp / requirement : 1; }

std::string powerText(const Ref<Item>& item) {
  return item && item->power > 0 ? "+" + vellum::core::Num::toText(item->power) : std::string();
}

}  // namespace

void LevelUpGem::init(const Ref<Character>& character, const Button& btn_, const Text& txtName,
                      const Text& txtLvl, const Text& txtItem1,
                      const Ref<kite::KtSprite>& itemTemplate, const Button& gold_) {
  KtUIGroup::init(0, 0);
  // The bounds are worked out once, at the last member's add: on each add they would lay out
  // every text added so far again, and nothing reads them before the gem is whole.
  autoBounds = false;
  btn = btn_;
  add(btn);
  char_ = character;
  gold = gold_;
  if (gold) {
    gold->set_visible(false);
    gold->set_active(false);
    // The mark holds the gem's state; the card shows it by its level-up line. The layout's
    // button has no face of its own, and its blank one, where the points bubble stands, would
    // read as an empty bubble once the points are spent.
    gold->set_alpha(0);
    // Nothing to press, drawn nowhere: no stop of the keys' finger, which Up from the card took
    // onto it over the points bubble's number.
    gold->pointerOnly = true;
    add(gold);
  }
  txt_levelup = cloneText(txtLvl);
  if (char_) _startLevel = char_->get_level();
  auto& hub = omni();
  if (char_) {
    const double h = styleHeight(iconName());
    // A style table without the icon's height leaves the icon at its own size.
    const double scale = h > 0 ? std::max(1.0, btn->get_height() - UU::pt600(4)) / h : -1;
    const double itemH = styleHeight("item_big");
    icon = Ref<Factory_Defender>(hub.factory_defender)
               ->getIcon(char_, nullptr, false, itemH <= txt_levelup->get_height(), true, -1, scale);
    const double iw = whole(icon->get_width());
    icon->set_x(btn->x + UU::pt600(2));
    icon->set_y(btn->y + (btn->get_height() - icon->get_height()) / 2);
    add(icon);

    txt_name = txtName;
    txt_lvl = txtLvl;
    txt_name->set_text(U::FU_(char_->get_name()));
    levelText(char_->get_level(), false);

    const double tw = whole(itemTemplate->get_width());
    const double th = whole(itemTemplate->get_height());
    region_item1 = make<KtUIRegion>(0.0, 0.0, tw, th);
    region_item2 = make<KtUIRegion>(0.0, 0.0, tw, th);
    icon_item1 = make<KtUISprite>(0.0, 0.0);
    icon_item1->makeGraphic(static_cast<int32_t>(tw), static_cast<int32_t>(th), 0x00000000);
    icon_item2 = make<KtUISprite>(0.0, 0.0);
    icon_item2->makeGraphic(static_cast<int32_t>(tw), static_cast<int32_t>(th), 0x00000000);
    txt_item1 = txtItem1;
    txt_item2 = cloneText(txt_item1);
    txt_item1->set_color(0xFFFF00);
    txt_item2->set_color(0xFFFF00);
    txt_item1->set_fieldWidth(btn->get_height());
    txt_item2->set_fieldWidth(txt_item1->get_fieldWidth());
    for (const Ref<kite::KtSprite>& w :
         std::initializer_list<Ref<kite::KtSprite>>{txt_name, txt_lvl, region_item1, region_item2,
                                                    icon_item1, icon_item2, txt_item1, txt_item2})
      add(w);

    txt_name->set_x(btn->x + UU::pt600(4) + iw);
    txt_name->set_y(btn->y);
    _nameSize = txt_name->get_size();
    fitName();
    // A text's gutters are the same pixels at every size; the lines stand apart by them in
    // the layout's unit, as on the 600-row card, so the bar under them keeps its share.
    const double gutters = 2 * vellum::text::TextLayout::GUTTER * (UU::pt600(1) - 1);
    txt_lvl->set_x(txt_name->x);
    txt_lvl->set_y(txt_name->y + txt_name->get_height() + gutters);

    const double pad = itemH > txt_levelup->get_height() ? UU::pt600(4) : UU::pt600(8);
    const double gap = hub.isWideScreen() ? UU::pt600(10) : UU::pt600(2);
    region_item1->set_x(txt_name->x - UU::pt600(2));
    region_item1->set_y(btn->y + btn->get_height() - icon_item1->get_height() - pad);
    icon_item1->set_x(region_item1->x);
    icon_item1->set_y(region_item1->y);
    txt_item1->set_x(icon_item1->x + icon_item1->get_width() - UU::pt600(4));
    txt_item1->set_y(icon_item1->y + (icon_item1->get_height() - lineHeight(txt_item1)) / 2);
    region_item2->set_x(gap + txt_item1->x + lineWidth(txt_item1) - UU::pt600(2));
    region_item2->set_y(region_item1->y);
    icon_item2->set_x(region_item2->x);
    icon_item2->set_y(region_item2->y);
    txt_item2->set_x(icon_item2->x + icon_item2->get_width() - UU::pt600(4));
    txt_item2->set_y(txt_item1->y);
    txt_item2->set_visible(false);
    txt_item1->set_visible(false);

    const double m = UU::pt1200(2);
    const double barY = txt_lvl->y + txt_lvl->get_height() + gutters + m;
    // A third of the card, but no lower than the card's border: on a small card the bar and
    // the level-up line on it stay inside.
    const double barH = std::min(btn->get_height() * 0.3333,
                                 btn->y + btn->get_height() - UU::pt600(2) - barY);
    bar = make<LevelUpBar>(txt_name->x + m, barY,
                           whole(btn->get_width() - (txt_name->x - btn->x) - 4 * m),
                           whole(std::max(1.0, barH)));
    auto table = Ref<LevelUpTable>(hub.level_up_table);
    bar->set_oldValue(fraction(char_->_xp, table->getExpForLevel(char_->get_level() + 1)));
    bar->set_newValue(0);
    add(bar);
    bar->set_visible(false);

    txt_levelup->set_x(bar->x);
    txt_levelup->set_y(bar->y + (bar->get_height() - txt_levelup->get_height()) / 2);
    txt_levelup->set_fieldWidth(bar->get_width());
    // Outlined, so the letters read over the bar's fill as over its dark.
    txt_levelup->set_borderStyle(kite::text::KtTextBorderStyle::OUTLINE);
    txt_levelup->set_borderColor(kite::util::KtColor(0xFF000000u));
    _levelUpSize = txt_levelup->get_size();
    refreshItemIcons();
  }
  add(txt_levelup);
  txt_levelup->set_visible(false);

  tiny_speech = make<kite::KtSprite>(0.0, 0.0);
  if (auto key = U::loadMonoScaledImage(U::gfx("pt_bubble", "_hd", "ui", "doodads"),
                                        kite::KtG::height / 1200.0))
    tiny_speech->loadGraphic(*key);
  tiny_speech->set_x(whole(btn->x - UU::pt1200(15)));
  tiny_speech->set_y(whole(btn->y - UU::pt1200(2)));
  tiny_speech->set_visible(false);

  tiny_speech_txt = make<KtUIText>(0.0, 0.0, tiny_speech->get_width(), std::string("99"));
  auto font = kite::addons::ui::FontDef::copyFromKtText(txt_name ? txt_name : txtName);
  font->border->style = kite::text::KtTextBorderStyle::NONE;
  font->format->color = 0x000000;
  font->format->align = vellum::text::TextFormatAlign::CENTER;
  font->apply(nullptr, tiny_speech_txt);
  tiny_speech_txt->set_bold(true);
  tiny_speech_txt->set_visible(false);
  tiny_speech_txt->set_x(tiny_speech->x);
  tiny_speech_txt->set_y(tiny_speech->y);

  _dark = make<kite::KtSprite>(0.0, 0.0);
  _dark->makeGraphic(1, 1, 0xFF000000);
  _dark->set_alpha(0.5);
  _dark->scale->set(btn->get_width(), btn->get_height());
  _dark->updateHitbox();
  add(_dark);
  add(tiny_speech);
  autoBounds = true;
  add(tiny_speech_txt);
  if (char_) showPoints();
  btn->onUp->callback = vellum::core::Callable<void()>::bind(self<LevelUpGem>(), &LevelUpGem::onClick);
  set_dark(false);
}

std::string LevelUpGem::iconName() {
  // The original style's height in either style: the icon draws HD art at that size.
  return "party_character_icon";
}

double LevelUpGem::styleHeight(const std::string& id) {
  auto g = omni().GRAPHICS;
  return g ? g->getHeight(id) : -1;
}

void LevelUpGem::levelText(int32_t level, bool withCap) {
  std::string text = UU::FU(UU::sysTxt("$MISC_LEVEL_SHORT", "", true)) + " " + std::to_string(level);
  if (withCap && char_->get_at_level_cap()) text += " " + UU::sysTxt("$MISC_MAX", "", true);
  txt_lvl->set_text(text);
}

void LevelUpGem::destroy() {
  KtUIGroup::destroy();
  char_ = nullptr;
}

void LevelUpGem::update(double elapsed) {
  KtUIGroup::update(elapsed);
  if (_animate) tick();
}

bool LevelUpGem::set_dark(bool value) {
  if (!char_) {
    _dark->set_visible(false);
    return false;
  }
  dark = value;
  _dark->set_visible(value);
  return value;
}

void LevelUpGem::refreshItemIcons() {
  if (!char_) return;
  auto& hub = omni();
  auto party = Ref<PartyData>(hub.party_data);
  const bool hd = hub.isSpriteModeHD();
  // The original style's choice of art and size in both: the HD art stands at its size.
  const double itemH = styleHeight("item_big");
  const double th = whole(txt_levelup->get_height() * 1.5);
  const bool big = itemH <= th;
  const double size1 = region_item1->get_height() * 1.5;
  const double size2 = region_item2->get_height() * 1.5;
  for (int32_t slot = 0; slot < 2; ++slot) {
    auto entry = party->getEquippedItem(char_, slot, std::nullopt);
    auto item = entry ? party->fetchItem(entry) : nullptr;
    if (!item) continue;
    auto& region = slot == 0 ? region_item1 : region_item2;
    auto& present = slot == 0 ? icon_item1 : icon_item2;
    auto& text = slot == 0 ? txt_item1 : txt_item2;
    auto sprite = Ref<ItemIndex>(hub.itemIndex)
                      ->getIcon(item->itemClass, item->itemType, item->level, big,
                                slot == 0 ? size1 : size2, nullptr, hd);
    // No icon image: the slot keeps what it shows.
    if (!sprite) continue;
    sprite->set_y(region->y + (region->get_height() - sprite->get_height()) / 2);
    sprite->set_x(present->x);
    replace(present, sprite);
    present = sprite;
    text->set_x(sprite->x + sprite->get_width() - UU::pt600(2));
    text->set_y(sprite->y + (sprite->get_height() - lineHeight(text)) / 2);
  }
}

void LevelUpGem::animate(int32_t level, const Thresholds& thresholds, double startXP,
                         double addXP) {
  _startLevel = level;
  _countLevels = 0;
  updateCharLevel(level);
  _currXP = startXP;
  _addXP = addXP;
  _levelUpsAt = thresholds;
  _xpTicks = static_cast<int32_t>(std::trunc(kite::KtG::drawFramerate * ANIMATE_TIME));
  _xpPerTick = _xpTicks > 0 ? _addXP / _xpTicks : _addXP;
  _animate = true;
  tickStart();
}

void LevelUpGem::tickStart() {
  if (!_levelUpsAt || _levelUpsAt->empty()) {
    _animate = false;
    return;
  }
  if (bar) {
    bar->set_oldValue(fraction(_currXP, _levelUpsAt->front()));
    bar->set_newValue(bar->oldValue);
  }
}

void LevelUpGem::tick() {
  _currXP += _xpPerTick;
  _xpTicks -= 1;
  if (_levelUpsAt && !_levelUpsAt->empty()) {
    const double threshold = _levelUpsAt->front();
    if (bar) bar->set_newValue(fraction(_currXP, threshold));
    if (_currXP >= threshold) {
      _currXP -= threshold;
      levelUp(true);
      _levelUpsAt->erase(_levelUpsAt->begin());
      tickStart();
    }
  }
  if (_xpTicks <= 0) _animate = false;
}

void LevelUpGem::setValues(double oldValue, double newValue) {
  if (!bar) return;
  bar->set_oldValue(oldValue);
  bar->set_newValue(newValue);
}

void LevelUpGem::onClick() {
  kite::addons::ui::KtUI::event(CLICK_EVENT, self<LevelUpGem>(),
                                char_ ? vellum::core::Dynamic(Ref<vellum::core::Object>(char_))
                                      : vellum::core::Dynamic());
}

void LevelUpGem::updateCharLevel(int32_t level) {
  if (!char_) return;
  levelText(level == -1 ? char_->get_level() : level, true);
}

void LevelUpGem::updateCharName(const std::string& name) {
  if (!txt_name) return;
  txt_name->set_text(name);
  fitName();
}

void LevelUpGem::fitName() {
  if (!txt_name || !btn) return;
  const double room = whole(btn->x + btn->get_width() - txt_name->x - UU::pt600(3));
  if (room > 0) UU::fitOneLine(*txt_name, room, _nameSize, 0, UU::pt600(1));
}

void LevelUpGem::fitLevelUp() {
  if (!txt_levelup || !bar) return;
  constexpr double gutters = 2 * vellum::text::TextLayout::GUTTER;
  // One line: on a narrow bar "Level up x2" takes smaller letters rather than a second line
  // below the card's edge.
  txt_levelup->set_x(bar->x);
  txt_levelup->set_fieldWidth(bar->get_width());
  txt_levelup->set_wordWrap(false);
  UU::fitOneLine(*txt_levelup, bar->get_width() - gutters, _levelUpSize, bar->get_height(),
                 UU::pt600(1));
  // Wider than the bar still at the smallest letters: the line reaches left over the icon,
  // its end kept at the bar's, and no further than the card's edge.
  const double need = (txt_levelup->textField ? txt_levelup->textField->get_textWidth() : 0) + gutters;
  const double right = bar->x + bar->get_width();
  if (need > bar->get_width() && btn) {
    const double left = whole(std::max(btn->x + UU::pt600(2), right - need));
    txt_levelup->set_x(left);
    txt_levelup->set_fieldWidth(right - left);
    txt_levelup->set_wordWrap(false);
    txt_levelup->calcFrame(true);
  }
  // The letters, not the text's box, centred on the bar as drawn (its flash reaches past it):
  // they start inside the field's gutter.
  const double letters = txt_levelup->textField ? txt_levelup->textField->get_textHeight()
                                                : txt_levelup->get_height();
  const double drawn = bar->_newBar ? bar->_newBar->get_height() : bar->get_height();
  txt_levelup->set_y(std::round(bar->y + (drawn - letters) / 2 - vellum::text::TextLayout::GUTTER));
}

void LevelUpGem::updateCharIcon() {
  if (!char_ || !icon) return;
  auto& hub = omni();
  const double h = styleHeight(iconName());
  const double scale = h > 0 ? std::max(1.0, btn->get_height() - UU::pt600(4)) / h : -1;
  const double itemH = styleHeight("item_big");
  Ref<kite::KtSprite> fresh =
      Ref<Factory_Defender>(hub.factory_defender)
          ->getIcon(char_, nullptr, false, itemH <= txt_levelup->get_height(), true, -1, scale);
  // The new icon takes the old one's place whole: a copy of its frames alone kept the old
  // colour layers, which an entity sprite draws as sprites of their own.
  fresh->set_x(icon->x);
  fresh->set_y(btn->y + (btn->get_height() - fresh->get_height()) / 2);
  fresh->scrollFactor->set(icon->scrollFactor->x, icon->scrollFactor->y);
  const Ref<kite::KtSprite> old = icon;
  icon = fresh;
  if (!replace(old, fresh)) add(fresh);
  old->destroy();
}

std::pair<Ref<Item>, Ref<Item>> LevelUpGem::shownItems() {
  auto party = Ref<PartyData>(omni().party_data);
  Ref<InventoryEntry> a, b;
  if (char_->get_charClass() == "mcguffin") {
    a = party->getEquippedItem(char_, 0, std::nullopt);
    b = party->getEquippedItem(char_, 1, std::nullopt);
  } else {
    a = party->getEquippedItem(char_, std::nullopt, enums::ItemClass::Weapon);
    b = party->getEquippedItem(char_, std::nullopt, enums::ItemClass::Armor);
  }
  return {a ? party->fetchItem(a) : nullptr, b ? party->fetchItem(b) : nullptr};
}

void LevelUpGem::showEquipment() {
  showGold(false);
  if (!bar) return;
  txt_levelup->set_visible(false);
  bar->set_visible(false);
  auto [first, second] = shownItems();
  // Beside a tall icon the centred power would hang over the card's bottom edge.
  const double lowest = btn->y + btn->get_height() - UU::pt600(2);
  auto show = [lowest](const Ref<Item>& item, const Ref<KtUISprite>& sprite, const Text& text) {
    sprite->set_visible(static_cast<bool>(item));
    text->set_visible(static_cast<bool>(item));
    if (!item) return;
    text->set_text(powerText(item));
    text->set_y(std::min(text->y, lowest - lineHeight(text)));
  };
  show(first, icon_item1, txt_item1);
  show(second, icon_item2, txt_item2);
}

void LevelUpGem::addSelecter(const Ref<kite::KtSprite>& frame) {
  remove(tiny_speech, true);
  remove(tiny_speech_txt, true);
  add(frame);
  add(tiny_speech);
  add(tiny_speech_txt);
}

void LevelUpGem::removeSelecter(const Ref<kite::KtSprite>& frame) { remove(frame, true); }

void LevelUpGem::showPoints(int32_t points_, bool) {
  for (const Ref<kite::KtSprite>& w : std::initializer_list<Ref<kite::KtSprite>>{
           icon_item2, icon_item1, txt_item1, txt_item2})
    if (w) w->set_visible(false);
  if (points_ != -1) {
    points = points_;
  } else if (char_) {
    points = char_->get_spendablePoints();
  }
  if (bar) bar->set_visible(true);
  tiny_speech_txt->set_x(whole(tiny_speech->x + (tiny_speech->get_width() - tiny_speech_txt->get_width()) / 2));
  const bool shown = bar && points > 0;
  if (shown) tiny_speech_txt->set_text(std::to_string(points));
  tiny_speech->set_visible(shown);
  tiny_speech_txt->set_visible(shown);
  if (_gold) {
    showGold(true);
  } else {
    showGold(false);
    txt_levelup->set_text("");
  }
}

void LevelUpGem::showGold(bool show) {
  if (!gold) return;
  if (show) _gold = true;
  gold->set_visible(show);
}

bool LevelUpGem::isGold() { return gold && gold->visible; }

bool LevelUpGem::hasLevelUp() { return _levelups > 0 && isGold(); }

void LevelUpGem::showLevelUp() {
  if (!char_ || _levelups <= 0) return;
  showGold();
  showPoints();
  txt_levelup->set_text(_levelups < 2
                            ? UU::sysTxt("$MISC_LEVEL_UP!", "", true)
                            : UU::sysTxt("$MISC_LEVEL_UPX", "", true) + std::to_string(_levelups));
  fitLevelUp();
  txt_levelup->set_visible(true);
}

void LevelUpGem::levelUp(bool playSound) {
  if (!char_) return;
  if (playSound && SoundManager::GAME) SoundManager::GAME->playRandomSFX("level_up");
  // The level reached: the count's start plus the levels gained with this one (the model
  // already holds the final level while the count runs).
  const int32_t reached = _startLevel + _countLevels + 1;
  auto params = vellum::core::Dynamic::array(
      {char_->get_charClass(), std::to_string(reached),
       std::string(char_->get_isHero() ? "true" : "false"),
       std::string(char_->class_ptr && char_->class_ptr->isMcguffin ? "true" : "false")});
  kite::addons::ui::KtUI::event(LEVEL_UP_EVENT, self<LevelUpGem>(), vellum::core::Dynamic(), params);
  _levelups += 1;
  _countLevels += 1;
  updateCharLevel(_startLevel + _countLevels);
  showLevelUp();
}

}  // namespace com::corvanta::vexil
