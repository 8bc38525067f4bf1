/*
 * Keeps a filtered, ranked copy of the candidates and shows a sliding part of it in a fixed set of
 * rows. show stores the candidates, set_filter runs them through filterItems and sortItems, and
 * setItems puts the highlight and the visible range back to the start. Arrow keys move both
 * through updateIndices, after which updateEntries redraws labels, highlight and scroll bar.
 * Closing refills the list too, so set_filter, setItems and close can call one another;
 * _changingFilter and _closing stop that loop.
 */
#include "kite/system/debug/completion/CompletionList.h"

#include <algorithm>
#include <utility>

#include "kite/system/debug/completion/CompletionListEntry.h"
#include "kite/system/debug/completion/CompletionListScrollBar.h"
#include "vellum/Lib.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/KeyboardEvent.h"

namespace kite::system::debug::completion {

using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::KeyboardEvent;

namespace {

constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_UP = 38;
constexpr int32_t KEY_DOWN = 40;

}  // namespace

void CompletionList::init(int32_t capacity) {
  _selectedIndex = 0;
  _lowerVisibleIndex = 0;
  _upperVisibleIndex = 0;
  _entries.clear();
  Sprite::init();
  set_visible(false);
  // Ten rows give a height of 200 and a visible range of 0 to 9; zero rows give an upper index of
  // -1.
  const int32_t rows = std::clamp(capacity, 0, MAX_CAPACITY);
  _upperVisibleIndex = rows - 1;
  _actualHeight = rows * CompletionListEntry::HEIGHT;
  createPopupEntries(rows);
  createScrollBar();
  updateSelectedItem();
  if (auto stage = vellum::Lib::get_stage()) {
    stage->addEventListener(KeyboardEvent::KEY_DOWN, keyListener());
    // Held weakly, so the list does not keep the stage alive, and destroy unregisters from the
    // very stage that was joined here.
    _stage = stage;
  }
}

CompletionList::Listener CompletionList::keyListener() {
  return Listener::bind(this, &CompletionList::onStageKey);
}

void CompletionList::onStageKey(Event& event) {
  if (auto* key = dynamic_cast<KeyboardEvent*>(&event)) onKeyDown(*key);
}

void CompletionList::destroy() {
  if (auto stage = _stage.lock())
    stage->removeEventListener(KeyboardEvent::KEY_DOWN, keyListener());
  _stage.reset();
}

void CompletionList::createPopupEntries(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    auto row = make<CompletionListEntry>();
    _entries.push_back(row);
    addChild(row);
    row->set_y(CompletionListEntry::HEIGHT * i);
  }
}

// Reads _actualHeight, so init sets that first.
void CompletionList::createScrollBar() {
  _scrollBar = make<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, _actualHeight);
  addChild(_scrollBar);
}

void CompletionList::show(double x, const std::vector<std::string>& candidates) {
  set_visible(true);
  set_x(x);
  // Must be stored before the filter is set, because filterItems reads from it.
  _originalItems = candidates;
  set_filter(std::string());
  updateEntries();
}

// With five rows, 100 high, a y of 300 puts the top at 200.
void CompletionList::setY(double y) {
  set_y(y - _actualHeight);
}

void CompletionList::close() {
  set_visible(false);
  if (_closing) return;
  _closing = true;
  // Outside a filter change this stores null, so the empty filter of the next show counts as new
  // and its candidates are taken in. The refill also reports the first item through
  // selectionChanged before closed is called.
  set_filter(std::nullopt);
  _closing = false;
  if (closed) closed();
}

const CompletionList::Filter& CompletionList::set_filter(const Filter& filter) {
  if (filter == _filter || _changingFilter) return filter;
  _changingFilter = true;
  setItems(filterItems(filter));
  _changingFilter = false;
  // Stored last, so callbacks run by the refill still see the old filter. The return value is the
  // argument, even when the change was dropped.
  _filter = filter;
  return filter;
}

std::vector<std::string> CompletionList::filterItems(const Filter& filter) const {
  const std::string f = filter.value_or(std::string());
  const std::string needle = vellum::core::Ascii::lower(f);
  std::vector<std::string> result;
  // An empty needle is found in every string, so a null or empty filter keeps all candidates.
  for (const std::string& item : _originalItems)
    if (vellum::core::Ascii::lower(item).find(needle) != std::string::npos) result.push_back(item);
  sortItems(f, result);
  return result;
}

std::vector<std::string>& CompletionList::sortItems(const std::string& filter,
                                                    std::vector<std::string>& list) const {
  // Without a filter the order given by the owner stays.
  if (filter.empty()) return list;
  // Each item's rank once, not at every comparison; equal items keep their order.
  std::vector<std::pair<int32_t, std::string>> ranked;
  ranked.reserve(list.size());
  for (std::string& item : list) {
    const int32_t rank = startsWithExt(item, filter);
    ranked.emplace_back(rank, std::move(item));
  }
  // For the filter "get", the items "budget", "__getX", "getWidth" and "get" have ranks 0, 1, 2
  // and 2, and come out as "get", "getWidth", "__getX", "budget". "Get" matches the filter too,
  // but ranks 0 because of its case.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second.size() < b.second.size();
  });
  for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(ranked[i].second);
  return list;
}

