/*
 * Fills and drives the battle screen's panel for one selected defender: name, level, items,
 * portrait, status icons, stats or traits, targeting, boost and recall. The order of life is init,
 * the layout load, deferredPostLoad, which places and skins the widgets and leaves the panel
 * hidden, then showDefender for a selection. The load happens inside init, in build, or ahead of
 * it in buildStep. selectedDefender is what update and the boost hover work on between selections;
 * boostMenuVisible and boostButNoBars decide whether setTechniqueBars may show a bar. Widgets are
 * found by name, so deferredPostLoad checks the needed names first.
 */
#include "vexil/hud/UI_BattleDefenderMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUITabMenu.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/KtUITypedButton.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/text/KtTextAlign.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vexil/battle/Recall.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/StatusIcons.h"
#include "vexil/enums/TargetType.h"
#include "vexil/hud/HudHelpers.h"
#include "vexil/hud/KtUIBoostBar.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleMenu.h"
#include "vexil/hud/UI_DefenderPreview.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/GameClock.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUITabMenu;
using kite::addons::ui::KtUIText;
using kite::addons::ui::KtUITypedButton;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The part after "target_" in the buttons' names. changeTargetFromDefender compares these with the
// result of buttonMode, so they are spelt without "est".
const char* const NORMAL_PRIORITIES[] = {"first", "last", "strong", "weak", "fast"};
// Used in place of the normal set when the unit's class has the target logic "healer".
const char* const HEALER_PRIORITIES[] = {"heal", "fight", "both"};
// Both sets together. changeTarget ignores a mode outside this list, which keeps "cheap", "boss"
// and the like independent of the priority.
const char* const ALL_PRIORITIES[] = {"first", "last", "strong", "weak", "fast",
                                      "heal",  "fight", "both"};

// Every widget the panel reads by name; the layout must have them all.
const char* const REQUIRED[] = {
    "selected_panel", "char_name", "char_lvl", "recall", "region_status", "stats_menu",
    "char_portrait", "item_0", "item_1", "item_icon_0", "item_icon_1", "boost",
    "boost_disable", "char_health_bar", "char_health_bar_type", "char_health_bar_amount"};
// Checked apart from the widgets because groups are looked up with getGroup. "boost" names both a
// widget and a group, and the layout needs the two.
const char* const REQUIRED_GROUPS[] = {"info", "target", "boost"};

// May be null, so callers test it and fall back or return early.
OmniData* hub() {
  return OmniData::OMNI.get();
}

// Null without a leaf UI state; updateItem then sets up the icon without a tooltip.
Ref<kite::addons::ui::KtUITooltipManager> tooltipManager() {
  auto* state = KtUI::getLeafUIState();
  return state ? state->get_tooltips() : nullptr;
}

// The anchor of every tooltip of the panel: to the left of the widget, centred on it.
Ref<kite::addons::ui::Anchor> leftAnchor() {
  return make<kite::addons::ui::Anchor>(0.0, 0.0, "left", "center", "right", "center");
}

// "est" taken out everywhere: a priority's button mode.
std::string buttonMode(std::string name) {
  // The search starts again from the front after each cut, until no "est" is left: "strongest"
  // becomes "strong", "fastest" becomes "fast", and "first" stays as it is.
  for (size_t at = name.find("est"); at != std::string::npos; at = name.find("est"))
    name.erase(at, 3);
  return name;
}

// A label button's text; a button of another kind keeps its label.
void setButtonText(const Ref<KtUITypedButton>& button, const std::string& text) {
  if (auto b = cast<kite::addons::ui::KtUIButton>(button); b && b->label) b->label->set_text(text);
}

// A null reference is passed over, so the result of getAsset or cast can be handed in untested.
template <typename T>
void show(const Ref<T>& thing, bool visible) {
  if (thing) thing->set_visible(visible);
}

}  // namespace

// With `now` the layout is read and loaded here; without it the panel stays empty until build or
// buildStep.
void UI_BattleDefenderMenu::init(IEventGetter* receiver, const Ref<KtUI>& parent,
                                 const std::shared_ptr<kite::addons::ui::ILexicon>& tongue,
                                 bool now) {
  hadAnyStatusLastFrame = boostMenuVisible = boostButNoBars = false;
  char_icon = nullptr;
  _built = false;
  _loaded = now;
  KtUI::init(XmlElement(), receiver, parent, tongue);
  // Points as the outermost layout measures them.
  for (Ref<KtUI> at = parent; at; at = at->get_superIndexUI()) {
    // Each step outward overwrites the last, so the values of the outermost layout are the ones
    // that remain.
    _pointX = at->_pointX;
    _pointY = at->_pointY;
  }
  if (now) {
    // Set before the load, because getEvent starts the second pass on "post_load" only when _built
    // is true.
    _built = true;
    xml = KtUI::readLayout(LAYOUT_ID);
    load(xml);
  }
}

