/*
 * Checks that PNG and JPEG bytes decode to the right ARGB pixels through BitmapData and Image, and
 * that damaged, forged or unreadable input raises an Error. The inputs are built in memory: by the
 * bitmap's own encoder, by libpng and libjpeg directly, or by patching bytes of a valid file. The
 * writers built on libpng compute the expected pixels alongside the file, so the decoder is
 * compared with values it had no part in. PNG comparisons are exact, while JPEG ones allow a few
 * units for lossy coding. Helpers report through gtest and take a label, since many cases share
 * one test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include "TempFolder.h"
#include "loom/graphics/Image.h"
#include "vellum/display/BitmapData.h"

using loom::graphics::Image;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

namespace {

// Copies the pixels out row by row as one run of width * height words, so two bitmaps can be
// compared with a single vector comparison. Widening the width first keeps the product out of
// 32-bit arithmetic.
std::vector<uint32_t> pixels(const BitmapData& b) {
  return std::vector<uint32_t>(b.data(), b.data() + size_t(b.width()) * b.height());
}

// Gives neighbouring pixels different colours and alphas, so swapped channels or shifted rows show
// up. Pixel (7, 0) has alpha 7 * 37 % 256 = 3 with red 63 and blue 35: a colour stronger than its
// alpha, which would be lost if the pixels were premultiplied on the way.
Ref<BitmapData> sample(int32_t w, int32_t h, bool transparent) {
  auto b = make<BitmapData>(w, h, transparent, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b->setPixel32(x, y,
                    uint32_t((x * 37 + y * 11) % 256) << 24 | uint32_t(x * 9) << 16 |
                        uint32_t(y * 13) << 8 | uint32_t((x ^ y) * 5));
  return b;
}

// A JPEG of one flat colour, made with libjpeg.
std::vector<uint8_t> makeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int x = 0; x < w; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  while (c.next_scanline < c.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  // mem and size are final only once compression has finished, so the copy comes after this.
  // libjpeg allocated the buffer with malloc and leaves it to the caller, hence the free below.
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// Rewrites the IHDR size of a PNG and its CRC, as a forged file would.
std::vector<uint8_t> forgePngSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  // PNG numbers are big-endian: 8000 is written as 0, 0, 31, 64.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  put(16, w);
  put(20, h);
  // The checksum covers the chunk's type and 13 data bytes, 17 from offset 12, and is stored at
  // 29. It must be computed after both sizes are in place, or the file would be refused for its
  // checksum and the size check would go untested.
  put(29, uint32_t(crc32(crc32(0, nullptr, 0), png.data() + 12, 17)));
  return png;
}

// Demands a refusal from both BitmapData and Image, with a message that is not empty. An exception
// of another type is not caught here and fails the test.
void expectError(const std::vector<uint8_t>& bytes, const std::string& what) {
  try {
    BitmapData::fromBytes(bytes);
    ADD_FAILURE() << what << ": decoded";
  } catch (const Error& e) {
    EXPECT_FALSE(e.message().empty()) << what;
  }
  EXPECT_THROW(Image::fromBytes(bytes), Error) << what;
}

}  // namespace

TEST(Image, PngRoundTrips) {
  auto b = sample(13, 7, true);
  auto png = b->encode(b->rect());
  auto back = BitmapData::fromBytes(png);
  EXPECT_EQ(back->width(), 13);
  EXPECT_TRUE(back->transparent());
  EXPECT_EQ(pixels(*back), pixels(*b));  // straight alpha survives exactly

  auto opaque = sample(5, 4, false);
  auto rgb = BitmapData::fromBytes(
      opaque->encode(opaque->rect(), vellum::display::PNGEncoderOptions(true)));
  EXPECT_FALSE(rgb->transparent());
  EXPECT_EQ(pixels(*rgb), pixels(*opaque));

  // A part of the bitmap, clipped to it.
  auto part = BitmapData::fromBytes(b->encode(Rectangle(10, 5, 10, 10)));
  // The asked area runs past the right and bottom edges of the 13 x 7 bitmap, leaving columns 10
  // to 12 and rows 5 to 6. So (2, 1) in the part is (12, 6) in the whole.
  EXPECT_EQ(part->width(), 3);
  EXPECT_EQ(part->height(), 2);
  EXPECT_EQ(part->getPixel32(2, 1), b->getPixel32(12, 6));
  // This area starts at x = 20, beyond the width of 13, so nothing is left after clipping and
  // encoding throws.
  EXPECT_THROW(b->encode(Rectangle(20, 0, 5, 5)), Error);

  auto img = Image::fromBytes(png);
  EXPECT_EQ(img->height(), 7);
  EXPECT_EQ(BitmapData::fromBytes(img->encode())->getPixel32(4, 4), b->getPixel32(4, 4));
  // Made at a different size on purpose: the comparison holds only if adoptInto replaces the 16 x
  // 16 bitmap's size along with its pixels.
  auto adopted = make<BitmapData>(16, 16);
  img->adoptInto(*adopted);
  EXPECT_EQ(pixels(*adopted), pixels(*b));
}

TEST(Image, FromBytesCallsBackAtOnce) {
  auto png = sample(3, 3, true)->encode(Rectangle(0, 0, 3, 3));
  int calls = 0;
  Ref<Image> got;
  Image::fromBytes(png, [&](Ref<Image> img) { ++calls, got = img; });
  // Nothing waits between the call and this check, so the callback must run before fromBytes
  // returns. Capturing locals by reference relies on that too.
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 3);
  // With a callback, empty input is passed over silently. Without one, the same input throws, as
  // BadBytesRaiseErrors checks.
  Image::fromBytes(std::vector<uint8_t>(), [&](Ref<Image>) { ++calls; });
  EXPECT_EQ(calls, 1);  // no bytes: no call
}

TEST(Image, JpegDecodes) {
  auto jpg = makeJpeg(20, 12, 200, 40, 90);
  auto b = BitmapData::fromBytes(jpg);
  EXPECT_EQ(b->width(), 20);
  EXPECT_EQ(b->height(), 12);
  EXPECT_FALSE(b->transparent());
  uint32_t p = b->getPixel32(10, 6);
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(double((p >> 16) & 0xFF), 200, 4);
  EXPECT_NEAR(double((p >> 8) & 0xFF), 40, 4);
  EXPECT_NEAR(double(p & 0xFF), 90, 4);
}

TEST(Image, BadBytesRaiseErrors) {
  auto png = sample(40, 30, true)->encode(Rectangle(0, 0, 40, 30));
  expectError({}, "empty");
  expectError({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "unknown format");
  // The cuts fall at different stages: after the signature, inside IHDR, right after IHDR, inside
  // the next chunk's header, halfway, and near the end. The last one removes the 12-byte IEND and
  // the 8 bytes before it.
  for (size_t cut :
       {size_t(8), size_t(20), size_t(33), size_t(40), png.size() / 2, png.size() - 20})
    expectError(std::vector<uint8_t>(png.begin(), png.begin() + cut),
                "PNG cut at " + std::to_string(cut));
  auto corrupt = png;
  corrupt[png.size() / 2] ^= 0x5A;  // inside the image data: its checksum no longer holds
  expectError(corrupt, "corrupt PNG");

  // A header claiming a huge picture over a few bytes of data is refused before the pixels
  // are allocated; one larger than any bitmap is refused outright.
  expectError(forgePngSize(png, 8000, 8000), "forged PNG size");
  expectError(forgePngSize(png, 16000, 16000), "forged PNG size");
  // Multiplied in 32 bits, these two sides wrap round to 1, so a limit tested on such a product
  // would let the picture through.
  expectError(forgePngSize(png, 0x7FFFFFFF, 0x7FFFFFFF), "forged PNG size");
  // Only 200,000 pixels in all, so this one has to be caught by the limit on a side, not by the
  // total.
  expectError(forgePngSize(png, 20000, 10), "PNG wider than a bitmap");

  auto jpg = makeJpeg(32, 32, 10, 20, 30);
  expectError(std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2), "JPEG cut");
  // 40 bytes end before the frame header, so not even the size is known.
  expectError(std::vector<uint8_t>(jpg.begin(), jpg.begin() + 40), "JPEG header cut");
  // Start of frame: height, then width, 16 bits each.
  auto forgeJpegSize = [&](uint16_t w, uint16_t h) {
    auto forged = jpg;
    for (size_t i = 2; i + 9 < forged.size(); ++i)
      if (forged[i] == 0xFF && forged[i + 1] == 0xC0) {
        // The height sits 5 bytes after the marker's start, past the marker, a 2-byte length and
        // the precision byte. Were no marker found, the JPEG would come back unchanged and decode,
        // and expectError would report it.
        forged[i + 5] = uint8_t(h >> 8), forged[i + 6] = uint8_t(h);
        forged[i + 7] = uint8_t(w >> 8), forged[i + 8] = uint8_t(w);
        break;
      }
    return forged;
  };
  expectError(forgeJpegSize(8000, 8000), "forged JPEG size");
  expectError(forgeJpegSize(60000, 60000), "forged JPEG size");
  expectError(forgeJpegSize(20000, 8), "JPEG wider than a bitmap");
}

TEST(Image, FromFileNamesTheFile) {
  const testfiles::TempFolder dir("image-test");
  auto good = (dir / "good.png").string(), bad = (dir / "bad.png").string();
  auto b = sample(6, 5, true);
  auto png = b->encode(b->rect());
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before it is read below.
  std::ofstream(good, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), png.size());
  // 30 bytes stop inside IHDR's checksum, which occupies bytes 29 to 32.
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 30);
  EXPECT_EQ(pixels(*BitmapData::fromFile(good)), pixels(*b));
  EXPECT_EQ(Image::fromFile(good)->width(), 6);
  for (const std::string& path : {bad, (dir / "missing.png").string()}) {
    try {
      BitmapData::fromFile(path);
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
    }
    EXPECT_THROW(Image::fromFile(path), Error);
  }
  std::filesystem::remove_all(dir);
}

// Files as other programs write them: every PNG colour type and depth, plain and interlaced,
// at a size whose Adam7 passes are all partial, against the pixel values they were made from.
namespace {

// One PNG format: libpng's colour type, the bits per channel (per index for a palette) and a label
// for failure messages.
struct PngKind {
  int type;
  int depth;
  const char* name;
};

// Sample c (0..3) of pixel (x, y) in the file's own units, for a `depth`-bit channel. 16-bit
// values sit up to 100 off a multiple of 257, so a decoder taking the high byte is caught.
uint32_t stored(int x, int y, int c, int depth) {
  const uint32_t byte = uint32_t(x * 29 + y * 71 + c * 97 + (x * y) % 13) % 256;
  if (depth == 16) {
    // The offset stays below half of 257, so rounding gives the original byte back. For x = 1, y =
    // 0, c = 0 the byte is 29 and the stored value 29 * 257 - 93 = 7360: its high byte is 28, but
    // to8 gives 29.
    const int off = int((x * 7 + y * 5 + c * 3) % 201) - 100;
    return uint32_t(std::clamp(int(byte) * 257 + off, 0, 65535));
  }
  return byte >> (8 - std::min(depth, 8));
}

// Scales a sample to 0..255 so that the largest value of each depth becomes 255: 1 * 255, 3 * 85,
// 15 * 17. For 16 bits it rounds to the nearest, and the product still fits in 32 bits.
uint32_t to8(uint32_t v, int depth) {
  switch (depth) {
    case 1:
      return v * 255;
    case 2:
      return v * 85;
    case 4:
      return v * 17;
    case 16:
      return (v * 255 + 32767) / 65535;
    default:
      return v;
  }
}

// Palette entry i and its alpha (the first half of the entries are partly transparent).
uint32_t paletteArgb(int i) {
  // Entry 3 comes out as 0x5A9F2FCC, with alpha 90. Entry 0 has alpha 0 but blue 255, so a decoder
  // that clears the colour of fully transparent pixels fails the comparison.
  const uint32_t a = i < 8 ? uint32_t(i * 30) : 255;
  return a << 24 | uint32_t(i * 53 % 256) << 16 | uint32_t(i * 101 % 256) << 8 |
         uint32_t(255 - i * 17 % 256);
}

// A written PNG with what it must decode to: ARGB words in row order, and whether the bitmap must
// report itself transparent.
struct PngFile {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> expected;
  bool transparent = false;
};

// libpng calls this for each piece of output. The io pointer is the vector handed to
// png_set_write_fn, which has to outlive the writing.
void pngWriteToVector(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Writes the file with libpng's writer (which interlaces it) from the values above, and
// works out what a decoder must give for each pixel.
PngFile writePng(const PngKind& k, int w, int h, bool interlaced, double gamma = 0) {
  PngFile f;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &f.bytes, pngWriteToVector, nullptr);
  png_set_IHDR(png, info, w, h, k.depth, k.type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const int entries = k.type == PNG_COLOR_TYPE_PALETTE ? 1 << k.depth : 0;
  if (entries) {
    std::vector<png_color> palette(entries);
    // tRNS may be shorter than the palette, and the entries it leaves out are opaque. That agrees
    // with paletteArgb, which gives 255 from entry 8 on.
    std::vector<png_byte> alpha(std::min(entries, 8));
    for (int i = 0; i < entries; ++i) {
      const uint32_t c = paletteArgb(i);
      palette[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
      if (i < int(alpha.size())) alpha[i] = png_byte(c >> 24);
    }
    png_set_PLTE(png, info, palette.data(), entries);
    png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
  }
  // The default of 0 writes no gAMA chunk. Given one, the expected pixels below still ignore it.
  // It has to be set before png_write_info, which writes the header chunks.
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  png_write_info(png, info);

  // The palette type also carries the colour bit, so it must be excluded by name: its pixels hold
  // one index, not three samples.
  const bool colour = k.type & PNG_COLOR_MASK_COLOR && k.type != PNG_COLOR_TYPE_PALETTE;
  const bool alpha = k.type & PNG_COLOR_MASK_ALPHA;
  const int channels = entries ? 1 : (colour ? 3 : 1) + (alpha ? 1 : 0);
  f.transparent = alpha || entries;
  // Rounded up to whole bytes: 71 one-bit pixels take 9.
  const size_t rowBytes = (size_t(w) * channels * k.depth + 7) / 8;
  std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(rowBytes, 0));
  f.expected.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v[4];
      for (int c = 0; c < channels; ++c) {
        v[c] = stored(x, y, c, k.depth);
        if (entries) v[c] %= uint32_t(entries);
        const size_t bit = (size_t(x) * channels + c) * k.depth;
        auto& row = rows[y];
        if (k.depth == 16) {
          row[bit / 8] = uint8_t(v[c] >> 8), row[bit / 8 + 1] = uint8_t(v[c]);
        } else {
          // Samples are packed from the high bit down. With one channel of depth 2, pixel 5 starts
          // at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. The OR relies on rows that start out
          // zeroed.
          row[bit / 8] |= uint8_t(v[c] << (8 - k.depth - bit % 8));
        }
      }
      uint32_t argb;
      if (entries) {
        argb = paletteArgb(int(v[0]));
      } else {
        uint32_t e[4];
        for (int c = 0; c < channels; ++c) e[c] = to8(v[c], k.depth);
        // Grey has a single sample, repeated for all three colours. Alpha, where there is one, is
        // the last channel.
        const uint32_t r = e[0], g = colour ? e[1] : e[0], b = colour ? e[2] : e[0];
        const uint32_t a = alpha ? e[channels - 1] : 255;
        argb = a << 24 | r << 16 | g << 8 | b;
      }
      f.expected[size_t(y) * w + x] = argb;
    }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // Given whole rows, png_write_image makes the Adam7 passes itself, so the rows are laid out
  // alike for plain and interlaced files.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return f;
}

// Puts a chunk in right after IHDR, as an editor adding a colour profile would.
std::vector<uint8_t> withChunkAfterHeader(const std::vector<uint8_t>& png, const char* type,
                                          const std::vector<uint8_t>& body) {
  // Sized first: inserting into a vector that grew by push_back trips GCC 12's -Warray-bounds
  // in Release.
  std::vector<uint8_t> chunk(8 + body.size());
  for (int i = 0; i < 4; ++i) chunk[i] = uint8_t(body.size() >> (24 - 8 * i));
  std::copy(type, type + 4, chunk.begin() + 4);
  std::copy(body.begin(), body.end(), chunk.begin() + 8);
  // The checksum covers the type and body but not the length, so it starts at offset 4. An 11-byte
  // body makes a chunk of 8 + 11 + 4 = 23 bytes.
  const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), chunk.data() + 4, body.size() + 4));
  for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
  std::vector<uint8_t> out = png;
  out.insert(out.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
  return out;
}

// Compares a decoded file with its expected pixels. The size is asserted first because the loop
// indexes f.expected by the decoded pixel count. A failed ASSERT leaves only this helper, and the
// caller goes on to its next case.
void expectPixels(const std::vector<uint8_t>& bytes, const PngFile& f, int w, int h,
                  const std::string& what) {
  auto b = BitmapData::fromBytes(bytes);
  ASSERT_EQ(b->width(), w) << what;
  ASSERT_EQ(b->height(), h) << what;
  EXPECT_EQ(b->transparent(), f.transparent) << what;
  const auto got = pixels(*b);
  int wrong = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != f.expected[i] && wrong++ < 3)
      ADD_FAILURE() << what << ": pixel (" << i % w << ", " << i / w << ") is " << std::hex
                    << got[i] << ", not " << f.expected[i];
  EXPECT_EQ(wrong, 0) << what;
}

// Shared by the pixel test and the header test below, so a kind added here is covered by both.
const PngKind PNG_KINDS[] = {
    {PNG_COLOR_TYPE_GRAY, 1, "grey 1"},
    {PNG_COLOR_TYPE_GRAY, 2, "grey 2"},
    {PNG_COLOR_TYPE_GRAY, 4, "grey 4"},
    {PNG_COLOR_TYPE_GRAY, 8, "grey 8"},
    {PNG_COLOR_TYPE_GRAY, 16, "grey 16"},
    {PNG_COLOR_TYPE_GRAY_ALPHA, 8, "grey+alpha 8"},
    {PNG_COLOR_TYPE_GRAY_ALPHA, 16, "grey+alpha 16"},
    {PNG_COLOR_TYPE_RGB, 8, "RGB 8"},
    {PNG_COLOR_TYPE_RGB, 16, "RGB 16"},
    {PNG_COLOR_TYPE_RGBA, 8, "RGBA 8"},
    {PNG_COLOR_TYPE_RGBA, 16, "RGBA 16"},
    {PNG_COLOR_TYPE_PALETTE, 1, "palette 1"},
    {PNG_COLOR_TYPE_PALETTE, 2, "palette 2"},
    {PNG_COLOR_TYPE_PALETTE, 4, "palette 4"},
    {PNG_COLOR_TYPE_PALETTE, 8, "palette 8"},
};

}  // namespace

TEST(Image, EveryPngKindDecodesAsStoredPlainAndInterlaced) {
  for (const auto& k : PNG_KINDS)
    for (bool interlaced : {false, true})
      for (auto [w, h] : {std::pair{71, 33}, std::pair{1, 1}, std::pair{3, 9}}) {
        const std::string what = std::string(k.name) + (interlaced ? " Adam7 " : " ") +
                                 std::to_string(w) + "x" + std::to_string(h);
        const PngFile f = writePng(k, w, h, interlaced);
        expectPixels(f.bytes, f, w, h, what);
      }
}

TEST(Image, PngGammaAndColourProfileDoNotChangeThePixels) {
  const PngKind rgb{PNG_COLOR_TYPE_RGB, 8, "RGB 8"}, rgba16{PNG_COLOR_TYPE_RGBA, 16, "RGBA 16"};
  // An iCCP chunk: a profile name, compression 0 and a (damaged) deflated profile.
  std::vector<uint8_t> iccp{'c', 'a', 'm', 0, 0, 0x78, 0x9C, 1, 2, 3, 4};
  for (const auto* k : {&rgb, &rgba16}) {
    // A gamma this far from the usual would visibly change the pixels of a decoder that applied
    // it.
    const PngFile f = writePng(*k, 71, 33, true, 0.1);
    expectPixels(f.bytes, f, 71, 33, std::string(k->name) + " with gAMA 0.1");
    expectPixels(withChunkAfterHeader(f.bytes, "iCCP", iccp), f, 71, 33,
                 std::string(k->name) + " with gAMA and iCCP");
  }
}

namespace {

// Ink amounts, where 0 is bare paper and 255 full ink.
struct Ink {
  uint8_t c, m, y, k;
};

// A JPEG of four flat ink quadrants (16-pixel aligned, so every block is flat), written as
// Adobe's programs do (YCCK or CMYK with inverted inks and the Adobe marker) or plain CMYK.
std::vector<uint8_t> makeCmykJpeg(int w, int h, const Ink (&inks)[4], J_COLOR_SPACE space,
                                  bool adobe) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, space);
  // Has to follow jpeg_set_colorspace, which turns the marker on for both CMYK and YCCK. Set
  // earlier, the plain CMYK case would get one as well.
  c.write_Adobe_marker = adobe;
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * 4);
  while (c.next_scanline < c.image_height) {
    const int y = int(c.next_scanline);
    for (int x = 0; x < w; ++x) {
      // Quadrants are numbered left to right, then down: (20, 5) takes ink 1 and (5, 20) ink 2.
      const Ink& ink = inks[(y >= 16) * 2 + (x >= 16)];
      const uint8_t v[4] = {ink.c, ink.m, ink.y, ink.k};
      for (int i = 0; i < 4; ++i) row[x * 4 + i] = adobe ? uint8_t(255 - v[i]) : v[i];
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

}  // namespace

TEST(Image, CmykAndYcckJpegsDecodeToTheirColours) {
  // Ink over paper: each colour is (1 - ink) * (1 - black) of white.
  const Ink inks[4] = {{255, 0, 0, 0}, {0, 128, 255, 64}, {0, 0, 0, 255}, {0, 0, 0, 0}};
  // For the second ink, red is 255 * 191 / 255 = 191 (0xBF), green 127 * 191 / 255 = 95 (0x5F),
  // and blue 0 because yellow is full.
  const uint32_t rgb[4] = {0x00FFFF, 0xBF5F00, 0x000000, 0xFFFFFF};
  struct Kind {
    J_COLOR_SPACE space;
    bool adobe;
    const char* name;
  };
  for (const Kind& kind : {Kind{JCS_YCCK, true, "YCCK"}, Kind{JCS_CMYK, true, "Adobe CMYK"},
                           Kind{JCS_CMYK, false, "plain CMYK"}}) {
    SCOPED_TRACE(kind.name);
    // At 33 wide the last column begins a block of its own, so the decoder also has to handle a
    // row that ends in a partial block.
    auto b = BitmapData::fromBytes(makeCmykJpeg(33, 32, inks, kind.space, kind.adobe));
    ASSERT_EQ(b->width(), 33);
    ASSERT_EQ(b->height(), 32);
    EXPECT_FALSE(b->transparent());
    for (int q = 0; q < 4; ++q) {
      // Reads the middle of each quadrant, (8, 8) to (24, 24), away from the borders where chroma
      // upsampling could mix neighbouring colours.
      const uint32_t p = b->getPixel32(q % 2 ? 24 : 8, q / 2 ? 24 : 8);
      EXPECT_EQ(p >> 24, 255u);
      for (int shift : {16, 8, 0})
        EXPECT_NEAR(double((p >> shift) & 0xFF), double((rgb[q] >> shift) & 0xFF), 3)
            << "quadrant " << q << std::hex << ": " << p;
    }
  }
}

TEST(Image, MessagesSayWhatWentWrong) {
  auto jpg = makeJpeg(32, 32, 10, 20, 30);
  try {
    // libjpeg by itself only warns about data that ends early and fills in the rest, so the
    // refusal depends on the decoder treating that warning as an error.
    BitmapData::fromBytes(std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2));
    ADD_FAILURE() << "a cut JPEG decoded";
  } catch (const Error& e) {
    EXPECT_NE(e.message().find("Truncated or corrupt JPEG"), std::string::npos) << e.message();
  }
  const testfiles::TempFolder temp("image-test");
  const auto dir = temp / "folder.png";
  std::filesystem::create_directories(dir);
  try {
    BitmapData::fromFile(dir.string());
    ADD_FAILURE() << "a folder decoded";
  } catch (const Error& e) {
    EXPECT_NE(e.message().find("not a file"), std::string::npos) << e.message();
    // A folder can be opened on some systems and then report a meaningless size, so a complaint
    // about size would mislead the user.
    EXPECT_EQ(e.message().find("too large"), std::string::npos) << e.message();
  }
  std::filesystem::remove_all(dir);
}

// A picture laid out before it is decoded takes its size from the header alone: the size the
// decode then gives, for every PNG kind and for JPEG, and refused where the decode refuses the
// size (or the data is no picture) before any pixel is read.
TEST(Image, TheHeaderAloneGivesTheDecodedSize) {
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (const auto& k : PNG_KINDS)
    for (bool interlaced : {false, true})
      cases.push_back({std::string(k.name) + (interlaced ? " Adam7" : ""),
                       writePng(k, 71, 33, interlaced).bytes});
  cases.push_back({"JPEG", makeJpeg(20, 12, 200, 40, 90)});
  for (const auto& c : cases) {
    const auto size = Image::measure(c.bytes.data(), c.bytes.size());
    const auto decoded = Image::decode(c.bytes.data(), c.bytes.size());
    // decode serves as the reference here: the header's answer must be the size the full decode
    // reports.
    EXPECT_EQ(size.width, decoded.width) << c.what;
    EXPECT_EQ(size.height, decoded.height) << c.what;
  }
  const auto png = sample(40, 30, true)->encode(Rectangle(0, 0, 40, 30));
  const std::vector<uint8_t> none, unknown{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // 20 bytes reach the end of the width but hold none of the height, so the size cannot be read.
  const std::vector<uint8_t> cut(png.begin(), png.begin() + 20);
  for (const auto& [what, bytes] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
           {"empty", none},
           {"unknown format", unknown},
           {"PNG cut in its header", cut},
           {"forged PNG size", forgePngSize(png, 16000, 16000)},
           {"PNG wider than a bitmap", forgePngSize(png, 20000, 10)}})
    EXPECT_THROW(Image::measure(bytes.data(), bytes.size()), Error) << what;
}
