#pragma once

#include <cstdint>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {

// A CPU bitmap of straight (not premultiplied) 32-bit ARGB pixels, row-major, no padding.
// Reads outside the bitmap give 0 and writes outside do nothing. An opaque bitmap
// (transparent = false) keeps alpha 255 in every pixel. A disposed bitmap stays safe:
// reads give 0, writes and draws do nothing.
class BitmapData : public vellum::core::Object {
  VELLUM_CLASS(BitmapData)
 public:
  BitmapData() = default;
  // Sizes are bounded (see MAX_DIMENSION); larger or negative sizes raise the system error.
  void init(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

  static constexpr int32_t MAX_DIMENSION = 16384;

  int32_t width() const { return _width; }
  int32_t height() const { return _height; }
  bool transparent() const { return _transparent; }
  geom::Rectangle rect() const { return {0, 0, double(_width), double(_height)}; }
  bool disposed() const { return _disposed; }

  uint32_t getPixel32(int32_t x, int32_t y) const {
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(_height))
      return 0;
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
  }
  void setPixel32(int32_t x, int32_t y, uint32_t argb) {
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(_height))
      return;
    if (!_transparent) argb |= 0xFF000000u;
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = argb;
  }

  void dispose();

  // Direct access to the pixel rows, for the rasterisers; empty once disposed.
  uint32_t* data() { return _pixels.data(); }
  const uint32_t* data() const { return _pixels.data(); }
  // Bumped on every change, so caches of derived data know when to refresh.
  uint64_t version() const { return _version; }
  void touch() { ++_version; }

 protected:
  int32_t _width = 0;
  int32_t _height = 0;
  bool _transparent = true;
  bool _disposed = false;
  uint64_t _version = 0;
  std::vector<uint32_t> _pixels;
};

}  // namespace vellum::display
