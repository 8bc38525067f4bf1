#pragma once

#include <vector>

#include "vellum/core/Object.h"

namespace vellum::filters {

// A filter that the compositor applies to a display object's picture (glow, blur, shader).
// Filters are shared: a display object holds its filter list by reference.
class BitmapFilter : public core::Object {
  VELLUM_CLASS(BitmapFilter)
 public:
  virtual core::Ref<BitmapFilter> clone() const = 0;
};

using FilterList = std::vector<core::Ref<BitmapFilter>>;

}  // namespace vellum::filters
