/*
 * Lays out a row of tabs over a background and switches content groups when a tab is chosen. init
 * fills _tabs, hooks each tab's release to _onTabEvent and lets distributeTabs sort and place the
 * row; addGroup then brings in the content. Selecting by index, by name or by release ends in
 * showTabId, which rewrites _selected_tab and _selected_tab_id together, toggles the tabs, shows
 * the group of that name and calls stackTabs for the draw order. init has to run before a layout,
 * since distributeTabs works on the _back it sets.
 */
#include "kite/addons/ui/KtUITabMenu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/text/KtTextBorderStyle.h"
#include "kite/util/KtColor.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {

using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Ref;

namespace {

using Tab = KtUITabMenu::Tab;

// Every tab is a sprite of the typed-button family; these reach the sides of it the menu
// drives.
Ref<KtSprite> spriteOf(const Tab& tab) { return std::dynamic_pointer_cast<KtSprite>(tab); }

// No value stands both for a tab without a name and for one that is no UI widget; neither equals
// any string, so name lookups pass over them.
std::optional<std::string> nameOf(const Tab& tab) {
  auto* widget = dynamic_cast<IKtUIWidget*>(tab.get());
  return widget ? widget->get_name() : std::nullopt;
}

// Every tab is of the typed-button family; a tab of another kind has nothing to toggle.
KtUITypedButton* typed(const Tab& tab) { return dynamic_cast<KtUITypedButton*>(tab.get()); }

bool toggledOf(const Tab& tab) {
  auto* button = typed(tab);
  return button && button->toggled;
}
void setToggled(const Tab& tab, bool value) {
  if (auto* button = typed(tab)) button->set_toggled(value);
}
void forceOut(const Tab& tab) { tab->forceStateHandler(KtUITypedButton::OUT_EVENT); }
void onRelease(const Tab& tab, vellum::core::Callable<void()> callback) {
  if (auto* button = typed(tab)) button->onUp->callback = std::move(callback);
}
KtUITabMenu::Params paramsOf(const Tab& tab) {
  auto* carrier = dynamic_cast<IHasParams*>(tab.get());
  return carrier ? carrier->get_params() : nullptr;
}
void resizeTab(const Tab& tab, double width, double height) {
  if (auto* resizable = dynamic_cast<IResizable*>(tab.get())) resizable->resize(width, height);
}
void setSkip(const Tab& tab, bool value) {
  if (auto* clickable = dynamic_cast<IKtUIClickable*>(tab.get()))
    clickable->set_skipButtonUpdate(value);
}

// A default tab: a white label outlined in black on the stock tab images, the toggled state
// showing the front tab.
Tab makeTab(const Ref<StrNameLabel>& entry) {
  constexpr uint32_t WHITE = 0xFFFFFF;
  auto tab = make<KtUIButton>(0, 0, entry->label);
  for (auto* color : {&tab->up_color, &tab->over_color, &tab->down_color, &tab->up_toggle_color,
                      &tab->over_toggle_color, &tab->down_toggle_color})
    *color = WHITE;
  if (tab->label) {
    tab->label->set_color(WHITE);
    tab->label->setBorderStyle(kite::text::KtTextBorderStyle::OUTLINE, kite::util::KtColor(0u), 1,
                               1);
  }
  tab->name = entry->name;
  const auto slice = kite::util::KtStringUtil::toIntArray(KtUIAssets::SLICE9_TAB);
  tab->loadGraphicSlice9(
      IKtUIButton::Assets{KtUIAssets::IMG_TAB_BACK, KtUIAssets::IMG_TAB_BACK,
                          KtUIAssets::IMG_TAB_BACK, KtUIAssets::IMG_TAB, KtUIAssets::IMG_TAB,
                          KtUIAssets::IMG_TAB},
      0, 0, IKtUIButton::Slices(6, slice), 0, -1, true);
  return tab;
}

}  // namespace

