#pragma once

namespace kite::addons::ui {

// How U's loaders make a scaled image. A struct, so that a call that mixes up the numbers
// and the flags does not compile. `cacheOnly` reads the source from the bitmap cache only;
// `solid` backs a mono-scaled image with opaque black; `cover`, for a picture that fills a
// frame, rounds its scaled sides up to whole pixels, the fractional last column and row drawn
// whole as the ones beside them, where truncated a fractional scale leaves the frame's last
// column or row empty.
struct ScaleOptions {
  bool smooth = true;
  bool cacheOnly = false;
  bool solid = false;
  bool cover = false;
};

}  // namespace kite::addons::ui
