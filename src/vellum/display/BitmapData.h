#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/display/BlendMode.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/IBitmapDrawable.h"
#include "vellum/display/ImageCodec.h"
#include "vellum/display/PNGEncoderOptions.h"
#include "vellum/display/PixelRect.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::filters {
class BitmapFilter;
}

namespace vellum::display {

// A CPU bitmap of straight (not premultiplied) 32-bit ARGB pixels, row-major, no padding.
// Reads outside the bitmap give 0 and writes outside do nothing. An opaque bitmap
// (transparent = false) keeps alpha 255 in every pixel. A disposed bitmap stays safe:
// reads give 0, writes and draws do nothing.
//
// Rectangles and points from callers are truncated toward zero to whole pixels and clipped
// once at the entry of each operation; the work then runs over row spans (see Blend).
//
// A bitmap made by init holds one row of its fill colour for all its rows until something
// writes to it or asks for its rows (data, row): a plain-colour panel then costs one row, and
// the draws that read through readRows sample that row instead of a full picture.
class BitmapData : public vellum::core::Object, public IBitmapDrawable {
  VELLUM_CLASS(BitmapData)
 public:
  BitmapData() = default;
  // Sizes are bounded (see MAX_DIMENSION, MAX_PIXELS); larger or negative sizes raise the
  // system error.
  void init(int32_t width, int32_t height, bool transparent = true,
            uint32_t fillColor = 0xFFFFFFFF);

  // As init(width, height, transparent, ...) for a bitmap that holds a store of its own rows
  // of that size, but the rows are left as they are, for the caller to write every pixel (a
  // compositor's layer cleared over several threads). False, having changed nothing, when it
  // holds none.
  bool initKeepingRows(int32_t width, int32_t height, bool transparent);

  static constexpr int32_t MAX_DIMENSION = 16384;
  static constexpr int64_t MAX_PIXELS = int64_t(8192) * 8192;
  // Raises the system error unless a bitmap of that size may exist.
  static void checkSize(int64_t width, int64_t height);

  int32_t width() const { return _width; }
  int32_t height() const { return _height; }
  bool transparent() const { return _transparent; }
  geom::Rectangle rect() const { return {0, 0, double(_width), double(_height)}; }
  PixelRect bounds() const { return {0, 0, _width, _height}; }
  bool disposed() const { return _disposed; }

