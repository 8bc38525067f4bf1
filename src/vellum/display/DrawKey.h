#pragma once

#include <cstdint>

#include "vellum/core/Object.h"
#include "vellum/core/Ref.h"
#include "vellum/display/PixelRect.h"
#include "vellum/geom/Matrix.h"

namespace vellum::display {

class BitmapData;

// The draw some kept samples were made for: which living bitmap at which version, the region
// of it drawn, the clip, the matrix and the smoothing. Kept samples stand for a later draw only
// while its key is the same. A measure of a picture (what of a region is opaque) keeps only
// the bitmap, its version and the region.
struct DrawKey {
  core::WeakRef<const core::Object> source;
  const BitmapData* at = nullptr;
  uint64_t version = 0;
  PixelRect region, clip;
  geom::Matrix matrix;
  bool smooth = false;

  void set(const BitmapData& bitmap, const PixelRect& drawn, const geom::Matrix& m,
           const PixelRect& clipped, bool smoothing);
  void setPicture(const BitmapData& bitmap, const PixelRect& measured);
  void forget();
  bool sameDraw(const BitmapData& bitmap, const PixelRect& drawn, const geom::Matrix& m,
                const PixelRect& clipped, bool smoothing) const;
  // The same bitmap's same region at the version it has now.
  bool sameVersion(const BitmapData& bitmap, const PixelRect& measured) const;
  // The same bitmap's same region, at any version, wherever it stood.
  bool samePicture(const BitmapData& bitmap, const PixelRect& drawn) const;
  bool gone() const { return source.expired(); }

 private:
  bool alive(const BitmapData& bitmap) const;
};

}  // namespace vellum::display
