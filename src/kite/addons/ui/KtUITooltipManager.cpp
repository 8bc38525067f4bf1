/*
 * Keeps the list of registrations, watches their buttons' hover state and moves one shared box
 * between them. A plain object gets a blank button of its own, so hovering is measured for it as
 * for a real button. update adds up hover time and calls show once a delay is passed; followCursor
 * shows an entry at once and marks it sticky, which keeps the pointer from closing it. current is
 * the index of the shown entry, or -1, so code that takes entries out of list has to correct it.
 * The two-argument init makes the box and defaults that the other init then adjusts, so it runs
 * first.
 */
#include "kite/addons/ui/KtUITooltipManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/TooltipFixedPosition.h"
#include "kite/addons/ui/TooltipStyle.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"

namespace kite::addons::ui {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

namespace {

IKtUIButton* asButton(const Ref<kite::KtObject>& thing) {
  return dynamic_cast<IKtUIButton*>(thing.get());
}

// Gone, or destroyed without being taken out.
bool lost(const Ref<kite::KtObject>& thing) { return !thing || thing->get_destroyed(); }

}  // namespace

void KtUITooltipManager::init(const Ref<KtUIState>& state, const Ref<KtUISubState>& subState) {
  _state = state;
  // The substate is kept only when there is no state; the other methods ask for the state first in
  // the same way.
  if (!state) _subState = subState;
  tooltip = make<KtUITooltip>(100, 50);
  lastPosition = make<KtPoint>(0, 0);
  // Clones, so that the defaults are separate objects from the anchor and style the box starts
  // with.
  defaultAnchor = tooltip->anchor->clone();
  defaultStyle = KtUITooltip::cloneStyle(tooltip->style);
}

// Fits the box and the default look to the owner's interface. Without a living owner that has one,
// the values from the first init stay.
void KtUITooltipManager::init() {
  Ref<KtUI> ui;
  if (auto state = _state.lock()) {
    ui = state->_ui;
  } else if (auto sub = _subState.lock()) {
    ui = sub->_ui;
  }
  if (!ui || _destroyed) return;
  // A zero, negative, infinite or NaN scale is passed over and the arrow keeps the scale it had.
  if (ui->_pointY > 0 && std::isfinite(ui->_pointY)) tooltip->arrowScale = ui->_pointY;
  if (!ui->getDefinition("default:tooltip")) {
    // The built-in letters and widths in the layout's unit, as a layout's written sizes are,
    // so a record that names neither keeps the 600-row box's proportions (its letters grown in
    // a plate of the 1:1 width took twice the lines). Taken from a new built-in look each
    // time, so a second start does not scale it twice.
    if (ui->_pointY == 1) return;
    const Ref<TooltipStyle> builtIn = KtUITooltip::styleFix(nullptr, nullptr);
    for (const Ref<FontDef>& font : {builtIn->titleFormat, builtIn->bodyFormat})
      if (font->format && font->format->size)
        font->set_size(*font->format->size * ui->_pointY);
    defaultStyle->titleFormat = builtIn->titleFormat;
    defaultStyle->bodyFormat = builtIn->bodyFormat;
    // Rounded down to whole pixels: a width of 75 at a scale of 1.5 gives 112.
    defaultStyle->titleWidth = std::floor(builtIn->titleWidth.value_or(0) * ui->_pointY);
    defaultStyle->bodyWidth = std::floor(builtIn->bodyWidth.value_or(0) * ui->_pointY);
    return;
  }
  // A layout with its own default tooltip supplies the whole default style, and no scaling is
  // applied to it here.
  Ref<TooltipData> record = ui->_loadTooltipData(std::nullopt);
  defaultStyle = KtUITooltip::cloneStyle(record->style);
  tooltip->set_style(defaultStyle);
}

void KtUITooltipManager::addToOwner(const Ref<kite::KtObject>& thing) {
  if (auto state = _state.lock()) {
    state->add(thing);
  } else if (auto sub = _subState.lock()) {
    sub->add(thing);
  }
}

void KtUITooltipManager::removeFromOwner(const Ref<kite::KtObject>& thing) {
  if (auto state = _state.lock()) {
    state->remove(thing, true);
  } else if (auto sub = _subState.lock()) {
    sub->remove(thing, true);
  }
}

// Registering a thing again swaps its record and restarts its hover time, but keeps its place in
// the list and its enabled and sticky flags.
void KtUITooltipManager::add(const Ref<kite::KtObject>& thing, const Ref<TooltipData>& data) {
  if (_destroyed || !thing || !data) return;
  if (asButton(thing)) {
    const int32_t found = findBtn(thing);
    if (found >= 0) {
      list[static_cast<size_t>(found)].data = data;
      list[static_cast<size_t>(found)].count = 0;
      return;
    }
  } else {
    const int32_t found = findObj(thing);
    if (found >= 0) {
      Entry& entry = list[static_cast<size_t>(found)];
      entry.data = data;
      entry.count = 0;
      // update copies position and visibility to the hover button but not size, so registering
      // again is what fits the button to a resized object.
      if (auto button = entry.btn.lock()) {
        button->set_x(thing->x);
        button->set_y(thing->y);
        button->set_width(thing->get_width());
        button->set_height(thing->get_height());
        button->scrollFactor->set(thing->scrollFactor->x, thing->scrollFactor->y);
      }
      return;
    }
  }
  // Written into the caller's own record. A negative delay means the record sets no limit and the
  // manager's delay alone decides.
  if (!data->delay) data->delay = -1;
  if (!data->moving) data->moving = false;
  Entry entry;
  entry.data = data;
  if (asButton(thing)) {
    entry.setButton(thing);
  } else {
    // Blank, and painted once: at the thing's size, not first at the stock size.
    auto button = make<KtUIButton>(0.0, 0.0, std::string(), nullptr, false);
    button->_no_graphic = true;
    button->resize(thing->get_width(), thing->get_height());
    button->set_x(thing->x);
    button->set_y(thing->y);
    button->set_width(thing->get_width());
    button->set_height(thing->get_height());
    button->scrollFactor->set(thing->scrollFactor->x, thing->scrollFactor->y);
    addToOwner(button);
    entry.setButton(button);
    entry.obj = thing;
    entry.madeButton = true;
  }
  list.push_back(std::move(entry));
}

// Destroys the button only if the manager made it; a button registered by the caller stays with
// its owner. The locked reference keeps the button alive between its removal and its destruction.
void KtUITooltipManager::dropEntry(Entry& entry) {
  if (entry.madeButton) {
    if (auto button = entry.btn.lock()) {
      removeFromOwner(button);
      button->destroy();
    }
  }
  entry.destroy();
}

void KtUITooltipManager::removeAt(size_t index) {
  const auto at = static_cast<int32_t>(index);
  // Hidden first, while the index still names this entry. After the erase, a shown entry further
  // back moves down one: with current at 3, removing 1 makes it 2. The entry is dropped last, when
  // list and current agree again.
  if (at == current) hide(at);
  Entry entry = std::move(list[index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  if (current > at) --current;
  dropEntry(entry);
}

void KtUITooltipManager::remove(const Ref<kite::KtObject>& thing) {
  if (!thing) return;
  const int32_t found = asButton(thing) ? findBtn(thing) : findObj(thing);
  if (found >= 0) removeAt(static_cast<size_t>(found));
}

void KtUITooltipManager::update(double elapsed) {
  if (_destroyed) return;
  size_t count = list.size();
  // The list's length is checked before every entry: the owner's hook may take entries out.
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    const auto at = static_cast<int32_t>(i);
    Ref<kite::KtObject> button = list[i].btn.lock();
    // Stays null for a registered button, which has no object to copy position and visibility
    // from.
    Ref<kite::KtObject> object = list[i].madeButton ? list[i].obj.lock() : nullptr;
    if (lost(button) || (list[i].madeButton && lost(object))) {
      removeAt(i);
      // The next entry has moved into this slot, so the index steps back. At 0 the unsigned index
      // wraps round, and the loop's increment brings it to 0 again.
      --i;
      --count;
      continue;
    }
    Entry& entry = list[i];
    if (!entry.enabled) {
      if (at == current) hide(at);
      entry.count = 0;
      continue;
    }
    if (object) {
      // Written only when changed: a button's setters move its label too.
      if (button->x != object->x) button->set_x(object->x);
      if (button->y != object->y) button->set_y(object->y);
      if (button->visible != object->visible) button->set_visible(object->visible);
    }
    IKtUIButton* hover = entry.hover;
    // A sticky entry skips this branch, so the pointer leaving neither resets nor closes it. For
    // the others, a shown finger overrules the pointer's hovering. hide does nothing unless this
    // entry is the shown one.
    if (!entry.sticky && (!button->visible || hover->get_mouseIsOut() || _fingerShown)) {
      entry.count = 0;
      hide(at);
    } else if (hover->get_mouseIsOver()) {
      entry.count += elapsed;
    }
    const std::optional<double>& own = entry.data->delay;
    // The lower limit wins: with a manager delay of 0.5, an own delay of 0.2 shows the box past
    // 0.2, and an own delay of 2 still shows it past 0.5.
    if (entry.count > delay || (own && *own >= 0 && entry.count > *own)) {
      // For the entry already shown, show only shifts the box along with its button, so a record
      // that is not moving leaves the box where it was placed.
      if (at != current || entry.data->moving.value_or(false)) show(at);
    }
  }
}

int32_t KtUITooltipManager::findForCursor(const Ref<kite::KtObject>& widget) {
  if (!widget) return -1;
  const int32_t own = findThing(widget);
  if (own >= 0) return own;
  // A widget standing over a thing (a row's region, a button on a row): the thing's.
  const double cx = widget->x + widget->get_width() * 0.5;
  const double cy = widget->y + widget->get_height() * 0.5;
  int32_t found = -1;
  double smallest = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const Entry& entry = list[i];
    const Ref<kite::KtObject> thing = entry.madeButton ? entry.obj.lock() : entry.btn.lock();
    if (lost(thing) || !thing->visible || !entry.enabled) continue;
    const double w = thing->get_width(), h = thing->get_height();
    if (cx < thing->x || cy < thing->y || cx > thing->x + w || cy > thing->y + h) continue;
    // Of nested things the smallest in area wins: a 200 by 40 row (8000) beats the 400 by 300
    // panel around it (120000). On equal areas the earlier registration stays.
    if (found < 0 || w * h < smallest) {
      found = static_cast<int32_t>(i);
      smallest = w * h;
    }
  }
  return found;
}

void KtUITooltipManager::followCursor(const Ref<kite::KtObject>& widget,
                                      kite::KtObject* finger) {
  if (_destroyed) return;
  _fingerShown = finger != nullptr;
  const Ref<kite::KtObject> before = _cursorThing.lock();
  // The thing is remembered rather than its index, because indices shift when entries are removed.
  const int32_t was = before ? findThing(before) : -1;
  const int32_t now = findForCursor(widget);
  if (now >= 0 && now == was) {
    // Still there: the box follows its thing (and comes back if the pointer's took its place
    // or the thing was registered anew).
    list[static_cast<size_t>(now)].sticky = true;
    if (current == now || current == -1) show(now);
    // The finger may have come, or moved, since the box was placed.
    if (finger && current == now) clearOfFinger(now, *finger);
    return;
  }
  // Without the sticky flag the old entry is under the pointer's rules again, and its hover time
  // starts from nothing.
  if (was >= 0) {
    list[static_cast<size_t>(was)].sticky = false;
    list[static_cast<size_t>(was)].count = 0;
    hide(was);
  }
  _cursorThing.reset();
  if (now < 0) return;
  Entry& entry = list[static_cast<size_t>(now)];
  const Ref<kite::KtObject> thing = entry.madeButton ? entry.obj.lock() : entry.btn.lock();
  entry.sticky = true;
  _cursorThing = thing;
  // Closes a box the pointer may have opened. It also sets current to -1, so show lays the box out
  // in full even if it was this entry's.
  hideCurrent();
  show(now);
  // show may have declined, for instance for an invisible thing, and then there is no box to move.
  if (finger && current == now) clearOfFinger(now, *finger);
}

void KtUITooltipManager::clearOfFinger(int32_t index, kite::KtObject& finger) {
  // The owner's hook in show may have changed the list.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  const Entry& entry = list[static_cast<size_t>(index)];
  const Ref<kite::KtObject> button = entry.btn.lock();
  const Ref<Anchor> from = entry.data->anchor ? entry.data->anchor : defaultAnchor;
  if (!button || !from || !tooltip) return;
  // True when the box lies wholly on the screen and does not overlap the finger's rectangle; edges
  // that merely touch do not count as overlap.
  auto clear = [&] {
    const double l = tooltip->x, t = tooltip->y;
    const double r = l + tooltip->get_width(), b = t + tooltip->get_height();
    const bool inside = l >= 0 && t >= 0 && r <= KtG::width && b <= KtG::height;
    const bool over = finger.x < r && finger.x + finger.get_width() > l && finger.y < b &&
                      finger.y + finger.get_height() > t;
    return inside && !over;
  };
  if (clear()) return;
  // May already be a flipped anchor, chosen by show to keep the box on the screen.
  const Ref<Anchor> placed = tooltip->anchor;
  const std::string title = entry.data->title.value_or(""), body = entry.data->body.value_or("");
  const Ref<TooltipStyle>& style = entry.data->style;
  const bool vertical = style && style->autoSizeVertical.value_or(false);
  const bool horizontal = style && style->autoSizeHorizontal.value_or(false);
  // Tries the horizontal flip, the vertical one, then both. Each starts from the entry's own
  // anchor, not from the last attempt, so flips do not add up.
  for (const auto& [x, y] : {std::pair(true, false), std::pair(false, true), std::pair(true, true)}) {
    tooltip->set_anchor(from->getFlipped(x, y));
    tooltip->show(button, title, body, vertical, horizontal);
    if (clear()) return;
  }
  // No flip was clear, so the box returns to the place show gave it.
  tooltip->set_anchor(placed);
  tooltip->show(button, title, body, vertical, horizontal);
}

// Given the shown index, this only moves the box. A caller that needs a new layout has to set
// current to -1 first, as showTooltipFor and set_fixedPosition do.
void KtUITooltipManager::show(int32_t index) {
  if (_destroyed || index < 0 || static_cast<size_t>(index) >= list.size()) return;
  const Entry& entry = list[static_cast<size_t>(index)];
  const Ref<kite::KtObject> button = entry.btn.lock();
  if (!button || !button->visible) return;
  if (entry.madeButton) {
    const auto object = entry.obj.lock();
    if (!object || !object->visible) return;
  }
  if (index == current) {
    // The box only follows its button.
    const double dx = button->x - lastPosition->x, dy = button->y - lastPosition->y;
    // The box moves by the button's step since the last call: from 100 to 112, a box at 40 goes to
    // 52. The new position is stored so that the next step is measured from here.
    lastPosition->set(button->x, button->y);
    tooltip->set_x(tooltip->x + dx);
    tooltip->set_y(tooltip->y + dy);
    return;
  }
  current = index;
  // The hook below may change the list.
  const Ref<TooltipData> data = entry.data;
  // Completed once per record; a later change of the default style does not reach a record already
  // marked.
  if (!data->init_.value_or(false)) {
    data->style = KtUITooltip::styleFix(data->style, defaultStyle);
    data->init_ = true;
  }
  bool vertical = true, horizontal = true;
  if (data->style) {
    tooltip->set_style(data->style);
    vertical = data->style->autoSizeVertical.value_or(false);
    horizontal = data->style->autoSizeHorizontal.value_or(false);
  }
  // The box may still carry the previous entry's anchor, flipped or not, so it is set anew for
  // this one.
  if (data->anchor) {
    tooltip->set_anchor(data->anchor);
  } else if (defaultAnchor) {
    tooltip->set_anchor(defaultAnchor);
  }
  addToOwner(tooltip);
  const std::string title = data->title.value_or(""), body = data->body.value_or("");
  // The manager's fixed position outranks the record's own; either needs both an anchor and an
  // object to take effect.
  const Ref<TooltipFixedPosition> fixed = fixedPosition ? fixedPosition : data->pinned;
  const bool placedFixed = fixed && fixed->anchor && fixed->object;
  // A box pinned off its thing has no arrow to point with.
  tooltip->show(button, title, body, vertical, horizontal, !placedFixed);
  if (placedFixed) fixed->anchor->anchorThing(tooltip, fixed->object);
  if (autoFlipAnchor) {
    // Left null for an unpinned box, which tells checkAutoFlip to start from the box's current
    // anchor.
    Ref<Anchor> anchor = placedFixed ? fixed->anchor : nullptr;
    // Flipped at most once; the new place is not checked against the screen again.
    if (checkAutoFlip(tooltip, anchor)) {
      if (placedFixed) {
        anchor->anchorThing(tooltip, fixed->object);
      } else {
        tooltip->set_anchor(anchor);
        tooltip->show(button, title, body, vertical, horizontal, showTooltipArrow);
      }
    }
  }
  lastPosition->set(button->x, button->y);
  // The owner's hook comes last, since it may change the list; nothing after it uses an index or
  // an entry.
  if (auto state = _state.lock()) {
    state->onShowTooltip(tooltip);
  } else if (auto sub = _subState.lock()) {
    sub->onShowTooltip(tooltip);
  }
}

// The anchor is both input and result. It is replaced by a flipped one only when the box crosses a
// screen edge: on a width of 800, a box at 700 that is 150 wide ends at 850 and flips
// horizontally.
bool KtUITooltipManager::checkAutoFlip(const Ref<KtUITooltip>& box, Ref<Anchor>& anchor) {
  if (!box) return false;
  const double w = KtG::width, h = KtG::height;
  const bool flipX = box->x < 0 || box->x + box->get_width() > w;
  const bool flipY = box->y < 0 || box->y + box->get_height() > h;
  if (!flipX && !flipY) return false;
  const Ref<Anchor>& from = anchor ? anchor : box->anchor;
  if (!from) return false;
  anchor = from->getFlipped(flipX, flipY);
  return true;
}

void KtUITooltipManager::hide(int32_t index) {
  // With nothing shown current is -1 too, so an index of -1 has to be refused before the
  // comparison.
  if (index == -1 || index != current) return;
  if (tooltip) {
    tooltip->hide();
    removeFromOwner(tooltip);
  }
  current = -1;
}

void KtUITooltipManager::hideCurrent() {
  if (current != -1) hide(current);
}

bool KtUITooltipManager::isVisible() { return current != -1; }

void KtUITooltipManager::clear() {
  hideCurrent();
  while (!list.empty()) {
    // Moved out of the list before it is dropped, so the owner's removal runs with the entry
    // already gone.
    Entry entry = std::move(list.back());
    list.pop_back();
    dropEntry(entry);
  }
}

void KtUITooltipManager::destroy() {
  // The owner is going, and its members with it: the hover buttons are left to it.
  for (Entry& entry : list) entry.destroy();
  list.clear();
  // Raised before set_fixedPosition, which can ask for the box to be shown again; show returns at
  // once when the flag is up.
  _destroyed = true;
  tooltip = kite::util::KtDestroyUtil::destroy(tooltip);
  set_fixedPosition(nullptr);
  lastPosition = nullptr;
  defaultAnchor = nullptr;
  defaultStyle = nullptr;
  _state.reset();
  _subState.reset();
}

// Finds a plain object by itself or by the hover button made for it, and a registered button by
// itself.
int32_t KtUITooltipManager::findThing(const Ref<kite::KtObject>& thing) {
  if (!thing) return -1;
  const bool button = asButton(thing) != nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].madeButton && list[i].obj.lock() == thing) return static_cast<int32_t>(i);
    if (button && list[i].btn.lock() == thing) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t KtUITooltipManager::findBtn(const Ref<kite::KtObject>& button) {
  if (!button) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].btn.lock() == button) return static_cast<int32_t>(i);
  return -1;
}

