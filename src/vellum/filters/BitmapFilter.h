#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/display/PixelRect.h"

namespace vellum::display {
class BitmapData;
}

namespace vellum::filters {

// A pixel filter that BitmapData::applyFilter runs, and that display objects will carry in
// their filter lists.
class BitmapFilter : public vellum::core::Object {
  VELLUM_CLASS(BitmapFilter)
 public:
  virtual vellum::core::Ref<BitmapFilter> clone() const = 0;

  // Filters `area` of source (already inside the source) and writes the result, `area`-sized,
  // to target with its top-left corner at (dx, dy); what falls outside the target is dropped.
  // Pixels outside `area` count as transparent. Source and target may be the same bitmap.
  virtual void apply(const display::BitmapData& source, const display::PixelRect& area,
                     display::BitmapData& target, int32_t dx, int32_t dy) const = 0;

  // Where the output of a picture lying in `area` can reach (the compositor sizes its
  // layers by it): the area itself unless the filter spreads pixels.
  virtual display::PixelRect generateRect(const display::PixelRect& area) const { return area; }

  // Whether the filter magnifies the picture from its top-left corner (a scaling pass): the
  // compositor then gives it an image from the picture's own top-left corner to the right and
  // bottom edges of where it is drawn, and the output covers all of it.
  virtual bool stretchesToEdges() const { return false; }

  // The part of an `area`-sized image (given where it lies) that the output reads: the
  // compositor's layer need hold no more of the picture. The whole area unless the filter
  // knows better.
  virtual display::PixelRect sampled(const display::PixelRect& area) const { return area; }

  // As apply, but the output is drawn over target with the normal blend inside `clip` rather
  // than replacing it; source need hold only `sampled(area)`. False, having drawn nothing,
  // when the filter cannot: the caller then applies it and draws the result itself.
  virtual bool applyOver(const display::BitmapData& source, const display::PixelRect& area,
                         display::BitmapData& target, int32_t dx, int32_t dy,
                         const display::PixelRect& clip) const {
    (void)source, (void)area, (void)target, (void)dx, (void)dy, (void)clip;
    return false;
  }

  // Whether the filter marks the display changed whenever its output would change. A filter's
  // values are plain data, so an object carrying one that does not composes every frame.
  virtual bool marksItsChanges() const { return false; }
};

// Filters are shared: a display object holds its filter list by reference.
using FilterList = std::vector<vellum::core::Ref<BitmapFilter>>;

}  // namespace vellum::filters