void KtUITabMenu::init(const Ref<KtSprite>& background, const std::optional<Tabs>& tabs,
                       const std::optional<Names>& names, const Ref<kite::math::KtPoint>& tabOffset,
                       bool stretchTabs, std::optional<double> tabSpacing,
                       const std::optional<std::vector<std::string>>& tabStacking) {
  // -1 and an empty id mean no selection, the same pair showTabId leaves when no tab has the name.
  _selected_tab = -1;
  _selected_tab_id.clear();
  _tab_offset = nullptr;
  _tab_spacing = std::nullopt;
  _tab_stacking.clear();
  _stretch_tabs = false;
  KtUIGroup::init(0, 0);
  _back = background;
  if (!_back) {
    _back = make<KtUI9SliceSprite>(0, 0, KtUIAssets::IMG_CHROME_FLAT,
                                   vellum::geom::Rectangle(0, 0, 200, 200));
  }
  add(_back);
  _tabs.clear();
  // A given list wins over names even when it is empty. Tabs that are no sprites are left out
  // here, which is why spriteOf is used without a null check on the members of _tabs later.
  if (tabs) {
    for (const auto& tab : *tabs)
      if (spriteOf(tab)) _tabs.push_back(tab);
  } else if (names) {
    for (const auto& entry : *names) _tabs.push_back(makeTab(entry));
  }
  _stretch_tabs = stretchTabs;
  _tab_spacing = tabSpacing;
  _tab_stacking = tabStacking ? *tabStacking : std::vector<std::string>{STACK_FRONT, STACK_BACK};
  _tab_offset = tabOffset;
  // The tab holds the callback and the menu holds the tab, so a strong ref here would be a cycle
  // that keeps both alive.
  vellum::core::WeakRef<KtUITabMenu> weak = self<KtUITabMenu>();
  for (const auto& tab : _tabs) {
    add(spriteOf(tab));
    // The name the tab has now: renaming it later does not change what a release selects.
    std::string name = nameOf(tab).value_or(std::string());
    onRelease(tab, [weak, name] {
      if (auto menu = weak.lock()) menu->_onTabEvent(name);
    });
  }
  // Sorts _tabs as well as placing them: tabs passed as b, a have index 1 and 0 from here on.
  distributeTabs();
  _tab_groups.clear();
}

int32_t KtUITabMenu::get_numTabs() { return static_cast<int32_t>(_tabs.size()); }

Ref<DynamicArray> KtUITabMenu::get__tab_stacking() {
  auto out = make<DynamicArray>();
  // Made in place: of a moved temporary GCC 12 warns it may be read uninitialized.
  for (const auto& entry : _tab_stacking) out->emplace_back(entry);
  return out;
}

void KtUITabMenu::getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) {}

Dynamic KtUITabMenu::getRequest(const std::string&, const Sender&, const Dynamic&,
                                const Params&) {
  return Dynamic();
}

bool KtUITabMenu::set_skipButtonUpdate(bool value) {
  _skipButtonUpdate = value;
  for (const auto& tab : _tabs) setSkip(tab, value);
  for (const auto& content : _tab_groups) {
    if (!content->group) continue;
    auto members = content->group->members;
    for (size_t i = 0; i < members->size(); ++i) {
      if (auto* clickable = dynamic_cast<IKtUIClickable*>((*members)[i].get()))
        clickable->set_skipButtonUpdate(value);
    }
  }
  return value;
}

void KtUITabMenu::resize(double width, double height) {
  auto* resizable = dynamic_cast<IResizable*>(_back.get());
  if (!resizable) {
    distributeTabs();
    return;
  }
  // The tabs go first because stretching can change the first tab's height, which is taken off the
  // background's: 200 asked for with a 20 high tab leaves 180.
  distributeTabs(width);
  Tab first = getFirstTab();
  resizable->resize(width, first ? height - spriteOf(first)->get_height() : height);
}

int32_t KtUITabMenu::set_selected_tab(int32_t index) {
  showTabInt(index);
  return _selected_tab;
}

std::string KtUITabMenu::set_selected_tab_id(const std::string& name) {
  showTabId(name);
  return _selected_tab_id;
}

KtUITabMenu::Tab KtUITabMenu::getTab(const std::optional<std::string>& name,
                                     std::optional<int32_t> index) {
  if (name) {
    for (const auto& tab : _tabs)
      if (nameOf(tab) == name) return tab;
  }
  if (index && *index >= 0 && static_cast<size_t>(*index) < _tabs.size())
    return _tabs[static_cast<size_t>(*index)];
  return nullptr;
}

// An index here counts the groups in the order addGroup took them, not in the tabs' name order.
KtUITabMenu::TabGroup KtUITabMenu::getTabGroup(const std::optional<std::string>& name,
                                               std::optional<int32_t> index) {
  if (name) {
    for (const auto& content : _tab_groups)
      if (content->name == name) return content;
  }
  if (index && *index >= 0 && static_cast<size_t>(*index) < _tab_groups.size())
    return _tab_groups[static_cast<size_t>(*index)];
  return nullptr;
}

