/*
 * Keeps a column of check boxes in step with parallel lists of ids and labels, and reduces clicks
 * to a single selected index. Changes to the ids go through _refreshRadios, which reuses existing
 * radios, creates the ones still needed and lays them out; it needs _list, so init makes the list
 * first. Radios are pooled: surplus ones are hidden, not removed, so the radio count can exceed
 * the id count. A click travels from the radio's callback through _onCheckBoxEvent to _onClick,
 * while selection by index, label or id changes the checks without callback or event.
 */
#include "kite/addons/ui/KtUIRadioGroup.h"

#include "kite/KtSprite.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/CheckStyle.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

namespace {

using vellum::core::Callable;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using Text = KtUIRadioGroup::Text;

// An index outside the list gives null, so a selection of -1 has a null id and label, and a short
// label list needs no padding.
Text entryAt(const KtUIRadioGroup::Texts& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : std::nullopt;
}

// A graphic source a sprite loads: a sprite stands for the key of its cached graphic.
kite::system::KtGraphicAsset sourceOf(const KtUIRadioGroup::Graphic& g) {
  if (const auto* sprite = std::get_if<Ref<KtSprite>>(&g)) {
    if (*sprite && (*sprite)->graphic && (*sprite)->graphic->key)
      return kite::system::KtGraphicAsset(*(*sprite)->graphic->key);
    return {};
  }
  return std::get<kite::system::KtGraphicAsset>(g);
}

// A null sprite counts as none and gets the stock image; a sprite that merely lacks a keyed
// graphic does not, and sourceOf turns it into an empty asset.
bool isNone(const KtUIRadioGroup::Graphic& g) {
  if (const auto* sprite = std::get_if<Ref<KtSprite>>(&g)) return !*sprite;
  return std::get<kite::system::KtGraphicAsset>(g).isNone();
}

}  // namespace

void KtUIRadioGroup::init(double x_, double y_, std::optional<Texts> ids,
                          std::optional<Texts> labels, Callable<void(const Text&)> callback_,
                          std::optional<double> ySpace, std::optional<int32_t> width,
                          std::optional<int32_t> height, std::optional<int32_t> labelWidth,
                          Text moreString, const PointRef& prevOffset, const PointRef& nextOffset,
                          const std::shared_ptr<IKtUIButton>& prevButton,
                          const std::shared_ptr<IKtUIButton>& nextButton) {
  KtUIGroup::init();
  _y_space = ySpace.value_or(25);
  _width = width.value_or(100);
  _height = height.value_or(20);
  _label_width = labelWidth.value_or(100);
  const Texts idList = ids.value_or(Texts{}), labelList = labels.value_or(Texts{});
  callback = std::move(callback_);
  _list_radios.clear();
  _list_active.clear();
  _list = make<KtUIList>(0.0, 0.0, std::vector<std::shared_ptr<IKtUIWidget>>{}, 0.0, 0.0,
                         moreString, KtUIList::STACK_VERTICAL, 0.0, prevOffset, nextOffset,
                         prevButton, nextButton);
  add(_list);
  // The radios are built before the images are chosen; loadGraphics then loads the images into
  // each of them and refreshes the layout again.
  updateRadios(idList, labelList);
  loadGraphics();
  set_x(x_);
  set_y(y_);
}

Ref<CheckStyle> KtUIRadioGroup::set_activeStyle(const Ref<CheckStyle>& value) {
  activeStyle = value;
  updateActives();
  return value;
}

Ref<CheckStyle> KtUIRadioGroup::set_inactiveStyle(const Ref<CheckStyle>& value) {
  inactiveStyle = value;
  updateActives();
  return value;
}

int32_t KtUIRadioGroup::get_numRadios() { return static_cast<int32_t>(_list_radios.size()); }

bool KtUIRadioGroup::set_skipButtonUpdate(bool value) {
  _skipButtonUpdate = value;
  for (const auto& r : _list_radios) r->set_skipButtonUpdate(value);
  return value;
}

KtUIRadioGroup::Params KtUIRadioGroup::set_params(const Params& value) { return params = value; }

