#pragma once

#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/DisplayObject.h"
#include "vellum/display/PixelSnapping.h"

namespace vellum::display {

// Shows a BitmapData with its top-left corner at the origin. The bitmap data is shared and
// can be replaced; without one the Bitmap covers nothing.
class Bitmap : public DisplayObject {
  VELLUM_CLASS(Bitmap)
 public:
  void init(const core::Ref<BitmapData>& bitmapData = nullptr,
            PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false);

  const core::Ref<BitmapData>& get_bitmapData() const { return _bitmapData; }
  core::Ref<BitmapData> set_bitmapData(const core::Ref<BitmapData>& v) {
    if (v != _bitmapData) DisplayChange::mark();
    return _bitmapData = v;
  }
  PixelSnapping get_pixelSnapping() const { return _pixelSnapping; }
  PixelSnapping set_pixelSnapping(PixelSnapping v) {
    if (v != _pixelSnapping) DisplayChange::mark();
    return _pixelSnapping = v;
  }
  bool get_smoothing() const { return _smoothing; }
  bool set_smoothing(bool v) {
    if (v != _smoothing) DisplayChange::mark();
    return _smoothing = v;
  }

 protected:
  std::optional<geom::Rectangle> drawnBounds() const override;

 private:
  core::Ref<BitmapData> _bitmapData;
  PixelSnapping _pixelSnapping = PixelSnapping::AUTO;
  bool _smoothing = false;
};

}  // namespace vellum::display