void KtUITabMenu::replaceBack(const Ref<KtSprite>& background) {
  if (!background || !_back || !hasThis(_back)) return;
  if (auto* resizable = dynamic_cast<IResizable*>(background.get()))
    resizable->resize(_back->get_width(), _back->get_height());
  // Swaps the slot in the inner group, which keeps the draw order; cameras and place are then
  // copied by hand, before the old background is destroyed.
  group->replace(_back, background);
  background->set_cameras(_cameras);
  background->set_x(_back->x);
  background->set_y(_back->y);
  _back->destroy();
  _back = background;
}

void KtUITabMenu::addGroup(const TabGroup& content) {
  if (!content || content.get() == this) return;
  if (!hasThis(content)) {
    // The place is given relative to the menu: with the menu at y 100 and the background at 118
    // the group gets 18.
    content->set_y(_back->y - y);
    add(content);
    _tab_groups.push_back(content);
  }
  _showOnlyGroup(std::string());
  // The first group opens tab 0; this also happens when the only group is passed in again.
  if (_tab_groups.size() == 1) set_selected_tab(0);
  // Selecting the current tab again shows the new group if it has that tab's name, and restacks it
  // with the others.
  if (_selected_tab != -1) set_selected_tab(_selected_tab);
}

void KtUITabMenu::_onTabEvent(const std::string& name) {
  showTabId(name);
  Tab tab = getTab(name);
  Params params = tab ? paramsOf(tab) : nullptr;
  if (broadcastToKtUI) KtUI::event(CLICK_EVENT, self<KtUITabMenu>(), Dynamic(name), params);
}

// Members move to the front by being taken out and added again, so the order of the adds is the
// draw order. With tabs a, b, c and b toggled the result is a, c, background, b, then the content
// groups.
void KtUITabMenu::stackTabs() {
  if (!group || !_back) return;
  const double backX = _back->x, backY = _back->y;
  group->remove(_back, true);
  for (const auto& tab : _tabs)
    if (toggledOf(tab)) group->remove(spriteOf(tab), true);
  group->add(_back);
  for (const auto& tab : _tabs)
    if (toggledOf(tab)) group->add(spriteOf(tab));
  for (const auto& content : _tab_groups) {
    const double cx = content->x, cy = content->y;
    remove(content, true);
    add(content);
    content->set_x(cx);
    content->set_y(cy);
  }
  _back->set_x(backX);
  _back->set_y(backY);
}

// The selection is cleared first, so a name no tab has leaves -1 and an empty id. name must not
// refer to _selected_tab_id itself, which is emptied before the compare. Of several tabs with the
// name all are toggled and the last one's index is kept.
void KtUITabMenu::showTabId(const std::string& name) {
  _selected_tab = -1;
  _selected_tab_id.clear();
  for (size_t i = 0; i < _tabs.size(); ++i) {
    const Tab& tab = _tabs[i];
    setToggled(tab, false);
    forceOut(tab);
    if (nameOf(tab) == name) {
      setToggled(tab, true);
      _selected_tab_id = name;
      _selected_tab = static_cast<int32_t>(i);
    }
  }
  // Matches on the name alone, so a group whose name no tab has is shown as well.
  _showOnlyGroup(name);
  stackTabs();
}

int32_t KtUITabMenu::sortTabs(const Tab& a, const Tab& b) {
  // std::optional orders a missing value first; std::string compares its chars as unsigned
  // bytes, code unit by code unit.
  const auto na = nameOf(a), nb = nameOf(b);
  // Names compare by character, not by number: tab_10 comes before tab_2.
  return na < nb ? -1 : nb < na ? 1 : 0;
}

void KtUITabMenu::showTabInt(int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) < _tabs.size())
    showTabId(nameOf(_tabs[static_cast<size_t>(index)]).value_or(std::string()));
  else
    showTabId(std::string());
}

void KtUITabMenu::_showOnlyGroup(const std::string& name) {
  for (const auto& content : _tab_groups) {
    const bool shown = content->name == name;
    content->set_active(shown);
    content->set_visible(shown);
  }
}

KtUITabMenu::Tab KtUITabMenu::getFirstTab() { return _tabs.empty() ? nullptr : _tabs.front(); }

