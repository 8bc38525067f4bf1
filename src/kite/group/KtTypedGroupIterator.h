#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Ref.h"

namespace kite::group {

// Visits the non-empty slots of a group's member array, optionally filtered. It shares the
// array (it sees slot contents as they are when it reaches them) but never goes past the
// size the array had when the iterator was made; positions beyond the array's current
// size read as empty.
template <typename T>
class KtTypedGroupIterator {
 public:
  using Member = vellum::core::Ref<T>;
  using Members = std::vector<Member>;
  using Filter = vellum::core::Callable<bool(const Member&)>;

  explicit KtTypedGroupIterator(vellum::core::Ref<Members> groupMembers, Filter filter = nullptr)
      : _groupMembers(std::move(groupMembers)),
        _filter(std::move(filter)),
        _length(_groupMembers ? static_cast<int32_t>(_groupMembers->size()) : 0) {}
  virtual ~KtTypedGroupIterator() = default;
  KtTypedGroupIterator(const KtTypedGroupIterator&) = default;
  KtTypedGroupIterator& operator=(const KtTypedGroupIterator&) = default;

  // The next member, or null when the walk is over.
  virtual Member next() {
    if (!hasNext()) return nullptr;
    return slot(_cursor++);
  }

  virtual bool hasNext() {
    while (_cursor < _length) {
      Member m = slot(_cursor);  // held: the filter may empty the slot
      if (m && (!_filter || _filter(m))) break;
      ++_cursor;
    }
    return _cursor < _length;
  }

 private:
  const Member& slot(int32_t index) const {
    static const Member none;
    if (static_cast<size_t>(index) >= _groupMembers->size()) return none;
    return (*_groupMembers)[static_cast<size_t>(index)];
  }

  vellum::core::Ref<Members> _groupMembers;
  Filter _filter;
  int32_t _cursor = 0;
  int32_t _length;
};

}  // namespace kite::group