int32_t KtUITooltipManager::findObj(const Ref<kite::KtObject>& object) {
  if (!object) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].madeButton && list[i].obj.lock() == object) return static_cast<int32_t>(i);
  return -1;
}

bool KtUITooltipManager::doesCurrentTooltipBelongTo(const Ref<kite::KtObject>& thing,
                                                    bool recursive) {
  if (!thing) return false;
  if (auto* group = dynamic_cast<KtUIGroup*>(thing.get())) {
    const int32_t found = findObj(thing);
    // A registered group answers for itself, and its members are not asked.
    if (found >= 0) return found == current;
    if (!recursive) return false;
    const auto members = group->get_members();
    if (!members) return false;
    for (const auto& member : *members) {
      auto object = std::dynamic_pointer_cast<kite::KtObject>(member);
      if (object && doesCurrentTooltipBelongTo(object, true)) return true;
    }
    return false;
  }
  const int32_t found =
      dynamic_cast<KtUIButton*>(thing.get()) ? findBtn(thing) : findObj(thing);
  return found >= 0 && found == current;
}

// Neither shows nor hides the box itself; the flag takes effect in the next update.
void KtUITooltipManager::stickyTooltipFor(const Ref<kite::KtObject>& thing, bool sticky) {
  const int32_t found = findThing(thing);
  if (found >= 0) list[static_cast<size_t>(found)].sticky = sticky;
}

