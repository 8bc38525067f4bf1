/*
 * Runs the drop-down by keeping three things in step: the entries in `list`, the panel behind them
 * and the selection shown in the header. Layout derives from the header box's size and the number
 * of entries, so the header must exist before anything is measured. A release on the header goes
 * through onDropdown to showList; a release on an entry built here goes through onClickItem, which
 * selects, closes and then reports. The panel's visible flag is the open or closed state that the
 * other methods read.
 */
#include "kite/addons/ui/KtUIDropDownMenu.h"

#include <string>
#include <utility>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {

using kite::util::KtDestroyUtil;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// The slice of the stock box that the default header and panel are cut by.
const std::vector<int32_t> BOX_SLICE = {1, 1, 14, 14};

// Entries handed in as ready buttons may lack a label; those count as having an empty text.
std::string labelText(const Ref<KtUIButton>& entry) {
  return entry->label ? entry->label->text : std::string();
}

}  // namespace

void KtUIDropDownMenu::init(double x, double y, const std::optional<Items>& data, Callback callback_,
                            const Ref<KtUIDropDownHeader>& header_,
                            const Ref<KtUI9SliceSprite>& dropPanel_,
                            const std::optional<Buttons>& buttonList) {
  list.clear();
  dropDirection = DropDirection::Automatic;
  KtUIGroup::init(x, y);
  callback = std::move(callback_);
  header = header_;
  dropPanel = dropPanel_;
  if (!header) header = make<KtUIDropDownHeader>();
  // Both sizes are read from the header's box, so this has to follow the creation of a default
  // header.
  const double w = slotWidth(), h = slotHeight();
  if (!dropPanel) {
    dropPanel = make<KtUI9SliceSprite>(0, 0, KtUIAssets::IMG_BOX,
                                       vellum::geom::Rectangle(0, 0, w, h), BOX_SLICE);
  }
  // When both a data list and a button list are given, the data list wins and the buttons are
  // ignored.
  if (data) {
    for (size_t i = 0; i < data->size(); ++i) {
      const auto& item = (*data)[i];
      list.push_back(makeListButton(static_cast<int32_t>(i), item->label, item->name));
    }
    // An empty list has no first item to select.
    if (!data->empty()) selectSomething(data->front()->name, data->front()->label);
  } else if (buttonList) {
    for (const auto& button : *buttonList) {
      // Null buttons are dropped, so an entry's index in `list` can be lower than its position in
      // the caller's vector.
      if (!button) continue;
      list.push_back(button);
      button->resize(w, h);
      button->set_x(1);
    }
  }
  // Needs the header, the panel and the finished list: the list's length sets the panel's height
  // and, when the list opens upwards, its top edge.
  updateButtonPositions();
  dropPanel->resize(w, getPanelHeight());
  dropPanel->set_visible(false);
  add(dropPanel);
  for (const auto& entry : list) {
    add(entry);
    entry->set_visible(false);
  }
  header->button->onUp->callback =
      vellum::core::Callable<void()>::bind(self<KtUIDropDownMenu>(), &KtUIDropDownMenu::onDropdown);
  // Only the menu reports: the header's button would otherwise send "click_button" at every
  // open and close.
  header->button->broadcastToKtUI = false;
  add(header);
}

double KtUIDropDownMenu::slotWidth() { return header->background->get_width(); }
double KtUIDropDownMenu::slotHeight() { return header->background->get_height(); }

bool KtUIDropDownMenu::set_skipButtonUpdate(bool value) {
  _skipButtonUpdate = value;
  // The header is absent until init has run; the flag is then only stored.
  if (header && header->button) header->button->set_skipButtonUpdate(value);
  return value;
}

KtUIDropDownMenu::Params KtUIDropDownMenu::set_params(const Params& value) {
  params = value;
  return value;
}

std::optional<std::string> KtUIDropDownMenu::set_selectedId(std::optional<std::string> id) {
  // Choosing the current id again stops here and does not rewrite the header text, which is why
  // selectSomething writes that text itself.
  if (id == _selectedId) return id;
  for (const auto& entry : list) {
    if (entry->name != id) continue;
    _selectedId = id;
    // Id, label and header text change together, so the selected pair describes one entry.
    _selectedLabel = labelText(entry);
    header->text->set_text(*_selectedLabel);
    break;
  }
  return id;
}

std::optional<std::string> KtUIDropDownMenu::set_selectedLabel(std::optional<std::string> label) {
  // An absent label is ignored, so this setter cannot clear a selection.
  if (label == _selectedLabel || !label) return label;
  for (const auto& entry : list) {
    if (!entry->label || entry->label->text != *label) continue;
    _selectedId = entry->name;
    _selectedLabel = label;
    header->text->set_text(*label);
    break;
  }
  return label;
}

KtUIDropDownMenu::DropDirection KtUIDropDownMenu::set_dropDirection(DropDirection value) {
  dropDirection = value;
  updateButtonPositions();
  return value;
}