// Shared by build and buildStep. _loaded is set first, so the build that follows a buildStep goes
// straight to the second pass instead of loading twice.
void UI_BattleDefenderMenu::loadLayout() {
  _loaded = true;
  // The enclosing layout loads a panel at the origin and places it after.
  const double x = this->x, y = this->y;
  set_x(0);
  set_y(0);
  // The layout stays in xml after the load because deferredPostLoad hands it to _postLoad.
  xml = KtUI::readLayout(LAYOUT_ID);
  load(xml);
  set_x(x);
  set_y(y);
}

// Does whatever is still left to do: the load if buildStep has not done it, the restored
// visibility, then the second pass. A call on a built panel returns at once, and the panel ends
// hidden because deferredPostLoad hides it.
void UI_BattleDefenderMenu::build() {
  if (_built) return;
  // _built is still false during this load, so a "post_load" arriving now cannot start the second
  // pass through getEvent; build runs it itself below.
  if (!_loaded) loadLayout();
  if (_heldHidden) {
    // Shown again as it stood, so that its second pass and set-up see what a whole build sees.
    _heldHidden = false;
    visible = _shownBeforeLoad;
  }
  _built = true;
  // The enclosing layout's second pass has been and gone, so this one's runs at once. Not
  // rounded: the screen's rounding at the end of its load leaves this panel as it is.
  deferredPostLoad();
}

// Splits build over two calls, so that the load and the second pass can fall in different frames.
// The first call loads and hides, the second goes on to build, and further calls do nothing.
void UI_BattleDefenderMenu::buildStep() {
  if (_built) return;
  if (_loaded) return build();
  loadLayout();
  // Its widgets wait for their places in the second pass: not drawn before it. The flag alone:
  // showing or hiding the panel would show or hide its members too.
  _heldHidden = true;
  // Must be read before the flag is cleared on the next line; build puts this value back.
  _shownBeforeLoad = visible;
  visible = false;
}

// Throws with the widget's name instead of returning null, so a bad layout stops the set-up at
// once and the caller can use the result untested.
Ref<KtSprite> UI_BattleDefenderMenu::need(const std::string& name) {
  Ref<KtSprite> widget = getAsset(name);
  if (!widget)
    throw vellum::core::Error(std::string(LAYOUT_ID) + ": the defender panel has no widget \"" +
                              name + "\"");
  return widget;
}

Ref<KtUITabMenu> UI_BattleDefenderMenu::statsMenu() {
  return cast<KtUITabMenu>(getAsset("stats_menu"));
}

// --- events, preparation, skinning ---

void UI_BattleDefenderMenu::getEvent(const std::string& name, const Sender& sender,
                                     const Dynamic& data, const Params& params) {
  // The second pass starts on a "post_load" whose sender is a root layout, a UI_BattleMenu, or a
  // layout that has a UI_BattleMenu as its receiver. prepared keeps later events from running it
  // again. The event goes on to the base class in either case.
  if (name == "post_load") {
    auto layout = std::dynamic_pointer_cast<KtUI>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    if (_built && !prepared && layout &&
        (layout->get_isRoot() || cast<UI_BattleMenu>(layout) ||
         dynamic_cast<UI_BattleMenu*>(layout->get_receiver())))
      deferredPostLoad();
    KtUI::getEvent(name, sender, data, params);
    return;
  }
  if (name == "over_button" || name == "out_button") {
    // Hovering over "boost" drives the preview of the next boost and ends here; the same events
    // from other buttons go on to the base class.
    if (sender && sender->get_name() == std::optional<std::string>("boost")) {
      showBoostPreview(selectedDefender, name == "over_button");
      return;
    }
  }
  KtUI::getEvent(name, sender, data, params);
}

void UI_BattleDefenderMenu::deferredPostLoad() {
  // Set before the work, so a "post_load" raised during the pass cannot start it a second time.
  prepared = true;
  // The names are checked before anything is placed, so a layout that lacks one fails with a clear
  // message rather than half set up.
  for (const char* name : REQUIRED) need(name);
  for (const char* group : REQUIRED_GROUPS)
    if (!getGroup(group))
      throw vellum::core::Error(std::string(LAYOUT_ID) + ": the defender panel has no group \"" +
                                group + "\"");
  // A mode in TARGET_ICONS needs a button of its own: "first" needs "target_first".
  for (const auto& [mode, icon] : TARGET_ICONS) need(std::string("target_") + mode);
  // The second pass places the widgets at their layout places; the enclosing layout has
  // already moved the panel, so the pass runs at the origin and the panel moves back after.
  const double x = this->x, y = this->y;
  set_x(0);
  set_y(0);
  KtUI::_postLoad(xml);
  set_x(x);
  set_y(y);
  // The second pass was the last use of the parsed layout, so it is let go here.
  xml = XmlElement();
  skinMenu();
  initTargets();
  // Nothing is selected yet.
  set_visible(false);
}

