/*
 * Builds a HUD panel from its own layout and fills it from the enemy passed to show(). Set-up runs
 * in stages: loadLayout reads the widgets, deferredPostLoad runs the layout's held-back second
 * pass, and init() swaps the loaded bar widgets for a health bar. show() and showHealth() call
 * build() first, which completes a panel that was left empty. show() keeps the enemy in
 * currentEnemy, renews the icon and texts, then hands over to showEnemyStats and
 * refreshStatusEffects. update() later reads currentEnemy and the icon lists made there to keep an
 * open tooltip current or close it.
 */
#include "vexil/hud/UI_BattleEnemyMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySprite.h"
#include "lexicon/Replace.h"
#include "vellum/text/TextFormat.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemyAttack.h"
#include "vexil/creatures/EnemyAttackStats.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/creatures/EnemyStats.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/StatusIcons.h"
#include "vexil/hud/HudHelpers.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleMenu.h"
#include "vexil/party/Character.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/ui/UI_StatTextIcon.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Layout arithmetic below goes through this so that widgets land on whole coordinates.
int32_t trunc(double v) { return Conventions::toInt(v); }

// Prints at most 15 significant digits without trailing zeros: 12.0 reads "12", and 0.1 * 3 reads
// "0.3" in place of 0.30000000000000004. The longest finite result, a sign, 15 digits, a point and
// a three-digit exponent, takes 22 characters and fits the buffer.
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

template <typename T>
Ref<T> assetAs(KtUI& ui, const std::string& name) {
  // Callers test the result before using it, so a layout may leave a widget out.
  return cast<T>(ui.getAsset(name));
}

}  // namespace

// Puts the panel back into its unbuilt state, then loads the layout at once or, with `now` false,
// leaves that to build().
void UI_BattleEnemyMenu::init(IEventGetter* receiver, const Ref<KtUI>& owner,
                              const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                              bool now) {
  xml.reset();
  _init = false;
  _layoutLoaded = false;
  statTextIcons = nullptr;
  statusIcons = nullptr;
  // The base gets an empty element because loadLayout reads the real one, after the point scale
  // below is known.
  KtUI::init(XmlElement(), receiver, owner, tongue);
  // Copied before loadLayout so that the scale is in place while the widgets are read. The empty
  // _loadPointSize override keeps the panel's own layout from setting another.
  if (auto outer = mostSuperIndex(owner)) {
    _pointX = outer->_pointX;
    _pointY = outer->_pointY;
  }
  if (now) loadLayout();
}

// The first pass only. The element stays in `xml` afterwards, and a filled `xml` means the second
// pass is still owed; deferredPostLoad takes it and clears it.
void UI_BattleEnemyMenu::loadLayout() {
  _layoutLoaded = true;
  xml = KtUI::readLayout(LAYOUT_ID);
  load(*xml);
  leaf = KtUI::getLeafUIState();
  region = assetAs<kite::addons::ui::KtUIRegion>(*this, "region_enemy_info");
}

Ref<KtUI> UI_BattleEnemyMenu::mostSuperIndex(const Ref<KtUI>& ui) {
  return UI_BattleCharacterMenu::mostSuperIndex(ui);
}

// Starts the second pass when the layout around the panel reports "post_load". The event goes on
// to the base class in either case.
void UI_BattleEnemyMenu::getEvent(const std::string& name, const Sender& sender,
                                  const Dynamic& data, const Params& params) {
  if (name == "post_load" && xml) {
    auto ui = std::dynamic_pointer_cast<KtUI>(static_cast<std::shared_ptr<IKtUIWidget>>(sender));
    // The panel's own "post_load" does not count, since it says nothing about the enclosing
    // layout. Accepted senders are a root layout, a UI_BattleMenu, or a layout whose receiver is
    // one.
    if (ui && ui.get() != this &&
        (ui->get_isRoot() || cast<UI_BattleMenu>(ui) ||
         dynamic_cast<UI_BattleMenu*>(ui->get_receiver())))
      deferredPostLoad();
  }
  KtUI::getEvent(name, sender, data, params);
}