  uint32_t getPixel32(int32_t x, int32_t y) const {
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(_height))
      return 0;
    return _pixels[static_cast<size_t>(y) * _rowStep + static_cast<size_t>(x)];
  }
  void setPixel32(int32_t x, int32_t y, uint32_t argb) {
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(_height))
      return;
    if (!_transparent) argb |= 0xFF000000u;
    own();
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = argb;
    touch();
  }
  // The 24-bit colour, alpha dropped.
  uint32_t getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0x00FFFFFFu; }
  // Sets the colour and keeps the pixel's alpha.
  void setPixel(int32_t x, int32_t y, uint32_t rgb) {
    setPixel32(x, y, (getPixel32(x, y) & 0xFF000000u) | (rgb & 0x00FFFFFFu));
  }

  // Overwrites the pixels, alpha included.
  void fillRect(const geom::Rectangle& rect, uint32_t argb);

  // Copies the part of sourceRect that lies inside the source to destPoint. Without merging
  // the destination's pixels are replaced, alpha included; with mergeAlpha the source is
  // drawn over them by its alpha. With an alpha bitmap, each source pixel's alpha is
  // multiplied by the alpha of the alpha bitmap's pixel at alphaPoint plus the same offset
  // (0 outside it).
  void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                  const geom::Point& destPoint, const BitmapData* alphaBitmapData = nullptr,
                  const geom::Point* alphaPoint = nullptr, bool mergeAlpha = false);
  void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                  const geom::Point& destPoint, bool mergeAlpha) {
    copyPixels(source, sourceRect, destPoint, nullptr, nullptr, mergeAlpha);
  }

  // Rasterises the source over the pixels: through the matrix (none: identity), the colour
  // transform (none: none), with the blend mode, inside clipRect (none: everywhere; a pixel
  // counts as inside when its centre is) and bilinear smoothing when asked, else nearest.
  void draw(const IBitmapDrawable& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr,
            BlendMode blendMode = BlendMode::Normal, const geom::Rectangle* clipRect = nullptr,
            bool smoothing = false);

  // The raster primitive behind draw, for the compositor and tile batches: draws the region
  // of source (source pixel coordinates, clipped to the source) through matrix (source
  // coordinates to this bitmap's pixels), only into clip. A pixel is drawn when its centre
  // maps inside the region; smoothing samples only pixels of the region. Drawing a bitmap
  // into itself works on a copy.
  void drawBitmapRegion(const BitmapData& source, const PixelRect& region,
                        const geom::Matrix& matrix, const geom::ColorTransform* colorTransform,
                        BlendMode blendMode, const PixelRect& clip, bool smoothing);

  // Applies the multipliers and offsets to the pixels in the rectangle; each channel is
  // rounded to nearest and clamped to 0..255.
  void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& ct);

  vellum::core::Ref<BitmapData> clone() const;
  // Frees the pixels; the bitmap then reads as 0 × 0.
  void dispose();
  // Disposes this bitmap as dispose does, its pixels going uncopied to the new bitmap returned.
  vellum::core::Ref<BitmapData> disposeInto();

  // Tests every pixel of the source rectangle: where (pixel & mask) op (threshold & mask)
  // holds, the destination pixel at the same offset from destPoint becomes color; elsewhere
  // it becomes the source pixel when copySource is set, or stays. op is one of "<", "<=",
  // ">", ">=", "==", "!=" (others raise the system error). Returns the pixels that matched.
  uint32_t threshold(const BitmapData& source, const geom::Rectangle& sourceRect,
                     const geom::Point& destPoint, const std::string& operation, uint32_t threshold,
                     uint32_t color = 0, uint32_t mask = 0xFFFFFFFF, bool copySource = false);

  // Fills the 4-connected area of the start pixel's exact colour.
  void floodFill(int32_t x, int32_t y, uint32_t argb);

  // Copies one channel (BitmapDataChannel: RED 1, GREEN 2, BLUE 4, ALPHA 8) of the source
  // rectangle into one channel of this bitmap at destPoint. Any other channel number raises
  // the system error. An opaque bitmap's alpha stays 255.
  void copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect,
                   const geom::Point& destPoint, uint32_t sourceChannel, uint32_t destChannel);

  // The smallest rectangle holding every pixel whose (pixel & mask) equals color (findColor)
  // or differs from it (not findColor); (0, 0, 0, 0) when there is none.
  geom::Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const;

  // The rectangle's pixels (clipped to the bitmap) row by row, each as 4 bytes, alpha first.
  std::vector<uint8_t> getPixels(const geom::Rectangle& rect) const;
  // Writes bytes in that layout over the rectangle (clipped); raises the system error when
  // the bytes run out (the pixels before that point are written).
  void setPixels(const geom::Rectangle& rect, const std::vector<uint8_t>& bytes);
  std::vector<uint32_t> getVector(const geom::Rectangle& rect) const;
  void setVector(const geom::Rectangle& rect, const std::vector<uint32_t>& pixels);

  // Batching hints of the platform; every operation already refreshes once, so these only
  // keep the calls' shape.
  void lock() {}
  void unlock() {}

  // Moves the pixels by (dx, dy); the area the move uncovers keeps its old pixels.
  void scroll(int32_t dx, int32_t dy);

  // Runs the filter over the source rectangle (clipped to the source) and writes the result
  // here at destPoint. Source may be this bitmap.
  void applyFilter(const BitmapData& source, const geom::Rectangle& sourceRect,
                   const geom::Point& destPoint, const filters::BitmapFilter& filter);

  // The rectangle's pixels (clipped) as a PNG file, with alpha when the bitmap is
  // transparent. Needs the installed image codec (ImageCodec).
  std::vector<uint8_t> encode(const geom::Rectangle& rect,
                              const PNGEncoderOptions& options = PNGEncoderOptions()) const;
  // Decodes a PNG or JPEG image; raises the system error naming the problem (or the file).
  static vellum::core::Ref<BitmapData> fromBytes(const std::vector<uint8_t>& bytes);
  static vellum::core::Ref<BitmapData> fromFile(const std::string& path);
  // A bitmap over decoded pixels (straight ARGB, width × height of them).
  static vellum::core::Ref<BitmapData> fromImageData(int32_t width, int32_t height,
                                                     std::vector<uint32_t> pixels,
                                                     bool transparent = true);
  // A bitmap over what a codec decoded; an opaque one's alpha is set only where the decode
  // has not set it (`Decoded::alphaSet`).
  static vellum::core::Ref<BitmapData> fromDecoded(ImageCodec::Decoded decoded);
  // Takes the pixels as this bitmap's store; its size becomes the image's. Raises the system
  // error when the size is not allowed or the pixel count does not match.
  void adoptPixels(int32_t width, int32_t height, std::vector<uint32_t> pixels,
                   bool transparent = true);

  // A bitmap source draws its whole rectangle.
  void drawInto(BitmapData& target, const DrawParams& params) const override;

  // Direct access to the pixel rows, for the rasterisers; empty once disposed. Whoever
  // writes through these calls touch() afterwards. They give every row its own store first.
  uint32_t* data() {
    own();
    return _pixels.data();
  }
  const uint32_t* data() const {
    own();
    return _pixels.data();
  }
  uint32_t* row(int32_t y) { return data() + static_cast<size_t>(y) * _width; }
  const uint32_t* row(int32_t y) const { return data() + static_cast<size_t>(y) * _width; }

  // The rows as they are held, for readers that step from row to row by `step` pixels (0 while
  // all rows share one) and never write: no store is made for them.
  struct Rows {
    const uint32_t* base = nullptr;
    size_t step = 0;
    const uint32_t* row(int32_t y) const { return base + static_cast<size_t>(y) * step; }
  };
  Rows readRows() const { return {_pixels.data(), _rowStep}; }
  // Whether every pixel is still the one colour init gave them all (shared by the rows).
  bool plain() const { return _shared; }
  // Bumped on every change, so caches of derived data know when to refresh.
  uint64_t version() const { return _version; }
  // Bumps the version and marks the display changed (DisplayChange), but inside a redraw.
  void touch() {
    ++_version;
    if (_redrawing) return;
    DisplayChange::mark();
    _redrawKnown = false;
  }

  // A redraw that ends with the pixels it began with is no change: between the two calls
  // writes do not mark the display changed, and endRedraw compares the pixels with those the
  // last redraw left and marks when they differ (or when anything wrote in between). For a
  // buffer drawn afresh every frame, such as a camera's, so an unchanged picture is not
  // composed again. A redraw that ends with the display marked already compares nothing.
  void beginRedraw();
  void endRedraw();

 protected:
  int32_t _width = 0;
  int32_t _height = 0;
  bool _transparent = true;
  bool _disposed = false;
  uint64_t _version = 0;
  // What the last redraw left, while no write outside a redraw came after it.
  std::vector<uint32_t> _redrawShown;
  uint64_t _redrawFrom = 0;
  bool _redrawing = false;
  bool _redrawKnown = false;
  // The last redraw ended marked: its pixels are the picture shown, not yet kept for a compare.
  bool _redrawUnkept = false;

 private:
  // One row for all while _shared (_rowStep 0; the store may hold more, kept from when the
  // rows were owned), else width × height of them (_rowStep the width). Kept mutable: a
  // reader's data() may give the rows their store.
  mutable std::vector<uint32_t> _pixels;
  mutable size_t _rowStep = 0;
  mutable bool _shared = false;
  // Gives every row its own pixels when they share one.
  void own() const {
    if (_shared) ownRows();
  }
  void ownRows() const;
  // Makes every pixel argb, one row standing for all.
  void shareRow(uint32_t argb);
  // Copies the pixels as the picture shown, for the next redraw's compare.
  void keepShown();
  // adoptPixels, an opaque picture's alpha set first unless `alphaSet`.
  void adopt(int32_t width, int32_t height, std::vector<uint32_t> pixels, bool transparent,
             bool alphaSet);

  // The source and destination rectangles of a copy from source, clipped to both bitmaps.
  bool clipCopy(const BitmapData& source, const geom::Rectangle& sourceRect,
                const geom::Point& destPoint, PixelRect& src, int32_t& dx, int32_t& dy) const;
};

}  // namespace vellum::display