// Must run after the second pass, since the sizes and places below are read from the laid-out
// stats menu.
void UI_BattleDefenderMenu::skinMenu() {
  auto menu = statsMenu();
  if (!menu) need("stats_menu");
  OmniData* h = hub();
  const bool wide = h && h->isWideScreen();
  if (auto back = menu->getBack()) {
    const std::string path =
        std::string("assets/gfx/_hd/ui/chrome/") + (wide ? "wide/" : "") + "stats_panel.png";
    // The picture is scaled to the size of the back it replaces. If it cannot be loaded, the
    // layout's own back stays.
    if (auto key = U::loadScaledImage(path, back->get_width(), back->get_height())) {
      auto sprite = make<KtUISprite>(0.0, 0.0);
      sprite->loadGraphic(kite::system::KtGraphicAsset(*key));
      menu->replaceBack(sprite);
    }
  }
  defPrev = make<UI_DefenderPreview>(static_cast<IEventGetter*>(this), self<KtUI>(),
                                     get_tongue());
  const double w = menu->get_width(), hh = menu->get_height();
  auto first = menu->getTab(std::nullopt, 0);
  auto firstSprite = std::dynamic_pointer_cast<KtSprite>(first);
  // The height of the first tab stands for the whole tab row; without a tab it is 0 and the
  // preview starts at the top of the menu.
  const double t = firstSprite ? firstSprite->get_height() : 0;
  // The preview fills 95% of the menu's width and the height under the tabs. A menu of 200 by 300
  // with tabs 30 high gives 190 by 270, placed 10 to the right and 30 down.
  defPrev->init(vellum::geom::Rectangle(0, 0, w - 0.05 * w, hh - t));
  add(defPrev);
  // Placed after adding: a member takes the group's offset when it is added.
  defPrev->set_x(menu->x + 0.05 * w);
  defPrev->set_y(menu->y + t);
  healthBar = initBar();
  // The stats tab first: a menu with no tab selected yet would show the traits.
  if (menu->get_selected_tab() < 0) menu->set_selected_tab(0);
}

// Joins three widgets of the layout into one health bar. It can run just once per layout, because
// the three names are taken out of the panel at the end and need would throw for them afterwards.
Ref<KtUIHealthBar> UI_BattleDefenderMenu::initBar() {
  auto s = cast<KtUISprite>(need("char_health_bar"));
  auto t = cast<KtUIText>(need("char_health_bar_type"));
  auto a = cast<KtUIText>(need("char_health_bar_amount"));
  if (!s || !t || !a)
    throw vellum::core::Error(std::string(LAYOUT_ID) +
                              ": \"char_health_bar\" must be a sprite and its labels texts");
  KtUIHealthBar::fitLabels(s, t, a);
  auto bar = make<KtUIHealthBar>(s, nullptr, t, a);
  // Its pieces stand inside the placed panel already; adding would offset them again.
  const double bx = bar->x, by = bar->y;
  add(bar);
  bar->set_x(bx);
  bar->set_y(by);
  for (const char* name : {"char_health_bar", "char_health_bar_type", "char_health_bar_amount"})
    removeAsset(name, false);
  return bar;
}

// --- showing a unit ---

void UI_BattleDefenderMenu::showDefender(const Defender& defender, Psi psi, Waves waveCount,
                                         bool isBossBattle) {
  // Cleared for each selection, because showMcguffin may set it further down and the last unit's
  // answer must not carry over to this one.
  boostButNoBars = false;
  show(getAsset("selected_panel"), defender != nullptr);
  if (defender) {
    selectedDefender = defender;
    // This shows the members too, so what this unit must not show is hidden after it: the boss
    // button in changeTargetFromDefender, and targeting, recall and stats in showMcguffin.
    set_visible(true);
    showBoost(true);
    showBars(true);
    showGroup("info", true);
    showGroup("target", true);
    const CharRef c = defender->character;
    if (auto name = cast<KtUIText>(getAsset("char_name"))) name->set_text(c ? c->get_name() : "");
    if (auto lvl = cast<KtUIText>(getAsset("char_lvl"))) {
      const std::string cls = c ? c->get_charClass() : std::string();
      lvl->set_text(UU::sysTxt("$MISC_LEVEL", "fu", true) + " " +
                    Conventions::print(c ? c->get_level() : 0) + " " +
                    UU::sysTxt("$CLASS_" + UU::upperText(cls), "fu", true));
      // One line over the health bar: a larger window's letters grow a little more than its
      // unit (whole sizes, whole advances), and a second line ran into the bar.
      if (_levelSize <= 0) _levelSize = lvl->get_size();
      // Fitting starts from the size read the first time. Starting from the current size would let
      // a long class name leave smaller letters behind for the units after it.
      UU::fitOneLine(*lvl, lvl->get_width(), _levelSize);
    }
    show(getAsset("recall"), true);
    updateItems(c);
    updateStatus(defender);
    updateIcon(c);
    changeTargetFromDefender(defender, isBossBattle);
    updateBoost(defender, psi.value);
    showDefenderHealth(defender, waveCount.value);
    if (defPrev) {
      defPrev->set_visible(true);
      defPrev->showStats(defender, false);
    }
    // The last unit may have been left with its boost preview on, so the bars start without one.
    for (const auto& bar : boostBars)
      if (bar) bar->setPreview(false);
    defender->forceRefreshTechBars();
    auto menu = statsMenu();
    show(menu, true);
    // Has to follow the calls above, which show the whole panel; showMcguffin takes parts of it
    // away again.
    if (defender->charClass && defender->charClass->isMcguffin) showMcguffin(defender);
    // The tab open for the last unit stays open: with traits selected, the next unit opens on its
    // traits.
    if (menu && menu->get_selected_tab() != 0)
      showTraits(defender);
    else
      showStats(defender, false);
  } else {
    // Without a selected unit, update stops refreshing the status icons and the boost hover does
    // nothing.
    selectedDefender = nullptr;
    set_visible(false);
    showBoost(false);
    showGroup("info", false);
    showGroup("target", false);
    show(char_icon, false);
    show(defPrev, false);
  }
  UU::roundThing(self<KtSprite>());
}