void UI_BattleEnemyMenu::deferredPostLoad() {
  // A further "post_load" has no layout left to complete.
  if (!xml) return;
  // Copied and cleared before the pass runs, so a "post_load" raised during it finds `xml` empty
  // and cannot start the pass again.
  const XmlElement root = *xml;
  xml.reset();
  // The second pass places the widgets at their layout places; the enclosing layout has
  // already moved the panel, so the pass runs at the origin and the panel moves back after.
  const double atX = x, atY = y;
  set_x(0);
  set_y(0);
  // The qualified call below goes past the override of _postLoad; the flag also lets through a
  // virtual call to it made from within the pass.
  _deferring = true;
  KtUI::_postLoad(root);
  _deferring = false;
  set_x(atX);
  set_y(atY);
}

// Does nothing outside deferredPostLoad, so a second pass asked for during load() is dropped and
// the widgets wait for the enclosing layout.
void UI_BattleEnemyMenu::_postLoad(const XmlElement& root) {
  if (_deferring) KtUI::_postLoad(root);
}

void UI_BattleEnemyMenu::addInPlace(const Ref<KtSprite>& sprite) {
  // The panel's offset is already in the widgets' places the sprite was placed from; adding
  // moves a member by the panel's own place, so the place is put back.
  const double atX = sprite->x, atY = sprite->y;
  add(sprite);
  // With the panel at x 100 and a sprite placed at x 130, adding would leave it at 230; this puts
  // it back at 130.
  sprite->set_x(atX);
  sprite->set_y(atY);
}

// Needs the layout's widgets in _asset_index, so it must follow loadLayout. Marking _init at the
// end is what makes built() true and later calls of build() return at once.
void UI_BattleEnemyMenu::init() {
  if (_init) return;
  auto find = [this](const std::string& name) {
    auto it = _asset_index.find(name);
    return it == _asset_index.end() ? nullptr : it->second;
  };
  auto bar = cast<kite::addons::ui::KtUISprite>(find("enemy_health_bar"));
  auto type = cast<KtUIText>(find("enemy_health_bar_type"));
  auto amount = cast<KtUIText>(find("enemy_health_bar_amount"));
  // The lookups above come first because removal takes the widgets from the panel. The local
  // references keep them alive for makeHealthBar.
  for (const char* n : {"enemy_health_bar", "enemy_health_bar_type", "enemy_health_bar_amount"})
    removeAsset(n, false);
  if (bar) {
    healthBar = HudHelpers::makeHealthBar(bar, type, amount);
    if (healthBar) addInPlace(healthBar);
  }
  // The sample text only lends its style: it is copied here, before the text is removed, and
  // showEnemyStats applies the copy to its rows. Without the sample, textDef stays null and the
  // rows keep their default style.
  if (auto base = assetAs<KtUIText>(*this, "enemy_base_text"))
    textDef = kite::addons::ui::FontDef::copyFromKtText(base);
  removeAsset("enemy_base_text", true);
  _init = true;
}

// Finishes the set-up on demand. A panel with its layout loaded only needs init(); one made
// without it goes through loading and the second pass first.
void UI_BattleEnemyMenu::build() {
  if (_init) return;
  if (!_layoutLoaded) {
    // Loaded at the origin as the enclosing layout loads a panel, whose second pass has been
    // and gone, so this one's runs at once.
    const double atX = x, atY = y;
    set_x(0);
    set_y(0);
    loadLayout();
    set_x(atX);
    set_y(atY);
    deferredPostLoad();
    if (!visible) {
      // Its widgets hidden and inactive one by one, as hiding the panel at open left them.
      set_visible(set_active(true));
      // show() builds only for a real enemy, so this call does not lead back into build(). It also
      // sets currentEnemy to null, which is why show() stores its enemy after build() has
      // returned.
      show(nullptr);
    }
  }
  init();
  // A panel hidden before its bar was made hides the bar as hiding the panel would have.
  if (healthBar) {
    healthBar->set_visible(visible);
    healthBar->set_active(active);
  }
  // Called last, when the bar exists and its visibility matches the panel's. A direct call of
  // init() does not reach it.
  if (onBuilt) onBuilt();
}