void KtUIRadioGroup::loadGraphics(const Graphic& box, const Graphic& dot) {
  _box_asset = isNone(box) ? Graphic(kite::system::KtGraphicAsset(KtUIAssets::IMG_RADIO)) : box;
  _dot_asset = isNone(dot) ? Graphic(kite::system::KtGraphicAsset(KtUIAssets::IMG_RADIO_DOT)) : dot;
  // Both assets must be reduced from a sprite to a graphic asset before the loop, because std::get
  // throws if the variant still holds a sprite. The stored result also serves radios created
  // later.
  _box_asset = sourceOf(_box_asset);
  _dot_asset = sourceOf(_dot_asset);
  for (const auto& r : _list_radios) {
    r->box->loadGraphic(std::get<kite::system::KtGraphicAsset>(_box_asset));
    r->mark->loadGraphic(std::get<kite::system::KtGraphicAsset>(_dot_asset));
    r->fitButtonToBox();
  }
  _refreshRadios();
}

// Labels may be fewer than radios, so the list grows with null entries up to the index. The new
// text shows at once, without a layout pass.
bool KtUIRadioGroup::updateLabel(int32_t index, const Text& label) {
  if (index < 0 || index >= get_numRadios()) return false;
  if (static_cast<int32_t>(_labels.size()) <= index) _labels.resize(index + 1);
  _labels[index] = label;
  const Radio& r = _list_radios[index];
  r->button->set_width(_label_width);
  r->set_text(label);
  return true;
}

// Changes the id only. A radio without a label keeps showing its old "<id>" text until the next
// refresh.
bool KtUIRadioGroup::updateId(int32_t index, const Text& id) {
  if (index < 0 || index >= get_numRadios()) return false;
  if (static_cast<int32_t>(_ids.size()) <= index) _ids.resize(index + 1);
  _ids[index] = id;
  return true;
}

void KtUIRadioGroup::show(bool visible_) {
  if (!_list || !_list->group) return;
  for (const auto& m : *_list->group->members)
    if (m) m->set_visible(visible_);
}

void KtUIRadioGroup::updateRadios(const Texts& ids, const std::optional<Texts>& labels) {
  _ids = ids;
  _labels = labels.value_or(Texts{});
  // All radios are hidden first, and the refresh shows one per id again. Going from five ids to
  // three leaves radios 3 and 4 hidden in the pool, and get_numRadios still returns 5.
  for (const auto& r : _list_radios) r->set_visible(false);
  _refreshRadios();
}

std::vector<KtUIRadioGroup::Radio>& KtUIRadioGroup::getRadios() { return _list_radios; }

Text KtUIRadioGroup::getLabel(int32_t index) { return entryAt(_labels, index); }
Text KtUIRadioGroup::getId(int32_t index) { return entryAt(_ids, index); }

bool KtUIRadioGroup::getIsVisible(int32_t index) {
  return index >= 0 && index < get_numRadios() && _list_radios[index]->visible;
}

bool KtUIRadioGroup::get_clickable() { return _clickable; }

// Besides setting the radios' active state, the flag makes _onClick refuse clicks. _list_active is
// not changed, so the next updateActives applies the per-radio flags again.
bool KtUIRadioGroup::set_clickable(bool value) {
  _clickable = value;
  for (const auto& r : _list_radios) r->set_active(value);
  return value;
}

int32_t KtUIRadioGroup::get_selectedIndex() { return _selected; }

int32_t KtUIRadioGroup::set_selectedIndex(int32_t value) {
  _selected = value;
  for (int32_t i = 0; i < get_numRadios(); ++i) _list_radios[i]->set_checked(i == value);
  // An index out of range leaves every radio unchecked and is stored as -1: with three radios, 3
  // becomes -1.
  if (_selected < 0 || _selected >= get_numRadios()) _selected = -1;
  return _selected;
}

Text KtUIRadioGroup::get_selectedLabel() { return entryAt(_labels, _selected); }
Text KtUIRadioGroup::get_selectedId() { return entryAt(_ids, _selected); }

// With duplicate entries the last match becomes the selected index. A null value matches null
// entries and also radios beyond the end of the list. Without a match the selection is -1 and the
// result null.
Text KtUIRadioGroup::selectBy(const Texts& entries, const Text& value) {
  _selected = -1;
  for (int32_t i = 0; i < get_numRadios(); ++i) {
    _list_radios[i]->set_checked(false);
    if (entryAt(entries, i) == value) {
      _selected = i;
      _list_radios[i]->set_checked(true);
    }
  }
  return entryAt(entries, _selected);
}