void UI_BattleDefenderMenu::showMcguffin(const Defender& defender) {
  auto k = defender ? defender->charClass : nullptr;
  showGroup("target", false);
  show(getAsset("recall"), false);
  show(statsMenu(), false);
  show(defPrev, false);
  // The answer comes from whoever serves the request; anything but a true boolean counts as not
  // exalted.
  const Dynamic answer = KtUI::request("isExaltedBattle", self<KtUI>(), Dynamic());
  const bool exalted = answer.kind() == Dynamic::Kind::Bool && answer.asBool();
  // The main one is ruled out of both boostable and bars, so outside an exalted battle it falls
  // through to the last branch and loses boost and bars alike.
  const bool main = defender && defender->isMainMcguffin;
  const bool boostable = !main && k && k->isBoostable;
  const bool bars = !main && k && k->showBoostBars;
  const bool ally = k && k->isAlly;
  if (exalted && main) {
    // Besides the bars hidden here, this flag makes setTechniqueBars leave them hidden and
    // switches off the boost hover preview. The boost group stays as showDefender showed it.
    boostButNoBars = true;
    showBars(false);
  } else if (boostable && ally && !bars) {
    boostButNoBars = true;
    showBars(false);
    showBoost(true);
  } else if (boostable && bars) {
    showBoost(true);
    showBars(true);
  } else if (boostable) {
    // Reached by a boostable unit that is no ally and asks for no bars; the bars keep the state
    // showDefender gave them.
    showBoost(true);
  } else {
    showBoost(false);
    showBars(false);
  }
}

void UI_BattleDefenderMenu::showDefenderHealth(const Defender& defender, int32_t waveCount) {
  if (!defender) return;
  updateSellButton(defender, waveCount);
  if (!healthBar) return;
  // The maximum goes in before the amount, so the health is set against this unit's range and not
  // the last one's. A unit without stats gets a maximum of 0.
  healthBar->set_max(defender->cStats ? defender->cStats->hp : 0);
  healthBar->set_amount(defender->health);
}

// Also selects tab 0, so hovering over the boost button moves the player from traits to stats.
void UI_BattleDefenderMenu::showStats(const Defender& defender, bool nextBoost) {
  if (defPrev && defender) defPrev->showStats(defender, nextBoost);
  if (auto menu = statsMenu()) menu->set_selected_tab(0);
}

void UI_BattleDefenderMenu::showTraits(const Defender& defender) {
  if (defPrev && defender) defPrev->showTraits(defender->character);
  if (auto menu = statsMenu()) menu->set_selected_tab(1);
}

// --- the frame ---

void UI_BattleDefenderMenu::update(double elapsed) {
  KtUI::update(elapsed);
  // While the game clock stands still the icons are left as they are.
  if (!selectedDefender || !(GameClock::elapsed > 0)) return;
  // The flag from the last frame gives one more refresh after the last status has ended; without
  // it the icons of that status would stay on the panel.
  if (selectedDefender->hasAnyStatus || hadAnyStatusLastFrame) updateStatus(selectedDefender);
  hadAnyStatusLastFrame = selectedDefender->hasAnyStatus;
}

void UI_BattleDefenderMenu::destroy() {
  _built = true;  // nothing to build once gone
  KtUI::destroy();
  selectedDefender = nullptr;
  xml = XmlElement();
  char_icon = nullptr;
  char_icon_handle.clear();
  boostBars.clear();
  defPrev = nullptr;
  healthBar = nullptr;
  if (list_status_icons) list_status_icons->clear();
}

// --- status icons, items, portrait ---

void UI_BattleDefenderMenu::updateStatus(const Defender& defender) {
  // The returned list is kept and passed in again next time, so StatusIcons can work from the
  // icons it made before.
  list_status_icons = StatusIcons::updateStatus(self<KtUI>(), getAsset("region_status"),
                                                list_status_icons, defender);
}

void UI_BattleDefenderMenu::updateItems(const CharRef& character) {
  updateItem(character, 0);
  updateItem(character, 1);
}