bool UI_BattleEnemyMenu::set_visible(bool value) { return KtUI::set_visible(value); }

// exaltShape counts from 1 and frames from 0, so shape 3 shows frame 2. A null enemy, one that is
// not exalted or a panel without an icon changes nothing.
void UI_BattleEnemyMenu::showExaltFrame(const Enemy& e) {
  if (e && e->isExalted && iconSprite && iconSprite->animation)
    iconSprite->animation->set_frameIndex(e->exaltShape - 1);
}

// With an enemy, fills the whole panel. With null it hides the panel and drops currentEnemy, which
// also stops the tooltip work in update(), while texts, icon and rows keep their last content.
void UI_BattleEnemyMenu::show(const Enemy& e) {
  // Must come before the assignment below, as building a hidden panel passes through show(nullptr)
  // and would clear currentEnemy.
  if (e) build();
  currentEnemy = e;
  set_visible(set_active(e != nullptr));
  if (auto panel = getAsset("selected_panel")) panel->set_visible(e != nullptr);
  if (!e) return;
  auto title = assetAs<KtUIText>(*this, "enemy_title");
  auto levelText = assetAs<KtUIText>(*this, "enemy_level");
  auto iconRegion = getAsset("enemy_icon");
  auto flavorTitle = assetAs<KtUIText>(*this, "enemy_flavor_title");
  auto flavorText = assetAs<KtUIText>(*this, "enemy_flavor_text");

  if (levelText)
    levelText->set_text(lexicon::Replace::flags(UU::sysTxt("$MISC_LEVEL_X", "fu", true),
                                                std::vector<std::string>{"<X>"},
                                                std::vector<std::string>{Conventions::print(e->level)}));
  // The icon is made anew on each call, even for the same enemy. If the factory does not know the
  // type, the panel is left without one.
  if (iconSprite) {
    remove(iconSprite, true);
    iconSprite->destroy();
    iconSprite = nullptr;
  }
  auto hub = OmniData::OMNI;
  // Only a type the factory knows: its fallback icon takes the height as a scale.
  const std::string type = e->name.value_or(std::string());
  if (hub && hub->factory_enemy && iconRegion && !type.empty() &&
      hub->factory_enemy->getEnemyParams(type)) {
    iconSprite = hub->factory_enemy->getIcon(type, -1,
                                             iconRegion->get_height(), false, false, 1);
  }
  if (iconSprite && iconRegion) {
    auto pixels = iconSprite->updateFramePixels();
    // Without frame pixels the rectangle is empty and both offsets become 0.
    const auto bounds = pixels ? UU::transparentBounds(*pixels) : vellum::geom::Rectangle();
    iconSprite->offset->x = -trunc(bounds.x * 0.5);
    iconSprite->offset->y = bounds.y;
    // Centres the icon in its region: a region at x 100 and 80 wide with an icon 50 wide gives 100
    // + 30 * 0.5 = 115.
    iconSprite->set_x(trunc(iconRegion->x + (iconRegion->get_width() - iconSprite->get_width()) * 0.5));
    iconSprite->set_y(trunc(iconRegion->y + (iconRegion->get_height() - iconSprite->get_height()) * 0.5));
    addInPlace(iconSprite);
    showExaltFrame(e);
  }
  if (title) title->set_text(UU::sysTxt(e->flavorName.value_or(std::string()), "", true));
  const std::string flavour = UU::sysTxt(e->flavorText.value_or(std::string()), "", true);
  // Splits the flavour at '|': "Grub|Slow|Old" puts "Grub" in the title and "Slow" in the text,
  // and further parts are not shown. Without a '|' the whole string is the title and the text is
  // emptied, so nothing of the previous enemy stays.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = flavour.find('|', start);
    parts.push_back(flavour.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (flavorTitle) flavorTitle->set_text(!parts.empty() ? parts[0] : std::string());
  if (flavorText) flavorText->set_text(parts.size() >= 2 ? parts[1] : std::string());
  if (healthBar) {
    // The maximum goes first, so the amount is set against this enemy's and not the previous
    // one's.
    healthBar->set_max(e->get_maxHealth());
    healthBar->set_amount(e->health);
  }
  showEnemyStats(e);
  refreshStatusEffects(e);
}

// The light refresh for a health change: only the bar and the exalt frame follow, while texts,
// rows and currentEnemy stay as show() left them.
void UI_BattleEnemyMenu::showHealth(const Enemy& e) {
  if (!e) return;
  build();
  if (healthBar) {
    healthBar->set_max(e->get_maxHealth());
    healthBar->set_amount(e->health);
  }
  showExaltFrame(e);
}

void UI_BattleEnemyMenu::refreshStatusEffects(const Enemy& e) {
  auto area = getAsset("region_enemy_stats_right");
  // The previous list goes in and the returned one replaces it, so update() looks its icons up in
  // the latest list.
  statusIcons = StatusIcons::updateStatus(self<UI_BattleEnemyMenu>(), area, statusIcons, e);
}

// ---- stat rows

std::vector<UI_BattleEnemyMenu::Row> UI_BattleEnemyMenu::buildRows(EnemySprite& e) {
  // The order of the pushes is the order on screen, since showEnemyStats fills its grid from index
  // 0. An enemy without stats gets no rows.
  std::vector<Row> rows;
  if (!e.stats) return rows;
  const EnemyStats& s = *e.stats;
  if (s.walk_speed > 0 && !e.checkHasType("stationary")) rows.push_back({"walk_speed", s.walk_speed, "", {}});
  const auto& attacks = e.getAttacksUnsafe();
  const bool hasAttacks = e.get_hasAttacks() && attacks && !attacks->empty();
  bool hasSpell = false;
  if (hasAttacks) {
    for (const auto& a : *attacks)
      if (a && a->isSpell) hasSpell = true;
    const auto& first = attacks->front();
    // Only the first attack feeds the damage and range rows: an attack stat of 10 with a damage
    // factor of 1.5 shows 15. A product that rounds to 0 drops the damage row, but the range row
    // still appears if some attack is a spell.
    const int32_t dmg = first ? Conventions::roundInt(s.attack * first->damage) : 0;
    if (dmg > 0) rows.push_back({"attack_enemy", static_cast<double>(dmg), "", {}});
    auto* enemyFirst = dynamic_cast<EnemyAttack*>(first.get());
    if ((hasSpell || dmg > 0) && enemyFirst && enemyFirst->stats)
      rows.push_back({"range", enemyFirst->stats->range, "", {}});
  }
  // This value is text, so it is shown as written: an off time of 3 and an on time of 2 read
  // "3,2".
  if (e.doesPhase)
    rows.push_back({"phasing",
                    Conventions::print(e.phaseOffMax) + "," + Conventions::print(e.phaseOnMax), "", {}});
  int32_t spellCount = 0;
  if (hasAttacks) {
    for (const auto& a : *attacks) {
      if (!a) continue;
      if (a->type && *a->type == "counter_melee")
        rows.push_back({"thorns", a->damage * s.attack, "", {}});
      else if (a->isSpell || a->isHelp) {
        ++spellCount;
        // A help attack also earns the spell row, so an enemy that only heals has one. The range
        // row was decided above, where only isSpell counted.
        hasSpell = true;
      }
    }
  }
  // hasSpell becomes true only inside the hasAttacks blocks, so `attacks` can be dereferenced here
  // without another test.
  if (hasSpell) {
    std::string tip = UU::sysTxt("$STAT_DESC_SPELLS");
    for (const auto& a : *attacks) {
      if (!a) continue;
      if (a->isSpell)
        tip += "\n" + EnemyTexts::getEnemyAttackSpellDesc(dynamic_cast<EnemyAttack*>(a.get()),
                                                          e.level, e.level, e.getDifficulty());
      else if (a->isHelp)
        tip += "\n" + UU::sysTxt("$MISC_HEAL", "fu") + ": " + numberText(a->damage * s.attack) +
               " " + UU::sysTxt("$MISC_HP_SHORT", "u");
    }
    rows.push_back({"spell", static_cast<double>(spellCount), tip, {}});
  }
  if (e.get_hasStrongs() || e.get_hasImmunities()) {
    // One row covers both kinds: two strongs and one immunity show 3, and the tooltip then
    // describes them in two sections.
    const int32_t n = (e.get_hasStrongs() ? e.countStrongs() : 0) +
                      (e.get_hasImmunities() ? e.countImmunities() : 0);
    if (n > 0) {
      std::string tip = UU::sysTxt("$STAT_DESC_STRONGS") + "\n";
      const std::string g = EnemyTexts::getStrong(nullptr, &e);
      if (!g.empty()) tip += "\n" + g;
      const std::string i = EnemyTexts::getImmune(nullptr, &e);
      if (!i.empty()) tip += "\n" + i;
      rows.push_back({"strong", static_cast<double>(n), tip, {}});
    }
  }
  if (e.get_hasWeaks() && e.countWeaks() > 0) {
    std::string tip = UU::sysTxt("$STAT_DESC_WEAKS") + "\n";
    const std::string w = EnemyTexts::getWeak(nullptr, &e);
    if (!w.empty()) tip += "\n" + w;
    rows.push_back({"weak", static_cast<double>(e.countWeaks()), tip, {}});
  }
  // The barrier row replaces both armour rows for an exalted enemy. It shows what is left of the
  // boost limit: a limit of 5 with an exalt level of 2 gives 3. The limit is 5 when no level-up
  // table is loaded.
  if (e.isExalted) {
    auto hub = OmniData::OMNI;
    const int32_t maxBoost = hub && hub->level_up_table ? hub->level_up_table->MAX_BOOST : 5;
    rows.push_back({"barrier", static_cast<double>(maxBoost - e.mcguffinExaltLevel), "", {}});
  } else {
    if (s.armor_abs > 0) rows.push_back({"armor_abs", s.armor_abs, "", {}});
    if (s.armor_mult > 0) rows.push_back({"armor_mult", s.armor_mult, "", {}});
  }
  if (s.regen_abs > 0) rows.push_back({"regen_abs", s.regen_abs, "", {}});
  if (s.regen_mult > 0) rows.push_back({"regen_mult", s.regen_mult, "", {}});
  // Needs a target that has a character. Its name goes into the tooltip, and `special` carries the
  // class and handle joined by a dash for the row widget.
  if (!e.isStationary) {
    if (auto target = e.getMcguffinTarget(); target && target->character) {
      auto& c = *target->character;
      Row row{"final_hit", e.stats->get_final_hit(),
              lexicon::Replace::flags(UU::sysTxt("$STAT_DESC_FINAL_HIT", "", true),
                                      std::vector<std::string>{"<FINAL_HIT_TARGET>"},
                                      std::vector<std::string>{c.get_name()}),
              c.get_charClass() + "-" + c.get_handle()};
      rows.push_back(row);
    }
  }
  return rows;
}

// Up to eight rows come from the table, which gives at least n places in one or two columns: 3
// rows take 2 columns of 2, 5 rows take 2 of 3. Beyond eight, columns of four are added: 9 rows
// need ceil(2.25) = 3 columns.
UI_BattleEnemyMenu::Grid UI_BattleEnemyMenu::gridFor(size_t n) {
  static constexpr Grid TABLE[9] = {{0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 2},
                                    {2, 3}, {2, 3}, {2, 4}, {2, 4}};
  if (n <= 8) return n == 0 ? Grid{0, 0} : TABLE[n];
  return {Conventions::ceilInt(static_cast<double>(n) * 0.25), 4};
}

// Lays the rows from buildRows onto a pool of widgets that is made on the first call and reused
// afterwards. The icon is handled before the regions are tested, so it follows the enemy even in a
// layout without them.
void UI_BattleEnemyMenu::showEnemyStats(const Enemy& e) {
  if (!e) return;
  const auto rows = buildRows(*e);
  if (iconSprite && iconSprite->animation) {
    if (e->isExalted) {
      showExaltFrame(e);
    } else {
      // Either kind of armour picks the armoured icon. An exalted enemy never gets here, because
      // playing an animation would replace its exalt frame.
      const bool armour = e->stats && (e->stats->armor_abs > 0 || e->stats->armor_mult > 0);
      iconSprite->animation->play(armour ? "icon_armor" : "icon_naked", true, false, 0);
    }
  }
  auto left = getAsset("region_enemy_stats_left");
  auto center = getAsset("region_enemy_stats_center");
  if (!left || !center) return;
  const size_t n = rows.size();
  const Grid grid = gridFor(n);
  // A quarter of the region's height per row, as gridFor stacks at most four. At height 120 with a
  // gap of 2 the cell is 30 and the icon 28.
  const int32_t cellH = trunc(left->get_height() * 0.25);
  const int32_t gap = trunc(UU::pt600(2));
  const int32_t size = cellH - gap;
  // Made once, with the size worked out on this first call. "TEST", "attack" and the amount 1 only
  // fill the widgets until a real row is assigned below.
  if (!statTextIcons) {
    statTextIcons = std::make_shared<std::vector<Ref<UI_StatTextIcon>>>();
    for (size_t i = 0; i < POOL_SIZE; ++i) {
      auto text = make<KtUIText>(0.0, 0.0, 3.0 * size, std::string("TEST"));
      if (textDef) {
        if (textDef->format) textDef->format->align = vellum::text::TextFormatAlign::LEFT;
        textDef->applyKt(text);
      }
      auto row = make<UI_StatTextIcon>(left->x, left->y, static_cast<double>(size), text,
                                       std::string("attack"), 1.0);
      row->set_amount(1);
      row->setTextHeight(std::max(UU::pt600(16), double(trunc(size * 0.8))));
      statTextIcons->push_back(row);
      addAsset(row, "enemy_stat_" + Conventions::print(static_cast<int32_t>(i)), "enemy_info");
    }
  }
  const int32_t gaps = std::max(grid.perCol - 1, 0);
  // Centres the block vertically. At height 120, two rows of 28 with one gap of 2 take 58, so it
  // starts 31 down. The clamp on `gaps` keeps an empty grid from counting -1 gaps.
  const double y0 =
      left->y + trunc((left->get_height() - (size * grid.perCol + gaps * gap)) * 0.5);
  double x0 = 0, xStep = 0;
  if (grid.numCols == 1) {
    // A single column is centred over the left and centre regions together, taking a row as 2 *
    // size wide: a span of 160 with size 28 gives an inset of 52.
    x0 = trunc(left->x + ((center->x + center->get_width()) - left->x - 2 * size) * 0.5);
  } else {
    // Two or more columns stand one left-region width apart.
    x0 = trunc(left->x + (left->get_width() - 2 * size) * 0.5);
    xStep = trunc(left->get_width());
  }
  // Hidden first, so an enemy with fewer rows does not keep the last rows of the one before.
  for (const auto& w : *statTextIcons) w->set_visible(false);
  size_t idx = 0;
  for (int32_t col = 0; col < grid.numCols; ++col) {
    const double x = x0 + col * xStep;
    double y = y0;
    for (int32_t place = 0; place < grid.perCol; ++place) {
      // Filling goes column by column: five rows in a grid of 2 by 3 put three in the first column
      // and two in the second. Rows beyond the pool's size are not shown.
      if (idx >= n || idx >= statTextIcons->size()) break;
      const Row& r = rows[idx];
      auto& w = (*statTextIcons)[idx];
      w->set_visible(true);
      w->set_x(x);
      w->set_y(y);
      // Set before the stat so that it is in place when set_stat runs. Rows without a special get
      // an empty string, which clears the value a reused widget held.
      w->special = r.special.value_or(std::string());
      w->set_stat(r.stat);
      if (const double* d = std::get_if<double>(&r.value))
        w->set_amount(*d);
      else
        w->set_text(std::get<std::string>(r.value));
      w->set_tooltip(r.tooltip);
      y += cellH;
      ++idx;
    }
  }
}

// ---- tooltip check

void UI_BattleEnemyMenu::update(double elapsed) {
  KtUI::update(elapsed);
  if (!currentEnemy || !leaf) return;
  auto tips = leaf->get_tooltips();
  // A tooltip shows while `current` is an entry, the first one included.
  if (!tips || tips->current < 0) return;
  // `hide` stays true unless the tooltip belongs to a status icon or a stat row, or stands outside
  // the region. `seen` records that the enemy has at least one effect.
  bool hide = true, seen = false;
  if (const auto& effects = currentEnemy->getStatusEffectsUnsafe()) {
    for (const auto& effect : *effects) {
      if (!effect) continue;
      auto icon =
          StatusIcons::getStatusEffectIcon(self<UI_BattleEnemyMenu>(), effect->type, statusIcons);
      seen = true;
      if (icon && tips->doesCurrentTooltipBelongTo(icon)) {
        const std::string text = StatusIcons::getStatusDescription(*effect);
        if (tips->tooltip) {
          tips->tooltip->set_body(text);
          // The box's own text widget, or the screen keeps the old time.
          if (tips->tooltip->_bodyText) tips->tooltip->_bodyText->set_text(text);
        }
        const auto i = static_cast<size_t>(tips->current);
        // The list entry takes the same text, so the entry and the visible box agree. The index is
        // tested because `current` may lie past the end of the list.
        if (i < tips->list.size() && tips->list[i].data) tips->list[i].data->body = text;
        hide = false;
      }
    }
  }
  if (statTextIcons)
    for (const auto& row : *statTextIcons)
      if (row && tips->doesCurrentTooltipBelongTo(row)) hide = false;
  // Only the tooltip's own x and y are compared with the region; one placed outside it is left
  // open.
  if (tips->tooltip && region) {
    const double tx = tips->tooltip->x, ty = tips->tooltip->y;
    if (tx < region->x || tx > region->x + region->get_width() || ty < region->y ||
        ty > region->y + region->get_height())
      hide = false;
  }
  // The tooltip belongs to no current icon or row, for instance because its effect has ended, so
  // it closes and the icons are brought up to date.
  if (hide && seen) {
    tips->hideCurrent();
    refreshStatusEffects(currentEnemy);
  }
}

void UI_BattleEnemyMenu::destroy() {
  KtUI::destroy();
  // Cleared in place before the pointers are dropped, so another holder of the same shared list
  // finds it empty too.
  if (statTextIcons) statTextIcons->clear();
  if (statusIcons) statusIcons->clear();
  leaf = nullptr;
  region = nullptr;
  currentEnemy = nullptr;
  statTextIcons = nullptr;
  statusIcons = nullptr;
  textDef = nullptr;
  xml.reset();
  healthBar = nullptr;
  iconSprite = nullptr;
  onBuilt = nullptr;
  _init = true;  // nothing to build once gone
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_BattleEnemyMenu,
                    "com.corvanta.vexil.UI_BattleEnemyMenu", kite::addons::ui::KtUI) {}
