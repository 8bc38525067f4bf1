#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"

namespace kite::util::helpers {

// A start and an end value of one type; the end is the start when none is given. The
// engine uses it for spans of character positions.
template <typename T>
class KtRange : public vellum::core::Object {
 public:
  void init(T start, std::optional<T> end = std::nullopt) { set(std::move(start), std::move(end)); }

  T start{};
  T end{};
  // Free for the owner's use; nothing here reads it.
  bool active = false;

  virtual KtRange& set(T start, std::optional<T> end = std::nullopt) {
    this->end = end ? std::move(*end) : start;
    this->start = std::move(start);
    return *this;
  }

  // Equal starts and equal ends; `active` does not count. An absent range raises the
  // null-reference error.
  virtual bool equals(const vellum::core::Ref<KtRange>& range) const {
    return start == range->start && end == range->end;
  }

  // "(start: 0 | end: 5)".
  std::string toString() override {
    return KtStringUtil::getDebugString(
        {LabelValuePair::weak("start", vellum::core::Dynamic(start)),
         LabelValuePair::weak("end", vellum::core::Dynamic(end))});
  }
};

extern template class KtRange<int32_t>;

}  // namespace kite::util::helpers
