#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/display/Sprite.h"

namespace vellum::display {
class Stage;
}
namespace vellum::events {
class Event;
class KeyboardEvent;
}  // namespace vellum::events

namespace kite::system::debug::completion {

class CompletionListEntry;
class CompletionListScrollBar;

// A pop-up of a fixed number of rows for a debugger console: the candidates that contain the
// filter (ASCII case ignored), exact prefixes first, then prefixes after leading underscores,
// then the rest, shorter before longer within each rank (case counts for the rank), the order
// given otherwise. Up and Down on the stage move the highlight, Enter hands the highlighted
// item to `completed` and closes, Escape closes. The owner learns the outcome only through
// the three callbacks.
class CompletionList : public vellum::display::Sprite {
  VELLUM_CLASS(CompletionList)
 public:
  using Filter = std::optional<std::string>;
  // A bar taller than a bitmap may be is refused by the platform: more rows are not made.
  static constexpr int32_t MAX_CAPACITY = 819;

  // Hidden until `show`; listens for "keyDown" on the stage until `destroy`.
  void init(int32_t capacity = 0);

  vellum::core::Callable<void(const std::string&)> completed;
  // Called with the highlighted item each time the highlight is drawn (not without an item).
  vellum::core::Callable<void(const std::string&)> selectionChanged;
  vellum::core::Callable<void()> closed;

  virtual void show(double x, const std::vector<std::string>& candidates);
  // Puts the list's bottom edge at y.
  virtual void setY(double y);
  virtual void close();
  virtual void createPopupEntries(int32_t count);
  virtual void createScrollBar();
  virtual void onKeyDown(vellum::events::KeyboardEvent& event);
  virtual void updateIndices(int32_t step);
  virtual int32_t bound(int32_t index) const;
  virtual void updateEntries();
  virtual void updateLabels();
  virtual void updateSelectedItem();
  // Null changes nothing; an empty list closes the list first.
  virtual void setItems(const std::optional<std::vector<std::string>>& list);
  virtual std::vector<std::string> filterItems(const Filter& filter) const;
  virtual std::vector<std::string>& sortItems(const std::string& filter,
                                              std::vector<std::string>& list) const;
  // 2: text begins with prefix; 1: it does after its leading underscores; 0: neither.
  virtual int32_t startsWithExt(const std::string& text, const std::string& prefix) const;
  // The same filter again does nothing; a new one refills the rows.
  virtual const Filter& set_filter(const Filter& filter);
  // Removes the stage's key listener; the list is inert afterwards.
  virtual void destroy();

  const Filter& get_filter() const { return _filter; }
  const std::vector<std::string>& get_items() const { return _items; }
  const std::vector<vellum::core::Ref<CompletionListEntry>>& get_entries() const {
    return _entries;
  }
  const std::vector<std::string>& get_originalItems() const { return _originalItems; }
  int32_t get_selectedIndex() const { return _selectedIndex; }
  int32_t get_lowerVisibleIndex() const { return _lowerVisibleIndex; }
  int32_t get_upperVisibleIndex() const { return _upperVisibleIndex; }
  const vellum::core::Ref<CompletionListScrollBar>& get_scrollBar() const { return _scrollBar; }
  int32_t get_actualHeight() const { return _actualHeight; }

 protected:
  Filter _filter;
  std::vector<std::string> _items;
  std::vector<vellum::core::Ref<CompletionListEntry>> _entries;
  std::vector<std::string> _originalItems;
  int32_t _selectedIndex = 0;
  int32_t _lowerVisibleIndex = 0;
  int32_t _upperVisibleIndex = 0;
  vellum::core::Ref<CompletionListScrollBar> _scrollBar;
  int32_t _actualHeight = 0;

 private:
  using Listener = vellum::core::Callable<void(vellum::events::Event&)>;
  Listener keyListener();
  void onStageKey(vellum::events::Event& event);
  int32_t rowCount() const { return static_cast<int32_t>(_entries.size()); }
  int32_t itemCount() const { return static_cast<int32_t>(_items.size()); }
  // A filter change in progress: a change asked for inside it (by the close that an empty
  // result makes) is dropped, so that the change ends and is stored once.
  bool _changingFilter = false;
  // A close in progress: one nested in it (from the refill it makes) reports nothing.
  bool _closing = false;
  std::weak_ptr<vellum::display::Stage> _stage;
};

}  // namespace kite::system::debug::completion