// Empties the slot and fills it again. No hero, or fewer items than slots, leaves the item null
// and the slot bare.
void UI_BattleDefenderMenu::updateItem(const CharRef& character, int32_t i) {
  const std::string iconName = "item_icon_" + std::to_string(i);
  Ref<KtSprite> box = getAsset("item_" + std::to_string(i));
  Ref<KtSprite> old = getAsset(iconName);
  auto tips = tooltipManager();
  // The tooltip belongs to the old icon, so it is removed while that icon can still be found by
  // name.
  if (tips && old) tips->remove(old);
  Ref<Item> item;
  if (character && character->items && i >= 0 && static_cast<size_t>(i) < character->items->size())
    item = (*character->items)[static_cast<size_t>(i)];
  if (!box) return;
  const auto size = HudHelpers::getItemIconHeight(box->get_height());
  // The old icon is taken out but not destroyed, because getIcon below receives it and may use it
  // again.
  if (old) removeAsset(iconName, false);
  if (!item) return;
  OmniData* h = hub();
  if (!h || !h->itemIndex) return;
  auto icon = h->itemIndex->getIcon(item->itemClass, item->itemType, item->level, size.isBig,
                                    size.height, cast<KtUISprite>(old), h->isSpriteModeHD());
  if (!icon) return;
  addAsset(icon, iconName);
  // Centred in the box, and after adding, since adding can shift a member by the panel's offset.
  // An icon 30 wide in a box 40 wide stands 5 in from its left edge.
  icon->set_x(box->x + (box->get_width() - icon->get_width()) * 0.5);
  icon->set_y(box->y + (box->get_height() - icon->get_height()) * 0.5);
  std::string body = GameTexts::getItemPowerStr(item);
  // The blank line is added together with the special text, so an item without one gets no empty
  // tail.
  if (const std::string special = GameTexts::getSpecialStr(item); !special.empty())
    body += "\n\n" + special;
  if (tips) {
    auto data = make<kite::addons::ui::TooltipData>();
    data->title = item->get_name();
    data->body = body;
    data->anchor = leftAnchor();
    tips->add(icon, data);
  }
}

// Two heroes with the same string look alike. Class "knight", handle "ann", a hero with the one
// colour 0xFF102030 gives "knight-ann-h-102030"; a unit that is no hero has "-g" in place of "-h".
// updateIcon uses it to see whether the portrait must change.
std::string UI_BattleDefenderMenu::lookOf(Character& hero) {
  std::string look =
      hero.get_charClass() + "-" + hero.get_handle() + (hero.get_isHero() ? "-h" : "-g");
  if (const auto colours = hero.get_colors())
    for (const auto& c : *colours) {
      char hex[12];
      // The top byte is masked off, so a colour takes exactly a dash and six digits, which with
      // the closing zero fits the buffer.
      std::snprintf(hex, sizeof hex, "-%06X",
                    static_cast<unsigned>(static_cast<uint32_t>(c) & 0xFFFFFFu));
      look += hex;
    }
  return look;
}

// The frame's height is part of the key because the crop depends on the size of the portrait box;
// the same look in a box of another height must not get the old picture.
std::string UI_BattleDefenderMenu::cropKey(Character& hero, double frameHeight) {
  return lookOf(hero) + "-" + std::to_string(Conventions::toInt(frameHeight)) + CROP_SUFFIX;
}

