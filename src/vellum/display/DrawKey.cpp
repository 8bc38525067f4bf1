/*
 * Fills and compares the keys of kept samples. A key is filled whole by set, or for the picture
 * alone by setPicture, and a match in sameDraw, sameVersion or samePicture always ends in the
 * liveness check, since an address by itself could belong to a later bitmap.
 */
#include "vellum/display/DrawKey.h"

#include "vellum/display/BitmapData.h"

namespace vellum::display {

void DrawKey::set(const BitmapData& bitmap, const PixelRect& drawn, const geom::Matrix& m,
                  const PixelRect& clipped, bool smoothing) {
  setPicture(bitmap, drawn);
  clip = clipped;
  matrix = m;
  smooth = smoothing;
}

// Leaves clip, matrix and smooth as they were, so a key filled by this alone suits sameVersion and
// samePicture, not sameDraw.
void DrawKey::setPicture(const BitmapData& bitmap, const PixelRect& measured) {
  source = bitmap.weak_from_this();
  at = &bitmap;
  version = bitmap.version();
  region = measured;
}

void DrawKey::forget() {
  source.reset();
  at = nullptr;
}

bool DrawKey::sameDraw(const BitmapData& bitmap, const PixelRect& drawn, const geom::Matrix& m,
                       const PixelRect& clipped, bool smoothing) const {
  // The plain compares come first, so the weak reference is locked only once all else matches.
  if (at != &bitmap || version != bitmap.version() || smooth != smoothing || region != drawn ||
      clip != clipped || !(matrix == m))
    return false;
  return alive(bitmap);
}

bool DrawKey::sameVersion(const BitmapData& bitmap, const PixelRect& measured) const {
  return version == bitmap.version() && samePicture(bitmap, measured);
}

bool DrawKey::samePicture(const BitmapData& bitmap, const PixelRect& drawn) const {
  return at == &bitmap && region == drawn && alive(bitmap);
}

bool DrawKey::alive(const BitmapData& bitmap) const {
  // Another bitmap made where a freed one stood is not the one these samples came from.
  const auto living = source.lock();
  return living && living.get() == &bitmap;
}

}  // namespace vellum::display
