/*
 * Lays out a palette of colour swatches in a grid, keeps one of them selected, frames it with a
 * selection sprite and mirrors its colours in a preview swatch. All of these are members of one
 * group, and a swatch's index is its position there, so swatches are added before the frame and
 * the preview. Swatch clicks arrive through the callbacks set by listen, which select by index and
 * send one event for the whole palette. The select methods set _selectedSwatch and end in
 * updateSelected, which moves the frame and recolours the preview. Changes of spacing, columns or
 * palette mark the layout dirty, and the next update arranges the members again.
 */
#include "kite/addons/ui/KtUIColorSwatchSelecter.h"

#include <cstdio>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "kite/graphics/KtGraphic.h"

namespace kite::addons::ui {

using vellum::core::make;
using vellum::core::Ref;

void KtUIColorSwatchSelecter::init(double x, double y, const Ref<KtSprite>& selectionSprite,
                                   const std::optional<std::vector<uint32_t>>& colorList,
                                   const std::optional<SwatchList>& swatchDataList,
                                   const std::optional<std::vector<Ref<KtUIColorSwatch>>>& swatches,
                                   double spacingH_, double spacingV_, double maxColumns_,
                                   const std::optional<Graphic>& previewGraphic,
                                   const std::optional<Graphic>& swatchGraphic) {
  _dirtyLayout = false;
  destroyed = false;
  KtUIGroup::init(x, y);
  _previewGraphic = previewGraphic.value_or(Graphic{});
  _swatchGraphic = swatchGraphic.value_or(Graphic{});
  _selectionSprite = selectionSprite;

  // Only one source is used: the data list before the colour list, and that before ready swatches.
  // Each swatch's callback index is its place in the list, which equals its member index because
  // nothing was added earlier.
  if (swatchDataList) {
    for (size_t i = 0; i < swatchDataList->size(); ++i)
      add(makeSwatch((*swatchDataList)[i], static_cast<int32_t>(i)));
  } else if (colorList) {
    for (size_t i = 0; i < colorList->size(); ++i) {
      const uint32_t c = (*colorList)[i];
      auto swatch = make<KtUIColorSwatch>(0, 0, c, nullptr, _swatchGraphic.asset, nullptr,
                                          _swatchGraphic.width, _swatchGraphic.height);
      char hex[16];
      // Six digits with leading zeros, so 0x00FF00 is named "0x00FF00" and can be found by
      // selectByName.
      std::snprintf(hex, sizeof hex, "0x%06X", static_cast<unsigned>(c));
      swatch->name = hex;
      listen(swatch, static_cast<int32_t>(i));
      add(swatch);
    }
  } else if (swatches) {
    for (size_t i = 0; i < swatches->size(); ++i) {
      const auto& swatch = (*swatches)[i];
      swatch->name = "swatch_" + std::to_string(i);
      listen(swatch, static_cast<int32_t>(i));
      add(swatch);
    }
  }
  set_spacingH(spacingH_);
  set_spacingV(spacingV_);
  set_maxColumns(maxColumns_);

  // With no sprite supplied, a frame is made to fit the first swatch: for one of 16 by 16, a white
  // 20 by 20 square whose inner 16 by 16 is cleared, leaving a border of 2.
  if (!selectionSprite && memberCount() > 0 && memberAt(0)) {
    const int32_t w = static_cast<int32_t>(memberAt(0)->get_width());
    const int32_t h = static_cast<int32_t>(memberAt(0)->get_height());
    auto frame = make<KtSprite>(0, 0);
    frame->makeGraphic(w + 4, h + 4, 0xFFFFFFFFu, false,
                       "selection_sprite_" + std::to_string(w) + "x" + std::to_string(h) +
                           "0xFFFFFFFF");
    _flashRect.x = 2;
    _flashRect.y = 2;
    _flashRect.width = w;
    _flashRect.height = h;
    frame->graphic->bitmap->fillRect(_flashRect, 0u);
    frame->calcFrame();
    _selectionSprite = frame;
    add(frame);
  }

  // Placeholder data makes the preview multi-coloured from the start, ready to take the colours of
  // whatever is selected.
  auto dummy = make<SwatchData>("dummy");
  _previewSwatch = make<KtUIColorSwatch>(0, 0, KtUIColorSwatch::NO_COLOR, dummy,
                                         _previewGraphic.asset, nullptr, _previewGraphic.width,
                                         _previewGraphic.height);
  // The preview gets no callback and stays silent, so clicking it neither selects nor sends an
  // event.
  _previewSwatch->broadcastToKtUI = false;
  add(_previewSwatch);
  updateLayout();
  // With an empty palette, member 0 is the preview itself, which then copies its own colours.
  selectByIndex(0);
}

Ref<KtUIColorSwatch> KtUIColorSwatchSelecter::makeSwatch(const Ref<SwatchData>& data,
                                                         int32_t index) {
  auto swatch = make<KtUIColorSwatch>(0, 0, KtUIColorSwatch::NO_COLOR, data, _swatchGraphic.asset,
                                      nullptr, _swatchGraphic.width, _swatchGraphic.height);
  swatch->name = data ? data->name : std::nullopt;
  listen(swatch, index);
  return swatch;
}

void KtUIColorSwatchSelecter::listen(const Ref<KtUIColorSwatch>& swatch, int32_t index) {
  // Weakly: the swatches live in the selecter, and a swatch taken out must not keep it.
  vellum::core::WeakRef<KtUIColorSwatchSelecter> weak = self<KtUIColorSwatchSelecter>();
  // The index is fixed here, so a swatch must keep its place among the members; changeColors
  // reuses swatches in place for that reason.
  swatch->callback = [weak, index] {
    if (auto selecter = weak.lock()) selecter->selectCallback(index);
  };
  // The selecter sends its own event, so a click on a swatch isn't reported twice.
  swatch->broadcastToKtUI = false;
}

// A missing group or member list counts as empty, which lets the loops over members run without
// checks of their own.
size_t KtUIColorSwatchSelecter::memberCount() const {
  return group && group->members ? group->members->size() : 0;
}

Ref<KtSprite> KtUIColorSwatchSelecter::memberAt(size_t index) const {
  return index < memberCount() ? (*group->members)[index] : nullptr;
}

double KtUIColorSwatchSelecter::set_spacingH(double v) {
  _dirtyLayout = true;
  return spacingH = v;
}
double KtUIColorSwatchSelecter::set_spacingV(double v) {
  _dirtyLayout = true;
  return spacingV = v;
}
double KtUIColorSwatchSelecter::set_maxColumns(double v) {
  _dirtyLayout = true;
  return maxColumns = v;
}

bool KtUIColorSwatchSelecter::set_skipButtonUpdate(bool flag) {
  _skipButtonUpdate = flag;
  // Reaches the swatches that are members at the time of the call, the preview among them; other
  // sprites fail the cast.
  for (size_t i = 0; i < memberCount(); ++i)
    if (auto swatch = std::dynamic_pointer_cast<KtUIColorSwatch>(memberAt(i)))
      swatch->set_skipButtonUpdate(flag);
  return flag;
}

// Counts swatches without the preview. A plain frame sprite fails the cast and drops out by
// itself.
int32_t KtUIColorSwatchSelecter::get_numSwatches() {
  int32_t count = 0;
  for (size_t i = 0; i < memberCount(); ++i) {
    Ref<KtSprite> member = memberAt(i);
    if (member && member != _previewSwatch &&
        std::dynamic_pointer_cast<KtUIColorSwatch>(member))
      ++count;
  }
  return count;
}

void KtUIColorSwatchSelecter::update(double elapsed) {
  // The layout runs before the selection is updated because the frame is placed from the selected
  // swatch's position.
  if (_dirtyLayout) {
    updateLayout();
    updateSelected();
  }
  KtUIGroup::update(elapsed);
}

void KtUIColorSwatchSelecter::updateLayout() {
  if (memberCount() == 0) return;
  const Ref<KtSprite> first = memberAt(0);
  // The first member keeps its place and serves as the grid's origin; an empty first slot falls
  // back to the group's own position.
  const double x0 = first ? first->x : x, y0 = first ? first->y : y;
  double px = x0, py = y0;
  int32_t col = 1;
  for (size_t i = 0; i < memberCount(); ++i) {
    Ref<KtSprite> member = memberAt(i);
    // Empty slots and the frame take up no cell.
    if (!member || member == _selectionSprite) continue;
    member->set_x(px);
    member->set_y(py);
    // col is the column of the member just placed, so with maxColumns 2 the second one ends the
    // row. -1 means a single endless row.
    if (maxColumns != -1 && maxColumns <= col) {
      py += member->get_height() + spacingV;
      px = x0;
      col = 1;
    } else {
      px += member->get_width() + spacingH;
      ++col;
    }
  }
  // Moves the preview out of the grid to the left of the first column: 16 wide with a spacing of 2
  // puts it at x0 - 23.
  if (_previewSwatch) _previewSwatch->set_x(x0 - _previewSwatch->get_width() - spacingH - 5);
  if (autoBounds) calcBounds();
  _dirtyLayout = false;
}

void KtUIColorSwatchSelecter::changeColors(const SwatchList& list) {
  // Preview and frame leave the group first, so that the positions below belong to swatches alone;
  // both are added back at the end.
  if (_previewSwatch) remove(_previewSwatch, false);
  // A copy: reusing the selected swatch below destroys the data it holds.
  Ref<SwatchData> remembered =
      _selectedSwatch && _selectedSwatch->colors ? _selectedSwatch->colors->copy() : nullptr;
  if (_selectionSprite) remove(_selectionSprite, true);
  for (size_t i = 0; i < memberCount(); ++i) {
    if (Ref<KtSprite> member = memberAt(i)) {
      // Everything is switched off, and the loop below switches on the swatches it uses. What is
      // still off afterwards is surplus.
      member->set_visible(false);
      member->set_active(false);
    }
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Ref<KtUIColorSwatch> swatch = std::dynamic_pointer_cast<KtUIColorSwatch>(memberAt(i));
    if (swatch) {
      // Equal colours are left alone, which saves a copy and a refresh.
      if (!swatch->equalsSwatch(list[i])) swatch->set_colors(list[i]);
    } else {
      swatch = makeSwatch(list[i], static_cast<int32_t>(i));
      add(swatch);
    }
    swatch->set_visible(true);
    swatch->set_active(true);
  }
  // Runs backwards so that a removal doesn't shift members still to be visited. Going from 5
  // swatches to a list of 3, the first three are reused and the other two removed and destroyed.
  for (size_t i = memberCount(); i-- > 0;) {
    Ref<KtSprite> member = memberAt(i);
    if (!member) {
      group->members->erase(group->members->begin() + static_cast<std::ptrdiff_t>(i));
      // Erasing directly from the member list bypasses the group's own bookkeeping, so the length
      // is set by hand.
      group->length = static_cast<int32_t>(group->members->size());
      continue;
    }
    if (member == _selectionSprite) continue;
    if (!member->visible && !member->active) {
      remove(member, true);
      member->destroy();
    }
  }
  // New swatches have no grid position yet; the next update places them and moves the frame along.
  _dirtyLayout = true;
  // Chosen among the palette alone: the preview still shows the old choice and would win.
  if (remembered)
    selectByColors(remembered, true, true);
  else
    unselect();
  if (_selectionSprite) add(_selectionSprite);
  if (_previewSwatch) add(_previewSwatch);
  updateSelected();
}

// By-name entry to changeColors. A value that isn't an array gives an empty list, which clears the
// palette, and objects of another type are left out, so later entries move up.
void KtUIColorSwatchSelecter::changeColorsDynamic(const vellum::core::Dynamic& list) {
  SwatchList out;
  if (list.kind() == vellum::core::Dynamic::Kind::Array)
    for (const auto& item : *list.asArray())
      if (auto data = std::dynamic_pointer_cast<SwatchData>(
              static_cast<std::shared_ptr<vellum::core::Object>>(item.asObject())))
        out.push_back(data);
  changeColors(out);
}

void KtUIColorSwatchSelecter::selectCallback(int32_t index) {
  // Selected before the event is built, so that it carries the new choice: the swatch data if
  // multi-coloured, otherwise the tint as an integer.
  selectByIndex(index);
  if (!broadcastToKtUI || !_selectedSwatch) return;
  const vellum::core::Dynamic data =
      _selectedSwatch->multiColored
          ? vellum::core::Dynamic(Ref<vellum::core::Object>(_selectedSwatch->colors))
          : vellum::core::Dynamic(static_cast<int32_t>(_selectedSwatch->color));
  KtUI::event(CLICK_EVENT, self<KtUIColorSwatchSelecter>(), data, nullptr);
}

void KtUIColorSwatchSelecter::selectByIndex(int32_t index) {
  // A negative index, one past the end, or one that lands on a plain sprite clears the selection.
  _selectedSwatch = index >= 0 ? std::dynamic_pointer_cast<KtUIColorSwatch>(
                                     memberAt(static_cast<size_t>(index)))
                               : nullptr;
  updateSelected();
}

void KtUIColorSwatchSelecter::selectByColor(uint32_t c) {
  _selectedSwatch = nullptr;
  for (size_t i = 0; i < memberCount(); ++i) {
    auto swatch = std::dynamic_pointer_cast<KtUIColorSwatch>(memberAt(i));
    // Compares the sprite's tint, not the scheme, and the first match wins; with no match the
    // selection ends up empty.
    if (swatch && swatch->color == c) {
      _selectedSwatch = swatch;
      break;
    }
  }
  updateSelected();
}

void KtUIColorSwatchSelecter::selectByColors(const Ref<SwatchData>& data, bool pickClosest,
                                             bool skipTransparent) {
  _selectedSwatch = nullptr;
  Ref<KtUIColorSwatch> best;
  int32_t bestDelta = 99999999;
  bool exact = false;
  // Null data skips the loop and so clears the selection.
  for (size_t i = 0; i < memberCount() && data; ++i) {
    Ref<KtSprite> member = memberAt(i);
    if (!member || member == _selectionSprite || !member->visible || !member->active) continue;
    auto swatch = std::dynamic_pointer_cast<KtUIColorSwatch>(member);
    if (!swatch) continue;
    // Exact mode takes the first equal swatch; if there is none, best is still null and nothing is
    // selected.
    if (!pickClosest) {
      if (data->doColorsEqual(swatch->colors)) {
        _selectedSwatch = swatch;
        exact = true;
        break;
      }
      continue;
    }
    if (!swatch->colors) continue;
    if (swatch->colors->name == std::optional<std::string>("dummy") &&
        data->name == std::optional<std::string>("dummy"))
      continue;
    const int32_t delta = data->getRawDifference(swatch->colors, nullptr, skipTransparent);
    // Strictly smaller, so a tie goes to the earlier swatch: differences of 40, 12 and 12 pick the
    // second.
    if (delta < bestDelta) {
      best = swatch;
      bestDelta = delta;
    }
  }
  if (!exact) _selectedSwatch = best;
  updateSelected();
}

void KtUIColorSwatchSelecter::selectByName(const std::optional<std::string>& name_) {
  _selectedSwatch = nullptr;
  for (size_t i = 0; i < memberCount(); ++i) {
    Ref<KtSprite> member = memberAt(i);
    if (!member || member == _selectionSprite) continue;
    auto swatch = std::dynamic_pointer_cast<KtUIColorSwatch>(member);
    // Compared as optionals, so asking for no name finds the first swatch that has none.
    if (swatch && swatch->name == name_) {
      _selectedSwatch = swatch;
      break;
    }
  }
  updateSelected();
}

void KtUIColorSwatchSelecter::unselect() {
  _selectedSwatch = nullptr;
  updateSelected();
}

void KtUIColorSwatchSelecter::updateSelected() {
  if (_selectedSwatch) {
    if (_selectionSprite) {
      _selectionSprite->set_visible(true);
      // Centres the frame on the swatch whatever their sizes: a swatch at x 40 and 16 wide with a
      // frame of 20 gives 40 + (16 - 20) * 0.5 = 38.
      _selectionSprite->set_x(_selectedSwatch->x +
                              (_selectedSwatch->get_width() - _selectionSprite->get_width()) * 0.5);
      _selectionSprite->set_y(_selectedSwatch->y + (_selectedSwatch->get_height() -
                                                    _selectionSprite->get_height()) * 0.5);
    }
    // A swatch without data, such as one made from a plain colour, leaves the preview as it was,
    // and so does clearing the selection.
    if (_previewSwatch && _selectedSwatch->colors) _previewSwatch->set_colors(_selectedSwatch->colors);
  } else if (_selectionSprite) {
    _selectionSprite->set_visible(false);
  }
}

void KtUIColorSwatchSelecter::destroy() {
  // Both references are let go before the group is torn down, so an updateSelected during that
  // time finds nothing to move.
  destroyed = true;
  _selectedSwatch = nullptr;
  _selectionSprite = nullptr;
  KtUIGroup::destroy();
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIColorSwatchSelecter,
                    "kite.addons.ui.KtUIColorSwatchSelecter", kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::KtUIColorSwatchSelecter;
  using S = KtUIColorSwatchSelecter;
  // By-name writes to the spacings and maxColumns go through the setters and mark the layout
  // dirty. The palette is replaced through changeColorsDynamic, because a by-name caller passes a
  // dynamic value instead of a typed list.
  c.property("spacingH", &S::spacingH, &S::set_spacingH)
      .property("spacingV", &S::spacingV, &S::set_spacingV)
      .property("maxColumns", &S::maxColumns, &S::set_maxColumns)
      .field("_previewSwatch", &S::_previewSwatch)
      .property("skipButtonUpdate", &S::_skipButtonUpdate, &S::set_skipButtonUpdate)
      .accessor("numSwatches", &S::get_numSwatches)
      .accessor("selectedSwatch", &S::get_selectedSwatch)
      .field("destroyed", &S::destroyed)
      .accessor("_previewGraphic", &S::get_previewGraphicBoxed)
      .accessor("_swatchGraphic", &S::get_swatchGraphicBoxed)
      .field("_selectedSwatch", &S::_selectedSwatch)
      .field("_selectionSprite", &S::_selectionSprite)
      .field("_dirtyLayout", &S::_dirtyLayout)
      .method("changeColors", &S::changeColorsDynamic)
      .method("selectByIndex", &S::selectByIndex)
      .method("selectByColors", &S::selectByColors)
      .method("get_numSwatches", &S::get_numSwatches)
      .method("get_selectedSwatch", &S::get_selectedSwatch)
      .constructor();
}