void UI_BattleDefenderMenu::updateIcon(const CharRef& character) {
  if (!character) return;
  const std::string handle = lookOf(*character);
  // The same look keeps its portrait, which spares the scaling and cropping below. The test for
  // char_icon matters as well: after a failed attempt it is null, and the next call tries again.
  if (char_icon && char_icon_handle == handle) return;
  if (char_icon) {
    remove(char_icon, true);
    char_icon->destroy();
    char_icon = nullptr;
  }
  Ref<KtSprite> p = getAsset("char_portrait");
  OmniData* h = hub();
  if (!p || !h || !h->factory_defender) return;
  // The height of the box serves outside the high-definition art, and also when the skin or the
  // style has no height.
  double size = p->get_height();
  if (h->isSpriteModeHD()) {
    auto g = h->factory_defender->getIconGraphic(character, nullptr, "icon", true, false, false);
    const double skin = g && g->get_skin() ? g->get_skin()->height : 0;
    const double r = h->GRAPHICS ? h->GRAPHICS->getHeight("party_character_portrait_hd") : 0;
    // The scale is worked out for the style height r, then carried over to the skin's real height.
    // With a scale of 0.5, r 200 and a skin 240 high, the size is 0.5 * 200 * 1.2 = 120, so a
    // taller skin gives a taller portrait.
    if (skin > 0 && r > 0)
      size = SquareScale::calcScale(true, true, p->get_height(), -1, "", r) * r * (skin / r);
  }
  const auto icon = h->factory_defender->getIcon(character, nullptr, true, false, false, size);
  char_icon = icon;
  if (!icon) return;
  // The icon stands on the bottom edge of the box and may rise above it: in a box at y 100 and 80
  // high, an icon 100 high starts at y 80.
  char_icon->set_y(p->y + (p->get_height() - char_icon->get_height()));
  if (char_icon->offset) char_icon->offset->x = 0;
  const bool wide = char_icon->get_width() > p->get_width();
  // Rows above the box are cut too, and the colour layers are drawn into the picture: as
  // sprites of their own they would show beyond the crop, on the frame the crop replaced.
  const int32_t above = Conventions::toInt(std::max(0.0, std::trunc(p->y - char_icon->y)));
  // With that icon `above` is 20, so its top 20 rows go and 80 remain. Layers alone are reason
  // enough to come here, since they have to be merged into the picture.
  if (wide || above > 0 || icon->_layerSprites) {
    const int32_t over =
        wide ? Conventions::toInt(std::trunc(char_icon->get_width() - p->get_width())) : 0;
    const std::string key = cropKey(*character, p->get_height());
    Ref<vellum::display::BitmapData> bitmap;
    // A crop made earlier for the same look and height is used again, without composing the frame
    // anew.
    if (kite::KtG::bitmap && kite::KtG::bitmap->checkCache(key)) {
      if (auto cached = kite::KtG::bitmap->get(key)) bitmap = cached->bitmap;
    }
    if (!bitmap) {
      // The icon's current frame, not its whole sheet.
      auto pixels = icon->composedFrame();
      // For an icon 100 wide in a box 64 wide, `over` is 36 and the window is 64. An icon that is
      // not too wide keeps its full width.
      const int32_t w = Conventions::toInt(std::trunc(char_icon->get_width() - over));
      const int32_t ph = pixels ? pixels->height() - above : 0;
      // The window across stands over the figure drawn, centred on it: the cloak hangs left of
      // the torso, and a window at the icon's right edge cut it off.
      int32_t from = over;
      if (pixels && over > 0) {
        const auto drawn = UU::transparentBounds(*pixels);
        // With the figure drawn from 30 and 60 wide, a window of 64 starts at 30 + (60 - 64) / 2 =
        // 28. The clamp to 0 and `over` keeps the window inside the picture. With nothing drawn,
        // it stays at the right edge.
        if (drawn.width > 0)
          from = std::clamp(Conventions::toInt(std::floor(drawn.x + (drawn.width - w) / 2.0)), 0,
                            over);
      }
      // Transparent: a white fill would show as a box behind the portrait.
      bitmap = make<vellum::display::BitmapData>(std::max(1, w), std::max(1, ph), true, 0u);
      // Without pixels the bitmap is a single transparent dot, as its sides are held to at least
      // 1.
      if (pixels)
        bitmap->copyPixels(*pixels, vellum::geom::Rectangle(from, above, w, ph),
                           vellum::geom::Point(0, 0), true);
    }
    // The picture goes in under the same key the cache was asked for above.
    char_icon->loadGraphic(kite::system::KtGraphicAsset(bitmap), false, 0, 0, false, key);
    icon->releaseLayers();
    // Moves the picture down by the rows cut off, so the rest does not shift: 80 + 20 puts it at
    // the top of the box at 100.
    char_icon->set_y(char_icon->y + above);
  }
  // `wide` still tells of the icon before the crop. The cropped one matches the box to within a
  // pixel and is set against its right edge; a narrower icon is centred. Adding 0.5 before floor
  // rounds to the nearest whole pixel.
  if (wide)
    char_icon->set_x(std::floor(p->x + (p->get_width() - char_icon->get_width()) + 0.5));
  else
    char_icon->set_x(std::floor(p->x + (p->get_width() - char_icon->get_width()) * 0.5 + 0.5));
  char_icon_handle = handle;
  // Positions stand as written: the panel's offset is already in the portrait box's.
  const double x = char_icon->x, y = char_icon->y;
  add(char_icon);
  char_icon->set_x(x);
  char_icon->set_y(y);
}

// --- target modes ---

void UI_BattleDefenderMenu::initTargets() {
  boostBars.clear();
  OmniData* h = hub();
  const int32_t cap = h ? h->boostCap : 0;
  // A bar the layout lacks is kept as a null entry, so that an index in boostBars still matches
  // its boost level. This is why the loops over the bars test each one.
  for (int32_t i = 0; i < cap; ++i)
    boostBars.push_back(cast<KtUIBoostBar>(getAsset("boost_bar_" + std::to_string(i))));
  auto first = need("target_first");
  // Buttons lower than 25 get no picture labels.
  if (first->get_height() < 25) return;
  for (const auto& [mode, icon] : TARGET_ICONS) {
    auto button = cast<kite::addons::ui::KtUISpriteButton>(getAsset(std::string("target_") + mode));
    if (!button) continue;
    const double bw = button->get_width(), bh = button->get_height();
    // The picture must fit the shorter side. A button of 40 by 48 is clearly tall (48 > 44) and
    // goes by its width less a margin; one of 40 by 40 goes by its height less a larger margin.
    const double size = bh > 1.1 * bw ? bw - UU::pt600(4) : bh - UU::pt600(8);
    if (!(size > 0)) continue;
    auto key = U::loadImageScaleToHeight(U::gfx(std::string("_hd/ui/doodads/stat_") + icon), size);
    if (!key) continue;
    auto label = make<KtSprite>(0.0, 0.0);
    label->loadGraphic(kite::system::KtGraphicAsset(*key));
    // set_label hands back the label it replaced, and it is destroyed here unless it is the very
    // same one.
    auto previous = button->set_label(label);
    if (previous && previous != label) previous->destroy();
    button->autoCenterLabel();
  }
  // Its twin "target_save" shows first; refreshTargetSave swaps the two later.
  if (auto unsaved = getAsset("target_unsaved")) {
    unsaved->set_active(false);
    unsaved->set_visible(false);
  }
}