void KtUITabMenu::distributeTabs(double width) {
  if (width == -1) width = _back->get_width();
  const size_t n = _tabs.size();
  double w = 0, spare = 0;
  if (_stretch_tabs && n > 0) {
    // The whole pixels left over go one each to the first tabs: 200 over 3 tabs gives w 66.67,
    // whole 198 and spare 2, so the row advances by 67, 67 and 66.
    w = width / static_cast<double>(n);
    const double whole = std::trunc(w) * static_cast<double>(n);
    spare = width > whole ? width - whole : 0;
  }
  std::stable_sort(_tabs.begin(), _tabs.end(),
                   [this](const Tab& a, const Tab& b) { return sortTabs(a, b) < 0; });
  double xx = 0, firstHeight = 0;
  for (size_t i = 0; i < n; ++i) {
    const Tab& tab = _tabs[i];
    Ref<KtSprite> sprite = spriteOf(tab);
    sprite->set_x(x + xx);
    sprite->set_y(y);
    if (_tab_offset) {
      sprite->set_x(sprite->x + _tab_offset->x);
      sprite->set_y(sprite->y + _tab_offset->y);
    }
    if (_stretch_tabs) {
      double h = sprite->get_height();
      // Tabs after the first are resized to its height, so the row stays level; only the first
      // keeps its own resize ratio.
      if (i > 0) {
        tab->set_resize_ratio(-1);
        h = firstHeight;
      }
      if (spare > 0) {
        resizeTab(tab, w + 1, h);
        xx += std::trunc(w) + 1;
        spare -= 1;
      } else {
        resizeTab(tab, w, h);
        xx += std::trunc(w);
      }
    } else {
      // Spacing counts only without stretching: tabs 60 and 50 wide with spacing 4 start at 0 and
      // 64.
      xx += sprite->get_width() + _tab_spacing.value_or(0);
    }
    if (i == 0) firstHeight = sprite->get_height();
  }
  if (Tab first = getFirstTab()) {
    Ref<KtSprite> sprite = spriteOf(first);
    // The background starts 2 pixels above the first tab's bottom edge. The tab offset moves the
    // tabs alone, so its y is taken out again: a 20 high tab at offset 3 in a menu at y 0 puts the
    // background at 18.
    _back->set_y(sprite->y + sprite->get_height() - 2);
    if (_tab_offset) _back->set_y(_back->y - _tab_offset->y);
  }
  calcBounds();
}

void KtUITabMenu::destroy() {
  KtUIGroup::destroy();
  for (auto& content : _tab_groups) kite::util::KtDestroyUtil::destroy(content);
  _tab_groups.clear();
  for (auto& tab : _tabs) kite::util::KtDestroyUtil::destroy(spriteOf(tab));
  _tabs.clear();
  _back = nullptr;
}

double KtUITabMenu::get_width() { return _back ? _back->get_width() : 0; }

// Measured from the first tab's top to the background's bottom: a tab at 0 over a background at 18
// that is 180 high gives 198.
double KtUITabMenu::get_height() {
  if (!_back) return 0;
  if (Tab first = getFirstTab())
    return _back->y + _back->get_height() - spriteOf(first)->y;
  return _back->get_height();
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUITabMenu, "kite.addons.ui.KtUITabMenu",
                    kite::group::KtTypedSpriteGroupBase) {
  // The selection is registered twice: the accessors run the setters that switch tabs, the
  // underscored fields reach the stored values alone.
  c.accessor("numTabs", &KtUITabMenu::get_numTabs)
      .property("skipButtonUpdate", &KtUITabMenu::_skipButtonUpdate,
                &KtUITabMenu::set_skipButtonUpdate)
      .accessor("selected_tab", &KtUITabMenu::get_selected_tab, &KtUITabMenu::set_selected_tab)
      .accessor("selected_tab_id", &KtUITabMenu::get_selected_tab_id,
                &KtUITabMenu::set_selected_tab_id)
      .accessor("_tab_stacking", &KtUITabMenu::get__tab_stacking)
      .field("_back", &KtUITabMenu::_back)
      .field("_stretch_tabs", &KtUITabMenu::_stretch_tabs)
      .field("_selected_tab_id", &KtUITabMenu::_selected_tab_id)
      .field("_selected_tab", &KtUITabMenu::_selected_tab)
      .constructor();
}
