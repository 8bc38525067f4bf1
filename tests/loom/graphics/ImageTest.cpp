#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "loom/graphics/Image.h"
#include "vellum/display/BitmapData.h"

using loom::graphics::Image;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;

namespace {

std::vector<uint32_t> pixels(const BitmapData& b) {
  return std::vector<uint32_t>(b.data(), b.data() + size_t(b.width()) * b.height());
}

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
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// Rewrites the IHDR size of a PNG and its CRC, as a forged file would.
std::vector<uint8_t> forgePngSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  put(16, w);
  put(20, h);
  put(29, uint32_t(crc32(crc32(0, nullptr, 0), png.data() + 12, 17)));
  return png;
}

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
  EXPECT_EQ(part->width(), 3);
  EXPECT_EQ(part->height(), 2);
  EXPECT_EQ(part->getPixel32(2, 1), b->getPixel32(12, 6));
  EXPECT_THROW(b->encode(Rectangle(20, 0, 5, 5)), Error);

  auto img = Image::fromBytes(png);
  EXPECT_EQ(img->height(), 7);
  EXPECT_EQ(BitmapData::fromBytes(img->encode())->getPixel32(4, 4), b->getPixel32(4, 4));
  auto adopted = make<BitmapData>(16, 16);
  img->adoptInto(*adopted);
  EXPECT_EQ(pixels(*adopted), pixels(*b));
}

TEST(Image, FromBytesCallsBackAtOnce) {
  auto png = sample(3, 3, true)->encode(Rectangle(0, 0, 3, 3));
  int calls = 0;
  Ref<Image> got;
  Image::fromBytes(png, [&](Ref<Image> img) { ++calls, got = img; });
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width(), 3);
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
  expectError(forgePngSize(png, 0x7FFFFFFF, 0x7FFFFFFF), "forged PNG size");
  expectError(forgePngSize(png, 20000, 10), "PNG wider than a bitmap");

  auto jpg = makeJpeg(32, 32, 10, 20, 30);
  expectError(std::vector<uint8_t>(jpg.begin(), jpg.begin() + jpg.size() / 2), "JPEG cut");
  expectError(std::vector<uint8_t>(jpg.begin(), jpg.begin() + 40), "JPEG header cut");
  // Start of frame: height, then width, 16 bits each.
  auto forgeJpegSize = [&](uint16_t w, uint16_t h) {
    auto forged = jpg;
    for (size_t i = 2; i + 9 < forged.size(); ++i)
      if (forged[i] == 0xFF && forged[i + 1] == 0xC0) {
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
  auto dir = std::filesystem::path(testing::TempDir()) / "image_test";
  std::filesystem::create_directories(dir);
  auto good = (dir / "good.png").string(), bad = (dir / "bad.png").string();
  auto b = sample(6, 5, true);
  auto png = b->encode(b->rect());
  std::ofstream(good, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), png.size());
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