void UI_BattleDefenderMenu::changeTargetFromDefender(const Defender& defender, bool isBossBattle) {
  if (!defender) return;
  const bool healer = defender->charClass && defender->charClass->targetLogic == "healer";
  setMode("");
  setMode(healer ? "target_healer" : "target_normal");
  // The enum's name is cut to the form used in the button names, so "strongest" finds
  // "target_strong".
  const std::string current = buttonMode(enums::TargetType::toString(defender->target_priority));
  auto toggle = [&](const std::string& mode, bool on) {
    if (auto b = cast<KtUITypedButton>(getAsset("target_" + mode))) b->set_toggled(on);
  };
  if (healer)
    for (const char* mode : HEALER_PRIORITIES) toggle(mode, mode == current);
  else
    for (const char* mode : NORMAL_PRIORITIES) toggle(mode, mode == current);
  if (auto boss = getAsset("target_boss")) {
    // Hidden and inactive together, so outside a boss battle the button cannot be pressed unseen.
    boss->set_active(isBossBattle);
    boss->set_visible(isBossBattle);
  }
  toggle("cheap", defender->target_cheap);
  toggle("effect", defender->target_effect);
  toggle("chance", defender->target_chance);
  toggle("bulldog", defender->target_bulldog);
  if (isBossBattle) toggle("boss", defender->target_boss);
  refreshTargetSave(defender, isBossBattle);
}

void UI_BattleDefenderMenu::refreshTargetSave(const Defender& defender, bool) {
  if (!defender || !defender->character) return;
  const Character& c = *defender->character;
  // The unit counts as saved while its priority and these four switches equal the defaults stored
  // on its character; one difference brings up the unsaved button.
  const bool saved = enums::TargetType::toString(defender->target_priority) ==
                         c.default_target_priority &&
                     defender->target_boss == c.default_target_boss &&
                     defender->target_chance == c.default_target_chance &&
                     defender->target_cheap == c.default_target_cheap &&
                     defender->target_effect == c.default_target_effect;
  auto save = cast<KtUITypedButton>(getAsset("target_save"));
  auto unsaved = cast<KtUITypedButton>(getAsset("target_unsaved"));
  if (saved) {
    if (save) save->set_toggled(true);
    if (unsaved) {
      unsaved->set_active(false);
      unsaved->set_visible(false);
    }
    if (save) {
      save->set_active(true);
      save->set_visible(true);
    }
  } else {
    if (unsaved) {
      unsaved->set_toggled(false);
      if (save) {
        // The two buttons share one place, so the swap looks like one button changing its state.
        unsaved->set_x(save->x);
        unsaved->set_y(save->y);
      }
      unsaved->set_active(true);
      unsaved->set_visible(true);
    }
    if (save) {
      save->set_active(false);
      save->set_visible(false);
    }
  }
}

// Makes the priorities exclusive by switching off the others. The chosen button's own toggle is
// left alone, and a button the layout lacks is passed over.
void UI_BattleDefenderMenu::changeTarget(const std::string& mode) {
  if (std::find(std::begin(ALL_PRIORITIES), std::end(ALL_PRIORITIES), mode) ==
      std::end(ALL_PRIORITIES))
    return;
  for (const char* other : ALL_PRIORITIES)
    if (other != mode)
      if (auto b = cast<KtUITypedButton>(getAsset(std::string("target_") + other)))
        b->set_toggled(false);
}

// --- boost, technique bars, recall ---

void UI_BattleDefenderMenu::showBoost(bool value) {
  showGroup("boost", value);
  // Remembered for setTechniqueBars, which may show a bar only while the boost group is up.
  boostMenuVisible = value;
}

void UI_BattleDefenderMenu::showBars(bool value) {
  for (const auto& bar : boostBars)
    if (bar) {
      bar->set_visible(value);
      bar->set_active(value);
    }
}