void KtUIDropDownMenu::updateButtonPositions() {
  const double h = slotHeight();
  double panelY = header->background->y;
  if (dropsUp())
    panelY -= getPanelHeight();
  else
    panelY += h;
  // With the header box at y 200, slots 20 high and three entries, a list opening down has its
  // panel at 220 and entries at 220, 240 and 260. Opening up, the panel starts at 200 - 60 = 140
  // and the entries sit at 140, 160 and 180.
  dropPanel->set_y(panelY);
  for (size_t k = 0; k < list.size(); ++k) list[k]->set_y(panelY + static_cast<double>(k) * h);
}

bool KtUIDropDownMenu::dropsUp() {
  switch (dropDirection) {
    case DropDirection::Up: return true;
    case DropDirection::Down: return false;
    case DropDirection::Automatic: break;
  }
  // Automatic is settled whenever updateButtonPositions runs; showList does not ask again on
  // opening.
  return exceedsHeight();
}

// In a game 480 high, five entries of 20 at y 400 reach 500 and open upwards; at y 380 they reach
// exactly 480, which still counts as fitting.
bool KtUIDropDownMenu::exceedsHeight() { return y + getPanelHeight() > KtG::height; }

double KtUIDropDownMenu::getPanelHeight() {
  return static_cast<double>(list.size()) * slotHeight();
}

// Entries are reused by position: going from three items to five relabels the first three and
// builds two, while going to two destroys the last one. A reused entry keeps its click callback,
// which stays right because the callback holds an index and not an id. Without data the entries
// stay and only the layout is redone.
void KtUIDropDownMenu::setData(const std::optional<Items>& data) {
  if (data) {
    for (size_t i = 0; i < data->size(); ++i) {
      const auto& item = (*data)[i];
      if (i < list.size()) {
        const auto& entry = list[i];
        if (entry->label) entry->label->set_text(item->label);
        entry->name = item->name;
        continue;
      }
      auto entry = makeListButton(static_cast<int32_t>(i), item->label, item->name);
      list.push_back(entry);
      add(entry);
      entry->set_visible(false);
    }
    while (list.size() > data->size()) {
      // This reference keeps the button alive after pop_back, until it has been hidden, taken out
      // of the group and destroyed.
      Ref<KtUIButton> last = list.back();
      list.pop_back();
      last->set_visible(false);
      last->set_active(false);
      remove(last, true);
      last->destroy();
    }
    // An empty list has no first item, so the header text and the selection stay as they were.
    if (!data->empty()) selectSomething(data->front()->name, data->front()->label);
  }
  dropPanel->resize(slotWidth(), getPanelHeight());
  updateButtonPositions();
}

void KtUIDropDownMenu::selectSomething(const std::optional<std::string>& id,
                                       const std::optional<std::string>& label) {
  header->text->set_text(label.value_or(std::string()));
  // Both setters are needed. If id "0" was selected as "Red" and new data names it "Blue",
  // set_selectedId returns early because the id is unchanged, and set_selectedLabel then stores
  // "Blue".
  set_selectedId(id);
  set_selectedLabel(label);
}

Ref<KtUIButton> KtUIDropDownMenu::makeListButton(int32_t index, const std::string& label,
                                                 const std::string& id) {
  const double w = slotWidth(), h = slotHeight();
  auto entry = make<KtUIButton>(0, 0, label);
  // The menu reports the choice itself in onClickItem, so the entry must not send an event of its
  // own.
  entry->broadcastToKtUI = false;
  // The menu holds its entries, so a strong reference captured here would form a cycle and keep
  // both alive.
  vellum::core::WeakRef<KtUIDropDownMenu> weak = self<KtUIDropDownMenu>();
  entry->onUp->callback = [weak, index] {
    if (auto menu = weak.lock()) menu->onClickItem(index);
  };
  entry->name = id;
  const auto slice = std::optional<std::vector<int32_t>>(std::vector<int32_t>{1, 1, 3, 3});
  entry->loadGraphicSlice9(
      IKtUIButton::Assets{KtUIAssets::IMG_INVIS, KtUIAssets::IMG_HILIGHT, KtUIAssets::IMG_HILIGHT},
      vellum::core::Num::toInt(w), vellum::core::Num::toInt(h), IKtUIButton::Slices(3, slice), 0);
  entry->labelOffsets[2]->y -= 1;
  entry->up_color = 0xFF000000u;
  entry->over_color = 0xFFFFFFFFu;
  entry->down_color = 0xFFFFFFFFu;
  // A slot of 120 by 20 gives an entry of 118 by 19. Placed at x 1, it leaves one pixel of the
  // panel showing on each side and one below.
  entry->resize(w - 2, h - 1);
  if (entry->label) entry->label->set_alignment(kite::text::KtTextAlign::LEFT);
  entry->autoCenterLabel();
  entry->set_x(1);
  for (const auto& offset : entry->labelOffsets) offset->x += 2;
  return entry;
}

void KtUIDropDownMenu::changeLabelByIndex(int32_t index, const std::string& label) {
  auto entry = getBtnByIndex(index);
  if (entry && entry->label) entry->label->set_text(label);
}

