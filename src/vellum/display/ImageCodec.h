#pragma once

#include <string>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellum::display {

// The image file codecs (PNG and JPEG through libpng and libjpeg) live in the windowing layer,
// which vellum may not include; that layer installs its codec here at start-up, and
// BitmapData's encode and file loading go through it.
class ImageCodec {
 public:
  struct Decoded {
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = true;
    std::vector<uint32_t> pixels;  // straight ARGB, row-major
    // An opaque picture's every pixel has alpha 255 already: set where it was decoded off the
    // frame's thread (DecodeAhead), so BitmapData::fromDecoded does not go over it again.
    bool alphaSet = false;
  };

  virtual ~ImageCodec() = default;
  // Raises the system's error for data it cannot decode (truncated, corrupt, unknown
  // format, or larger than a bitmap may be).
  virtual Decoded decode(const uint8_t* data, size_t size) const = 0;
  // The width and height the data's header gives, checked as decode checks them, without
  // decoding the pixels (a picture laid out before it is needed); the same errors.
  struct Size {
    int32_t width = 0;
    int32_t height = 0;
  };
  virtual Size measure(const uint8_t* data, size_t size) const = 0;
  virtual std::vector<uint8_t> encodePNG(const uint32_t* argb, int32_t width, int32_t height,
                                         bool alpha, bool fast) const = 0;

  static void install(const ImageCodec* codec);
  // Raises the system's error when no codec is installed.
  static const ImageCodec& get();

  // The bytes of an image file, read whole; unreadable, empty and oversized files (a
  // path can come from mod data) raise the system error naming the path.
  static std::vector<uint8_t> readFile(const std::string& path);
  static constexpr size_t MAX_FILE_BYTES = size_t(256) << 20;
};

}  // namespace vellum::display