void UI_BattleDefenderMenu::updateBoost(const Defender& defender, double psi) {
  if (!defender) return;
  auto boost = cast<KtUITypedButton>(getAsset("boost"));
  auto cover = cast<KtUITypedButton>(getAsset("boost_disable"));
  OmniData* h = hub();
  auto table = h ? h->level_up_table : nullptr;
  const int32_t maxBoost = table ? table->MAX_BOOST : 5;
  auto label = [](const Ref<KtUITypedButton>& button, const std::string& text) {
    setButtonText(button, text);
  };
  if (defender->boost < maxBoost) {
    // The price is that of the next level: a unit at boost 2 is asked the cost of level 3. Without
    // a table or a class it is 0.
    const double cost = table && defender->charClass
                            ? table->getBoostCost(defender->charClass->id, defender->boost + 1)
                            : 0;
    const std::vector<std::string> tokens{"<PSI>"}, values{Conventions::print(cost)};
    // Exactly enough counts as enough: 50 against a cost of 50 takes the cover away. The text goes
    // to whichever button is on top, the boost button itself or its cover.
    if (psi >= cost) {
      show(cover, false);
      label(boost, lexicon::Replace::flags(UU::sysTxt("$UI_DEFENDER_BOOST"), tokens, values));
    } else {
      show(cover, true);
      label(cover, lexicon::Replace::flags(UU::sysTxt("$UI_DEFENDER_BOOST_NEED"), tokens, values));
    }
  } else {
    show(cover, true);
    label(cover, UU::sysTxt("$UI_DEFENDER_BOOST_MAX"));
  }
}

void UI_BattleDefenderMenu::refreshPSI(const Defender& defender, bool isExaltedBattle, double psi) {
  if (!defender) return;
  auto c = defender->character ? defender->character->class_ptr : nullptr;
  // A unit of the isMcguffin kind that is no ally is refreshed in exalted battles alone, and an
  // ally that is a minion is not refreshed at all. Other units are refreshed whenever this is
  // called.
  if (c && c->isMcguffin && !c->isAlly) {
    if (isExaltedBattle) updateBoost(defender, psi);
  } else if (c && c->isAlly && c->isMinion) {
  } else {
    updateBoost(defender, psi);
  }
}

void UI_BattleDefenderMenu::showBoostPreview(const Defender& defender, bool value) {
  if (boostButNoBars || !defender) return;
  OmniData* h = hub();
  const int32_t maxBoost = h && h->level_up_table ? h->level_up_table->MAX_BOOST : 5;
  // At the highest boost there is no next level to preview, so the hover shows the present stats.
  if (value && defender->boost >= maxBoost) value = false;
  showStats(defender, value);
  // The bar at index `boost` is the one the next level would light: at boost 2 that is
  // boostBars[2], the third bar. At full boost the index may lie past the end, hence the bounds
  // test.
  if (defender->boost >= 0 && static_cast<size_t>(defender->boost) < boostBars.size())
    if (const auto& bar = boostBars[static_cast<size_t>(defender->boost)]) bar->setPreview(value);
}

void UI_BattleDefenderMenu::setTechniqueBars(const std::vector<std::string>& labels,
                                             const CharRef& character, int32_t boost) {
  for (size_t i = 0; i < labels.size() && i < boostBars.size(); ++i) {
    const auto& bar = boostBars[i];
    if (!bar) continue;
    const auto n = static_cast<int32_t>(i);
    // Skills count from 1 and bars from 0. With boost 2 the first two bars are reached, and those
    // from index 2 on are dark.
    bar->setSkill(n + 1, labels[i], character, boost);
    // An empty slot always shows a dark bar.
    bar->setDark(labels[i].empty() || n >= boost, n >= boost);
    // The bars are not hidden here, only shown, and not for a unit whose bars showMcguffin turned
    // off.
    if (boostMenuVisible && !boostButNoBars) bar->set_visible(true);
  }
}

void UI_BattleDefenderMenu::refreshTechniqueBars(const std::vector<double>& values, int32_t boost) {
  for (size_t i = 0; i < values.size() && i < boostBars.size(); ++i) {
    const auto& bar = boostBars[i];
    if (!bar) continue;
    const double v = values[i];
    // Written as !(v >= 0) rather than v < 0 so that a NaN sets the flag as well as a negative
    // value does. The flag is also set for bars the boost has not reached.
    bar->updateBar(v, !(v >= 0) || static_cast<int32_t>(i) >= boost);
  }
}

void UI_BattleDefenderMenu::updateSellButton(const Defender& defender, int32_t waveCount) {
  // The isMcguffin kind has its recall button hidden by showMcguffin, so there is no text to work
  // out.
  if (!defender || (defender->charClass && defender->charClass->isMcguffin)) return;
  auto recall = cast<KtUITypedButton>(getAsset("recall"));
  if (!recall) return;
  // Depends on the wave count, so the text has to be worked out again as waves pass;
  // showDefenderHealth does this on each call.
  const int32_t value = Recall::value(defender, waveCount);
  const std::string text = lexicon::Replace::flags(UU::sysTxt("$UI_DEFENDER_RECALL_LINE"),
                                                   std::vector<std::string>{"<PSI>"},
                                                   std::vector<std::string>{Conventions::print(value)});
  setButtonText(recall, text);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::UI_BattleDefenderMenu,
                    "com.corvanta.vexil.UI_BattleDefenderMenu", kite::addons::ui::KtUI) {}