void KtUIDropDownMenu::changeLabelById(const std::string& id, const std::string& label) {
  auto entry = getBtnById(id);
  if (entry && entry->label) entry->label->set_text(label);
}

Ref<KtUIButton> KtUIDropDownMenu::getBtnByIndex(int32_t index) {
  // An index outside the list gives null, which the callers here test before using the entry.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

Ref<KtUIButton> KtUIDropDownMenu::getBtnById(const std::string& id) {
  // The first entry with the id wins, and an entry without a name never matches, not even an empty
  // id.
  for (const auto& entry : list)
    if (entry->name == id) return entry;
  return nullptr;
}

void KtUIDropDownMenu::showList(bool show) {
  for (const auto& entry : list) {
    // Visibility and activity are switched together, so a closed list's entries are inactive as
    // well as unseen.
    entry->set_visible(show);
    entry->set_active(show);
  }
  dropPanel->set_visible(show);
  KtUI::forceFocus(show, self<KtUIDropDownMenu>());
}

void KtUIDropDownMenu::onDropdown() { showList(!dropPanel->visible); }

void KtUIDropDownMenu::onClickItem(int32_t index) {
  Ref<KtUIButton> entry = getBtnByIndex(index);
  if (!entry) return;
  // The id is copied before the callback runs. A callback that calls setData may rename this
  // entry, and the event below must still carry the id that was chosen.
  const std::string id = entry->name.value_or(std::string());
  selectSomething(entry->name, labelText(entry));
  // Closing comes before the callback, so the caller's code runs with the list shut and the forced
  // focus given up.
  showList(false);
  if (callback) {
    callback(id);
    // The callback may have ended the menu.
    if (get_destroyed()) return;
  }
  if (broadcastToKtUI) KtUI::event(CLICK_EVENT, self<KtUIDropDownMenu>(), Dynamic(id), params);
}

void KtUIDropDownMenu::update(double elapsed) {
  KtUIGroup::update(elapsed);
  // A click inside may have ended the menu.
  if (get_destroyed() || !dropPanel) return;
  // The group's update above may already have closed the list through a click on an entry; the
  // visible test then keeps it from being closed twice.
  if (dropPanel->visible && KtG::mouse && KtG::mouse->get_justPressed() &&
      !KtG::mouse->overlaps(self<KtUIDropDownMenu>())) {
    showList(false);
  }
}

bool KtUIDropDownMenu::set_visible(bool value) {
  // With no panel, as before init, there is no open or closed state to preserve.
  if (!dropPanel) return KtUIGroup::set_visible(value);
  const bool panelVisible = dropPanel->visible;
  // The group's setter reaches its members too, so their flags are saved first and put back after
  // it. Otherwise hiding and showing a closed menu would leave its list open.
  std::vector<bool> entriesVisible;
  entriesVisible.reserve(list.size());
  for (const auto& entry : list) entriesVisible.push_back(entry->visible);
  KtUIGroup::set_visible(value);
  dropPanel->set_visible(panelVisible);
  for (size_t i = 0; i < list.size(); ++i) list[i]->set_visible(entriesVisible[i]);
  return value;
}

void KtUIDropDownMenu::destroy() {
  KtUIGroup::destroy();
  dropPanel = KtDestroyUtil::destroy(dropPanel);
  KtDestroyUtil::destroyArray(list);
  callback = nullptr;
}

// The texts "Red" and "Blue" get the ids "Red" and "Blue", or "0" and "1" with `useIndexAsId`.
// Repeated texts need the index form, since equal ids make a lookup stop at the first entry.
KtUIDropDownMenu::Items KtUIDropDownMenu::makeStrIdLabelArray(const std::vector<std::string>& texts,
                                                              bool useIndexAsId) {
  Items items;
  items.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    items.push_back(make<StrNameLabel>(useIndexAsId ? std::to_string(i) : texts[i], texts[i]));
  return items;
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIDropDownMenu, "kite.addons.ui.KtUIDropDownMenu",
                    kite::group::KtTypedSpriteGroupBase) {
  // `selectedId` and `selectedLabel` are registered with setters that also update the header,
  // whereas the underscored names are the bare fields.
  c.property("skipButtonUpdate", &KtUIDropDownMenu::_skipButtonUpdate,
             &KtUIDropDownMenu::set_skipButtonUpdate)
      .accessor("selectedId", &KtUIDropDownMenu::get_selectedId, &KtUIDropDownMenu::set_selectedId)
      .accessor("selectedLabel", &KtUIDropDownMenu::get_selectedLabel,
                &KtUIDropDownMenu::set_selectedLabel)
      .field("_selectedId", &KtUIDropDownMenu::_selectedId)
      .field("_selectedLabel", &KtUIDropDownMenu::_selectedLabel)
      .field("header", &KtUIDropDownMenu::header)
      .field("dropPanel", &KtUIDropDownMenu::dropPanel)
      .property("params", &KtUIDropDownMenu::params, &KtUIDropDownMenu::set_params)
      .property("dropDirection", &KtUIDropDownMenu::dropDirection,
                &KtUIDropDownMenu::set_dropDirection)
      .constructor();
}