Text KtUIRadioGroup::set_selectedLabel(const Text& value) { return selectBy(_labels, value); }
Text KtUIRadioGroup::set_selectedId(const Text& value) { return selectBy(_ids, value); }

KtUIRadioGroup::PointRef KtUIRadioGroup::setLineScroll(int32_t line, std::optional<int32_t> count) {
  _list->set_scrollIndex(line);
  // With a spacing of 25, four lines give a height of 101. The height reaches the list only when
  // fixedSize is set, and the counts are read afterwards so that they follow the resize.
  if (count && _list->stacking == KtUIList::STACK_VERTICAL) set_height(_y_space * *count + 1);
  return kite::math::KtPoint::get(_list->amountPrevious, _list->amountNext);
}

void KtUIRadioGroup::setRadioActive(int32_t index, bool active_) {
  if (index >= 0 && index < static_cast<int32_t>(_list_active.size())) _list_active[index] = active_;
  updateActives();
}

// Brings the radios in line with _ids and _labels: existing ones are relabelled and placed,
// missing ones are created. The first existing radio stays put and anchors the column, so with it
// at y 10 and a spacing of 25 the next ones go to 35 and 60.
void KtUIRadioGroup::_refreshRadios() {
  double cx = x, cy = y;
  // Set while radios are added and moved, and cleared once the list has its final size.
  _list->_skipRefresh = true;
  double maxX = 0, maxY = 0;
  for (size_t i = 0; i < _ids.size(); ++i) {
    // A missing label falls back to the id in angle brackets: id "a" shows "<a>", a null id
    // "<null>".
    const Text label = i < _labels.size() && _labels[i] ? _labels[i]
                                                       : Text("<" + _ids[i].value_or("null") + ">");
    Radio radio;
    if (i < _list_radios.size()) {
      radio = _list_radios[i];
      radio->set_visible(true);
      radio->set_text(label);
      if (i == 0) {
        cx = radio->x;
        cy = radio->y;
      } else {
        radio->set_x(Num::toInt(cx));
        radio->set_y(Num::toInt(cy));
      }
    } else {
      // These parameters hold the id from creation time and are not renewed when the radio is
      // reused; the group reports ids from _ids instead.
      auto radioParams = std::make_shared<vellum::core::DynamicArray>(
          std::vector<Dynamic>{_ids[i] ? Dynamic(*_ids[i]) : Dynamic(), Dynamic(false)});
      radio = make<KtUICheckBox>(0.0, 0.0, _box_asset, _dot_asset, label, _label_width,
                                 radioParams);
      radio->broadcastToKtUI = false;
      // Only the group reports: the label button's own click stays off the bus too.
      radio->button->broadcastToKtUI = false;
      // Weak references, because the radio stores this callback: a strong one to itself would be a
      // cycle that keeps it alive, and the group already owns its radios.
      const std::weak_ptr<KtUIRadioGroup> weakGroup = self<KtUIRadioGroup>();
      const std::weak_ptr<KtUICheckBox> weakRadio = radio;
      radio->callback = [weakGroup, weakRadio] {
        auto group_ = weakGroup.lock();
        auto r = weakRadio.lock();
        if (group_ && r) group_->_onCheckBoxEvent(r);
      };
      _list->add(radio);
      // Only the radio's position is made whole; cy keeps its fraction, so rounding does not add
      // up down the column.
      radio->set_x(Num::toInt(cx));
      radio->set_y(Num::toInt(cy));
      radio->set_text(label);
      // Later radios take their look and size from the first one. If no active style is set, one
      // is made from the first radio's label and kept for the whole group.
      if (!_list_radios.empty()) {
        const Radio& first = _list_radios[0];
        radio->button->copyStyle(first->button);
        if (!activeStyle) set_activeStyle(makeActiveStyle());
        radio->button->set_width(first->button->get_width());
        radio->button->set_height(first->button->get_height());
        radio->set_textX(first->textX);
        radio->set_textY(first->textY);
      }
      _list_radios.push_back(radio);
      _list_active.push_back(true);
    }
    maxX = std::max(maxX, radio->get_width() + cx);
    maxY = std::max(maxY, radio->get_height() + cy);
    cy += _y_space;
  }
  // Without fixedSize the list only grows, to the furthest radio edge plus 5: an edge at 120 asks
  // for 125. With fixedSize the list keeps its size and is refreshed explicitly below.
  if (!fixedSize) {
    maxX += 5;
    if (_list->get_width() < maxX) _list->set_width(maxX);
    maxY += 5;
    if (_list->get_height() < maxY) _list->set_height(maxY);
  }
  _list->_skipRefresh = false;
  if (fixedSize) _list->refreshList();
  updateActives();
}

