#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"
#include "vellum/display/ImageCodec.h"

namespace vellum::display {
class BitmapData;
}

namespace loom::graphics {

// A decoded image: straight (not premultiplied) ARGB pixels, row-major. PNG files are read
// and written through libpng, JPEG files read through libjpeg. Every decode checks the size
// against the bitmap limits (BitmapData::MAX_DIMENSION, MAX_PIXELS) before it allocates, and
// a truncated, corrupt or oversized file raises the system error, never crashes.
class Image : public vellum::core::Object {
  VELLUM_CLASS(Image)
 public:
  Image() = default;
  void init();
  void init(int32_t width, int32_t height, uint32_t fill = 0, bool transparent = true);

  int32_t width() const { return _width; }
  int32_t height() const { return _height; }
  // False for images decoded from files without an alpha channel.
  bool transparent() const { return _transparent; }
  const std::vector<uint32_t>& pixels() const { return _pixels; }
  std::vector<uint32_t>& pixels() { return _pixels; }

  // Decodes PNG or JPEG bytes, told apart by their signature.
  static vellum::core::Ref<Image> fromBytes(const std::vector<uint8_t>& bytes);
  // Decodes at once, in the calling thread, and calls onComplete with the image before it
  // returns; with no bytes it returns without calling. Bad data raises the system error.
  static void fromBytes(const std::vector<uint8_t>& bytes,
                        const vellum::core::Callable<void(vellum::core::Ref<Image>)>& onComplete);
  // The error names the file.
  static vellum::core::Ref<Image> fromFile(const std::string& path);

  // The image as a PNG file, with an alpha channel when the image is transparent.
  std::vector<uint8_t> encode(bool fastCompression = false) const;

  // Makes this image the bitmap's pixel store (a copy); the bitmap takes the image's size.
  void adoptInto(vellum::display::BitmapData& bitmap) const;

  // The codec BitmapData uses; installed at start-up.
  static vellum::display::ImageCodec::Decoded decode(const uint8_t* data, size_t size);
  // The size the PNG or JPEG header gives, under decode's checks; its errors.
  static vellum::display::ImageCodec::Size measure(const uint8_t* data, size_t size);
  static std::vector<uint8_t> encodePNG(const uint32_t* argb, int32_t width, int32_t height,
                                        bool alpha, bool fast);

 private:
  int32_t _width = 0;
  int32_t _height = 0;
  bool _transparent = true;
  std::vector<uint32_t> _pixels;
};

}  // namespace loom::graphics
