/*
 * Encodes bitmaps to PNG and checks the result at three levels: exact bytes of the signature,
 * header and end chunk, the inflated pixel rows, and a round trip through BitmapData::fromBytes.
 * The byte helpers pick the file apart for the first two levels, and inflatedImage also checks the
 * chunk layout on the way. The last test covers the size limit, which rawSize enforces by throwing
 * an Error.
 */
#include "kite/addons/util/PNGEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

namespace kite::addons::util {
namespace {

using Bytes = std::vector<uint8_t>;
using vellum::core::make;
using vellum::display::BitmapData;

// A range past the end gives an empty result, so a file that is too short fails the comparison
// instead of being read out of bounds.
Bytes slice(const Bytes& b, size_t from, size_t count) {
  if (from + count > b.size()) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
               b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// PNG numbers are big-endian. The bytes are widened to uint32_t first, because shifting a promoted
// int by 24 could reach its sign bit.
uint32_t word(const Bytes& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// The IDAT chunk's data, inflated; the file must hold exactly one IDAT after the header.
Bytes inflatedImage(const Bytes& png) {
  // Skips the 8-byte signature and the header chunk: 4 length, 4 type, 13 data and 4 CRC make 25.
  const size_t at = 8 + 25;
  EXPECT_EQ(slice(png, at + 4, 4), (Bytes{'I', 'D', 'A', 'T'}));
  const size_t length = word(png, at);
  // A chunk has 12 bytes beside its data, and the empty IEND is 12 in all, so another chunk
  // anywhere would break this sum.
  EXPECT_EQ(at + 12 + length + 12, png.size()) << "one IDAT, then IEND";
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  Bytes out(1 << 20);
  Bytes in = slice(png, at + 8, length);
  z.next_in = in.data();
  z.avail_in = static_cast<uInt>(in.size());
  Bytes all;
  int rc = Z_OK;
  // Output is collected one buffer of 1 MiB at a time. The 1024 x 768 image inflates to 3,146,496
  // bytes and so needs a fourth pass for its last 768. Both the end of the stream and an error
  // leave the loop, and the check after it tells them apart.
  while (rc == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    rc = inflate(&z, Z_NO_FLUSH);
    all.insert(all.end(), out.begin(), out.end() - z.avail_out);
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u);
  inflateEnd(&z);
  return all;
}

TEST(PNGEncoderTest, SignatureHeaderAndEndOfA512Square) {
  auto bitmap = make<BitmapData>(512, 512, false, 0xFF102030u);
  const Bytes png = PNGEncoder::encode(*bitmap);
  EXPECT_EQ(slice(png, 0, 16), (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00,
                                      0x00, 0x0D, 0x49, 0x48, 0x44, 0x52}));
  // Width and height are 512 (00 00 02 00 each), followed by 8 bits a channel and colour type 6,
  // which is RGBA.
  EXPECT_EQ(slice(png, 16, 13),
            (Bytes{0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00}));
  EXPECT_EQ(slice(png, 29, 4), (Bytes{0xF4, 0x78, 0xD4, 0xFA})) << "the header's CRC";
  EXPECT_EQ(slice(png, png.size() - 12, 12),
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82}));
}

TEST(PNGEncoderTest, AChunkWithoutDataIsLengthTypeAndTheCrcOfTheType) {
  Bytes out{0xAA};
  PNGEncoder::writeChunk(out, 0x49454E44, nullptr);
  EXPECT_EQ(out, (Bytes{0xAA, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}))
      << "appended after what the output held";
}

struct PixelCase {
  const char* name;
  bool transparent;
  uint32_t stored;  // ARGB
  Bytes raw;        // filter byte, then R G B A
};

TEST(PNGEncoderTest, OnePixelRawImages) {
  const PixelCase cases[] = {
      {"opaque", false, 0xFF336699u, {0x00, 0x33, 0x66, 0x99, 0xFF}},
      {"transparent, alpha 0x80", true, 0x80336699u, {0x00, 0x33, 0x66, 0x99, 0x80}},
      {"transparent, alpha 0", true, 0x00336699u, {0x00, 0x33, 0x66, 0x99, 0x00}},
      {"opaque ignores the stored alpha", false, 0x12336699u, {0x00, 0x33, 0x66, 0x99, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bitmap = make<BitmapData>(1, 1, c.transparent, c.stored);
    EXPECT_EQ(inflatedImage(PNGEncoder::encode(*bitmap)), c.raw);
  }
}

TEST(PNGEncoderTest, EveryRowIsUnfilteredAndTheImageIsHeightTimesOnePlusFourWidth) {
  const int sizes[][2] = {{1, 1}, {3, 2}, {17, 5}, {512, 512}, {1024, 768}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s[0]) + " x " + std::to_string(s[1]));
    auto bitmap = make<BitmapData>(s[0], s[1], true, 0x00000000u);
    // Neighbouring pixels differ, so the rows are not all one value. The alpha term wraps past 255
    // in unsigned arithmetic, which is well defined.
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x)
        bitmap->setPixel32(x, y, 0x01000000u * static_cast<uint32_t>(x + y) + 0x0101u * y);
    const Bytes raw = inflatedImage(PNGEncoder::encode(*bitmap));
    const size_t row = 1 + 4 * static_cast<size_t>(s[0]);
    ASSERT_EQ(raw.size(), static_cast<size_t>(s[1]) * row);
    ASSERT_EQ(raw.size(), PNGEncoder::rawSize(s[0], s[1]));
    for (size_t y = 0; y < static_cast<size_t>(s[1]); ++y) ASSERT_EQ(raw[y * row], 0) << y;
  }
}

TEST(PNGEncoderTest, TheProjectsReaderDecodesEveryPixelBack) {
  auto opaque = make<BitmapData>(3, 2, false, 0xFF336699u);
  opaque->setPixel32(2, 1, 0xFF010203u);
  auto transparent = make<BitmapData>(4, 3, true, 0x80FF0000u);
  transparent->setPixel32(0, 2, 0xFF00FF00u);
  // At alpha 1 a premultiplied colour would lose nearly all its detail, so this pixel comes back
  // whole only if colour and alpha are kept apart.
  transparent->setPixel32(3, 0, 0x01ABCDEFu);
  for (const auto& bitmap : {opaque, transparent}) {
    auto back = BitmapData::fromBytes(PNGEncoder::encode(*bitmap));
    ASSERT_EQ(back->width(), bitmap->width());
    ASSERT_EQ(back->height(), bitmap->height());
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x)
        EXPECT_EQ(back->getPixel32(x, y), bitmap->getPixel32(x, y)) << x << "," << y;
  }
}

TEST(PNGEncoderTest, SidesAbove16384AreRefusedNamingTheSize) {
  EXPECT_EQ(PNGEncoder::rawSize(16384, 16384), size_t{16384} * (1 + 4 * size_t{16384}));
  // Each row costs its filter byte even at width 0, so 7 rows take 7 bytes.
  EXPECT_EQ(PNGEncoder::rawSize(0, 7), 7u);
  // One past the limit on either side, a negative side, and sides whose product would overflow an
  // int.
  const int bad[][2] = {{16385, 1}, {1, 16385}, {-1, 4}, {2147483647, 2147483647}};
  for (const auto& b : bad) {
    const std::string size = std::to_string(b[0]) + " x " + std::to_string(b[1]);
    try {
      PNGEncoder::rawSize(b[0], b[1]);
      ADD_FAILURE() << size << " was accepted";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.what()).find(size), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kite::addons::util