// A radio without an entry in _list_active counts as inactive. Where the matching style is null,
// only the active state changes and the look stays.
void KtUIRadioGroup::updateActives() {
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    const bool flag = i < _list_active.size() && _list_active[i];
    _list_radios[i]->set_active(flag);
    if (!flag && inactiveStyle)
      inactiveStyle->applyToCheck(_list_radios[i]);
    else if (flag && activeStyle)
      activeStyle->applyToCheck(_list_radios[i]);
  }
}

// Captures the first radio's current label look as a style, or returns null when there is no such
// label to copy from.
Ref<CheckStyle> KtUIRadioGroup::makeActiveStyle() {
  if (_list_radios.empty() || !_list_radios[0]->button || !_list_radios[0]->button->label)
    return nullptr;
  const Ref<KtUIText>& text = _list_radios[0]->button->label;
  auto border = make<BorderDef>(text->borderStyle, text->borderColor, text->borderSize,
                                text->borderQuality);
  return make<CheckStyle>(0xFFFFFFu, FontDef::copyFromKtText(text), text->get_alignment(),
                          text->color, border);
}

void KtUIRadioGroup::_onCheckBoxEvent(const Radio& check) { _onClick(check, true); }

bool KtUIRadioGroup::_onClick(const Radio& check, bool callBack) {
  if (!_clickable) return false;
  for (int32_t i = 0; i < get_numRadios(); ++i) {
    // Each radio is unchecked before the comparison, so the clicked one ends checked whatever its
    // state was; clicking the selected radio again does not clear it.
    _list_radios[i]->set_checked(false);
    if (_list_radios[i] == check) {
      _selected = i;
      _list_radios[i]->set_checked(true);
    }
  }
  if (callBack) {
    if (callback) {
      // Called through a copy, since the handler may replace the callback or destroy the group.
      // After a destroy the ids are gone, so no event is sent.
      Callable<void(const Text&)> held = callback;
      held(get_selectedId());
      if (get_destroyed()) return true;
    }
    if (broadcastToKtUI) {
      // Read again after the callback, so the event carries the selection as the handler left it.
      const Text id = entryAt(_ids, _selected);
      KtUI::event(CLICK_EVENT, self<KtUIRadioGroup>(), id ? Dynamic(*id) : Dynamic(), params);
    }
  }
  return true;
}

void KtUIRadioGroup::destroy() {
  // Each radio leaves the array before it is destroyed.
  while (!_list_radios.empty()) {
    Radio r = std::move(_list_radios.back());
    _list_radios.pop_back();
    r->destroy();
  }
  _list_active.clear();
  _list = nullptr;
  _labels.clear();
  _ids.clear();
  KtUIGroup::destroy();
}

// The list follows only when fixedSize is set; otherwise _refreshRadios decides its size. _list is
// null before init creates it and after destroy, hence the check.
double KtUIRadioGroup::set_width(double value) {
  KtUIGroup::set_width(value);
  if (fixedSize && _list) _list->set_width(value);
  return value;
}

double KtUIRadioGroup::set_height(double value) {
  KtUIGroup::set_height(value);
  if (fixedSize && _list) _list->set_height(value);
  return value;
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIRadioGroup, "kite.addons.ui.KtUIRadioGroup",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtUIRadioGroup;
  // Writing selectedIndex by name goes through the setter, so the radios' checks follow; reading
  // takes the stored index directly.
  c.field("fixedSize", &KtUIRadioGroup::fixedSize)
      .property("selectedIndex", &KtUIRadioGroup::_selected, &KtUIRadioGroup::set_selectedIndex);
}