int32_t CompletionList::startsWithExt(const std::string& text, const std::string& prefix) const {
  if (text.starts_with(prefix)) return 2;
  const size_t start = text.find_first_not_of('_');
  // A text of underscores alone leaves an empty rest, which no filter that reaches this point from
  // sortItems can match.
  const std::string_view rest =
      start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
  return rest.starts_with(prefix) ? 1 : 0;
}

void CompletionList::setItems(const std::optional<std::vector<std::string>>& list) {
  if (!list) return;
  if (list->empty()) close();
  _items = *list;
  _selectedIndex = 0;
  _lowerVisibleIndex = 0;
  // Counts rows, not items: three items in ten rows still give an upper index of 9.
  _upperVisibleIndex = rowCount() - 1;
  updateEntries();
}

void CompletionList::onKeyDown(KeyboardEvent& event) {
  if (!get_visible()) return;
  switch (event.keyCode) {
    case KEY_ENTER:
      // Runs before close, whose refill moves the highlight back to the first item.
      if (completed) {
        const bool has = _selectedIndex >= 0 && _selectedIndex < itemCount();
        completed(has ? _items[static_cast<size_t>(_selectedIndex)] : std::string());
      }
      close();
      return;
    case KEY_ESCAPE:
      close();
      return;
    case KEY_UP:
      updateIndices(-1);
      break;
    case KEY_DOWN:
      updateIndices(1);
      break;
    default:
      break;
  }
  updateEntries();
}

void CompletionList::updateIndices(int32_t step) {
  _selectedIndex = bound(_selectedIndex + step);
  // While the highlight stays inside the visible range, nothing scrolls. With five rows over eight
  // items, moving from 4 to 5 shifts the range from 0-4 to 1-5.
  if (_lowerVisibleIndex <= _selectedIndex && _selectedIndex <= _upperVisibleIndex) return;
  _lowerVisibleIndex = bound(_lowerVisibleIndex + step);
  _upperVisibleIndex = bound(_upperVisibleIndex + step);
  // After the clamping this holds only for an empty list, where both ends are -1.
  if (_upperVisibleIndex - _lowerVisibleIndex == itemCount()) return;
  // Clamping one end can shrink the range when the step is larger than 1: a step of -3 from 1-5
  // gives 0-2, and this widens it to 0-4 again.
  if (_lowerVisibleIndex == 0)
    _upperVisibleIndex = rowCount() - 1;
  else if (_upperVisibleIndex == itemCount() - 1)
    _lowerVisibleIndex = itemCount() - rowCount();
}

int32_t CompletionList::bound(int32_t index) const {
  // The upper limit is applied last, so an empty list gives -1; callers therefore test for
  // negative indices. std::clamp would be undefined here, with its limits reversed.
  return std::min(std::max(index, 0), itemCount() - 1);
}

void CompletionList::updateEntries() {
  updateLabels();
  updateSelectedItem();
  _scrollBar->updateHandle(_lowerVisibleIndex, itemCount(), rowCount());
}

void CompletionList::updateLabels() {
  for (int32_t i = 0; i < rowCount(); ++i) {
    const int32_t index = _lowerVisibleIndex + i;
    // Rows past the last item are blanked, so no text stays from a longer list.
    _entries[static_cast<size_t>(i)]->setItem(
        index >= 0 && index < itemCount() ? _items[static_cast<size_t>(index)] : std::string());
  }
}

void CompletionList::updateSelectedItem() {
  for (const auto& row : _entries) row->set_selected(false);
  // The highlight's place among the rows: item 5 with the range starting at 1 is row 4.
  const int32_t row = _selectedIndex - _lowerVisibleIndex;
  if (row >= 0 && row < rowCount()) _entries[static_cast<size_t>(row)]->set_selected(true);
  if (selectionChanged && _selectedIndex >= 0 && _selectedIndex < itemCount())
    selectionChanged(_items[static_cast<size_t>(_selectedIndex)]);
}

}  // namespace kite::system::debug::completion

VELLUM_DEFINE_CLASS(kite::system::debug::completion::CompletionList,
                    "kite.system.debug.completion.CompletionList", vellum::display::Sprite) {
  c.constructor([](const vellum::core::DynamicArray& args) {
    // A missing or null capacity makes a list without rows; init limits the rest.
    const int32_t capacity =
        !args.empty() && !args[0].isNull() ? static_cast<int32_t>(args[0].asInt()) : 0;
    return vellum::core::make<kite::system::debug::completion::CompletionList>(capacity);
  });
}
