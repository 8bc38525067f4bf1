#include "loom/graphics/Image.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <png.h>

#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace loom::graphics {

using vellum::core::Error;
using vellum::core::Ref;
using vellum::display::BitmapData;
using Decoded = vellum::display::ImageCodec::Decoded;

namespace {

// The pixels are 0xAARRGGBB words: in memory that is B, G, R, A on little-endian machines.
constexpr bool LITTLE = std::endian::native == std::endian::little;

std::string sizeText(uint64_t w, uint64_t h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

// Before anything is allocated for the pixels.
void checkDecodedSize(const char* format, uint64_t w, uint64_t h) {
  if (w == 0 || h == 0) throw Error(std::string(format) + " image has no pixels");
  if (w > uint64_t(BitmapData::MAX_DIMENSION) || h > uint64_t(BitmapData::MAX_DIMENSION) ||
      w * h > uint64_t(BitmapData::MAX_PIXELS))
    throw Error(std::string(format) + " image of " + sizeText(w, h) +
                " is larger than a bitmap may be");
}

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isPng(const uint8_t* d, size_t n) {
  static const uint8_t SIG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return n >= 8 && std::memcmp(d, SIG, 8) == 0;
}

bool isJpeg(const uint8_t* d, size_t n) {
  return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

// A forged header can claim any size. Deflate expands at most 1032 times, so image data
// shorter than the claimed rows need is refused before the rows are allocated.
void checkPngPlausible(const uint8_t* d, size_t n) {
  if (n < 33 || std::memcmp(d + 12, "IHDR", 4) != 0) throw Error("Truncated or corrupt PNG data");
  const uint64_t w = be32(d + 16), h = be32(d + 20);
  checkDecodedSize("PNG", w, h);
  const uint32_t depth = d[24], colourType = d[25];
  uint32_t channels = 0;
  switch (colourType) {
    case 0:
    case 3:
      channels = 1;
      break;
    case 2:
      channels = 3;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      throw Error("Corrupt PNG header (colour type " + std::to_string(colourType) + ")");
  }
  uint64_t idat = 0;
  for (size_t pos = 8; pos + 8 <= n;) {
    const uint64_t len = be32(d + pos);
    if (std::memcmp(d + pos + 4, "IDAT", 4) == 0) idat += std::min<uint64_t>(len, n - pos - 8);
    if (std::memcmp(d + pos + 4, "IEND", 4) == 0) break;
    pos += 12 + len;
    if (pos < 12) break;
  }
  const uint64_t rowBytes = (w * channels * std::max<uint32_t>(depth, 1) + 7) / 8 + 1;
  if (rowBytes * h > idat * 1032 + 4096)
    throw Error("PNG data too short for a " + sizeText(w, h) + " image (truncated or corrupt)");
}

// libpng's classic interface, with every transform named: the simplified one mis-decodes
// interlaced 16-bit files and applies the file's gamma, and pixels must be taken as stored
// (atlases and interface colours match their files). gAMA, cHRM, sRGB and iCCP are ignored.
struct PngJob {
  const uint8_t* data;
  size_t size;
  size_t pos;
  Decoded* out;
  std::vector<uint8_t*>* rows;
  char message[256];
};

void pngRead(png_structp png, png_bytep into, size_t n) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (n > job->size - job->pos) png_error(png, "the data ends early");
  std::memcpy(into, job->data + job->pos, n);
  job->pos += n;
}

[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "Truncated or corrupt PNG data: %s", message);
  png_longjmp(png, 1);
}

// Warnings are about ancillary chunks (a bad colour profile, a damaged text chunk): the
// pixels do not depend on them.
void pngWarn(png_structp, png_const_charp) {}

// Nothing with a destructor lives in this frame, so the jump back is safe; the pixels and
// row pointers belong to the caller's frame.
// With `headerOnly` the size alone is read, into the job's width and height.
bool decodePngInto(PngJob* job, bool headerOnly = false) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, pngFail, pngWarn);
  if (!png) {
    std::snprintf(job->message, sizeof job->message, "PNG decoder could not start");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!job->message[0]) std::snprintf(job->message, sizeof job->message, "Corrupt PNG data");
    return false;
  }
  png_set_read_fn(png, job, pngRead);
  png_set_user_limits(png, BitmapData::MAX_DIMENSION, BitmapData::MAX_DIMENSION);
  // Text and profile chunks are skipped over, but libpng still holds each one whole.
  png_set_chunk_malloc_max(png, 16u << 20);
  png_set_benign_errors(png, 1);
  png_read_info(png, info);

  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (headerOnly) {
    job->out->width = static_cast<int32_t>(w);
    job->out->height = static_cast<int32_t>(h);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  const bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || tRNS;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (tRNS) png_set_tRNS_to_alpha(png);
  // Rounded (v * 255 / 65535), not the high byte.
  if (depth == 16) png_set_scale_16(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  // 0xAARRGGBB words: B, G, R, A in memory on little-endian machines, A, R, G, B otherwise.
  if (LITTLE) png_set_bgr(png);
  if (!alpha)
    png_set_filler(png, 0xFF, LITTLE ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  else if (!LITTLE)
    png_set_swap_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");

  job->out->width = static_cast<int32_t>(w);
  job->out->height = static_cast<int32_t>(h);
  job->out->transparent = alpha;
  job->out->pixels.assign(size_t(w) * h, 0);
  job->rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y)
    (*job->rows)[y] = reinterpret_cast<uint8_t*>(job->out->pixels.data() + size_t(y) * w);
  png_read_image(png, job->rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

Decoded decodePng(const uint8_t* data, size_t size) {
  checkPngPlausible(data, size);
  Decoded out;
  std::vector<uint8_t*> rows;
  PngJob job{data, size, 0, &out, &rows, {0}};
  if (!decodePngInto(&job)) throw Error(job.message);
  return out;
}

// libjpeg reports errors by calling back; ours jumps back to the decoder, and warnings
// (truncated or damaged data, which libjpeg would patch over with grey) count as errors.
struct JpegErrors {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  // A warning is damaged or missing data; an error may also be a feature libjpeg refuses.
  bool damaged;
};

void jpegFail(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegErrors*>(c->err);
  (*c->err->format_message)(c, e->message);
  longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr c, int level) {
  if (level >= 0) return;
  reinterpret_cast<JpegErrors*>(c->err)->damaged = true;
  jpegFail(c);
}

// (a * b) / 255, rounded.
uint32_t mul255(uint32_t a, uint32_t b) {
  return (a * b + 127) / 255;
}

// C, M, Y, K bytes into 0xAARRGGBB words, in place. Adobe's programs (and every YCCK file)
// store the inks inverted (0 full ink), which their marker tells.
void cmykToArgb(uint32_t* row, size_t n, bool inverted) {
  for (size_t i = 0; i < n; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(row + i);
    uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    row[i] = 0xFF000000u | mul255(c, k) << 16 | mul255(m, k) << 8 | mul255(y, k);
  }
}

struct JpegJob {
  const uint8_t* data;
  size_t size;
  Decoded* out;
  char message[JMSG_LENGTH_MAX + 64];
};

// Nothing with a destructor lives in this frame, so the jump back is safe; the pixels
// belong to the caller's frame.
// With `headerOnly` the size alone is read (and checked), into the job's width and height.
bool decodeJpegInto(JpegJob* job, bool headerOnly = false) {
  jpeg_decompress_struct cinfo;
  JpegErrors err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegMessage;
  err.message[0] = 0;
  err.damaged = false;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(job->message, sizeof job->message, "%s JPEG data: %s",
                  err.damaged ? "Truncated or corrupt" : "Cannot decode", err.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&cinfo, TRUE);
  const uint64_t w = cinfo.image_width, h = cinfo.image_height;
  if (w == 0 || h == 0 || w > uint64_t(BitmapData::MAX_DIMENSION) ||
      h > uint64_t(BitmapData::MAX_DIMENSION) || w * h > uint64_t(BitmapData::MAX_PIXELS)) {
    std::snprintf(job->message, sizeof job->message,
                  "JPEG image of %llux%llu is larger than a bitmap may be",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (headerOnly) {
    job->out->width = static_cast<int32_t>(w);
    job->out->height = static_cast<int32_t>(h);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  // Printers' files: libjpeg gives their four inks (YCCK turned into CMYK), converted here.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  const bool inverted = cinfo.saw_Adobe_marker;
  cinfo.out_color_space = cmyk ? JCS_CMYK : LITTLE ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  // Bounds libjpeg's own buffers (a progressive image keeps all its coefficients).
  cinfo.mem->max_memory_to_use = 768L << 20;
  jpeg_start_decompress(&cinfo);
  job->out->width = static_cast<int32_t>(cinfo.output_width);
  job->out->height = static_cast<int32_t>(cinfo.output_height);
  job->out->transparent = false;
  {
    const size_t w = cinfo.output_width, total = w * cinfo.output_height;
    std::vector<uint32_t>& px = job->out->pixels;
    // The rows grow as they arrive, so a forged header over little data fails early
    // instead of allocating the whole claimed picture first.
    while (cinfo.output_scanline < cinfo.output_height) {
      const size_t need = (static_cast<size_t>(cinfo.output_scanline) + 1) * w;
      if (px.size() < need) px.resize(std::min(total, std::max(need, px.size() * 2)));
      JSAMPROW rowp = reinterpret_cast<JSAMPROW>(px.data() + need - w);
      jpeg_read_scanlines(&cinfo, &rowp, 1);
      if (cmyk) cmykToArgb(px.data() + need - w, w, inverted);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

Decoded decodeJpeg(const uint8_t* data, size_t size) {
  Decoded out;
  JpegJob job{data, size, &out, {0}};
  if (!decodeJpegInto(&job)) throw Error(job.message);
  return out;
}

struct LoomCodec final : vellum::display::ImageCodec {
  Decoded decode(const uint8_t* data, size_t size) const override {
    return Image::decode(data, size);
  }
  Size measure(const uint8_t* data, size_t size) const override {
    return Image::measure(data, size);
  }
  std::vector<uint8_t> encodePNG(const uint32_t* argb, int32_t width, int32_t height, bool alpha,
                                 bool fast) const override {
    return Image::encodePNG(argb, width, height, alpha, fast);
  }
};

const LoomCodec codec;
[[maybe_unused]] const bool codecInstalled = (vellum::display::ImageCodec::install(&codec), true);

}  // namespace

VELLUM_DEFINE_CLASS(loom::graphics::Image, "loom.graphics.Image", vellum::core::Object) {
  c.accessor("width", &Image::width)
      .accessor("height", &Image::height)
      .accessor("transparent", &Image::transparent)
      .constructor();
}

void Image::init() {}

void Image::init(int32_t width, int32_t height, uint32_t fill, bool transparent) {
  BitmapData::checkSize(width, height);
  _width = width;
  _height = height;
  _transparent = transparent;
  if (!transparent) fill |= 0xFF000000u;
  _pixels.assign(static_cast<size_t>(width) * height, fill);
}

Decoded Image::decode(const uint8_t* data, size_t size) {
  if (!data || size == 0) throw Error("No image data");
  if (isPng(data, size)) return decodePng(data, size);
  if (isJpeg(data, size)) return decodeJpeg(data, size);
  throw Error("Unknown image format (neither PNG nor JPEG)");
}

vellum::display::ImageCodec::Size Image::measure(const uint8_t* data, size_t size) {
  if (!data || size == 0) throw Error("No image data");
  Decoded header;
  if (isPng(data, size)) {
    checkPngPlausible(data, size);
    std::vector<uint8_t*> rows;
    PngJob job{data, size, 0, &header, &rows, {0}};
    if (!decodePngInto(&job, true)) throw Error(job.message);
  } else if (isJpeg(data, size)) {
    JpegJob job{data, size, &header, {0}};
    if (!decodeJpegInto(&job, true)) throw Error(job.message);
  } else {
    throw Error("Unknown image format (neither PNG nor JPEG)");
  }
  return {header.width, header.height};
}

std::vector<uint8_t> Image::encodePNG(const uint32_t* argb, int32_t width, int32_t height,
                                      bool alpha, bool fast) {
  BitmapData::checkSize(width, height);
  if (width == 0 || height == 0) throw Error("Cannot encode an image without pixels");
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(width);
  img.height = static_cast<png_uint_32>(height);
  img.flags = fast ? PNG_IMAGE_FLAG_FAST : 0;
  const void* buffer = argb;
  std::vector<uint8_t> rgb;
  if (alpha) {
    img.format = LITTLE ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  } else {
    // An opaque bitmap is written without an alpha channel.
    img.format = PNG_FORMAT_RGB;
    const size_t n = static_cast<size_t>(width) * height;
    rgb.resize(n * 3);
    for (size_t i = 0; i < n; ++i) {
      rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
      rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
      rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    buffer = rgb.data();
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, buffer, 0, nullptr))
    throw Error(std::string("PNG encoding failed: ") + img.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, buffer, 0, nullptr))
    throw Error(std::string("PNG encoding failed: ") + img.message);
  out.resize(size);
  return out;
}

Ref<Image> Image::fromBytes(const std::vector<uint8_t>& bytes) {
  Decoded d = decode(bytes.data(), bytes.size());
  auto img = vellum::core::make<Image>();
  img->_width = d.width;
  img->_height = d.height;
  img->_transparent = d.transparent;
  img->_pixels = std::move(d.pixels);
  return img;
}

void Image::fromBytes(const std::vector<uint8_t>& bytes,
                      const vellum::core::Callable<void(Ref<Image>)>& onComplete) {
  if (bytes.empty()) return;
  Ref<Image> img = fromBytes(bytes);
  if (onComplete) onComplete(img);
}

Ref<Image> Image::fromFile(const std::string& path) {
  const std::vector<uint8_t> bytes = vellum::display::ImageCodec::readFile(path);
  try {
    return fromBytes(bytes);
  } catch (const Error& e) {
    throw Error("Cannot decode image file \"" + path + "\": " + e.message());
  }
}

std::vector<uint8_t> Image::encode(bool fastCompression) const {
  return encodePNG(_pixels.data(), _width, _height, _transparent, fastCompression);
}

void Image::adoptInto(BitmapData& bitmap) const {
  bitmap.adoptPixels(_width, _height, _pixels, _transparent);
}

}  // namespace loom::graphics