void KtUITooltipManager::showTooltipFor(const Ref<kite::KtObject>& thing, bool showing) {
  const int32_t found = findThing(thing);
  if (found < 0) return;
  if (showing) {
    // Forces a full layout; if this entry were already current, show would only shift the box.
    current = -1;
    show(found);
  } else {
    hide(found);
  }
}

// False when the thing is not registered. A shown box of a disabled entry closes in the next
// update, not here.
bool KtUITooltipManager::enableTooltipFor(const Ref<kite::KtObject>& thing, bool enabled) {
  const int32_t found = findThing(thing);
  if (found < 0) return false;
  list[static_cast<size_t>(found)].enabled = enabled;
  return true;
}

Ref<TooltipFixedPosition> KtUITooltipManager::set_fixedPosition(
    const Ref<TooltipFixedPosition>& value) {
  fixedPosition = value;
  if (tooltip && tooltip->visible && current != -1) {
    const int32_t showing = current;
    // Cleared so that show places the box anew by the changed position instead of only following
    // the button.
    current = -1;
    show(showing);
  }
  return fixedPosition;
}

bool KtUITooltipManager::set_showTooltipArrow(bool value) {
  showTooltipArrow = value;
  // The arrow sprites of a visible box are switched directly, without a new layout.
  if (tooltip && tooltip->visible) {
    if (tooltip->_arrow) tooltip->_arrow->set_visible(value);
    if (tooltip->_arrowBkg) tooltip->_arrowBkg->set_visible(value);
  }
  return showTooltipArrow;
}

}  // namespace kite::addons::ui
