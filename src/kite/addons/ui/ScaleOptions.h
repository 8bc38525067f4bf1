#pragma once

namespace kite::addons::ui {

// How U's loaders make a scaled image. A struct, so that a call that mixes up the numbers
// and the flags does not compile. `cacheOnly` reads the source from the bitmap cache only;
// `solid` backs a mono-scaled image with opaque black.
struct ScaleOptions {
  bool smooth = true;
  bool cacheOnly = false;
  bool solid = false;
};

}  // namespace kite::addons::ui
