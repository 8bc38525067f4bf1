#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vellum/display/BitmapData.h"

// Compares a picture with a PNG kept under the source root (tests run there). A missing file or
// a channel off by more than `tolerance` fails, naming the file, the first differing pixel and
// how many differ. With EV_UPDATE_GOLDEN=1 the file is written from the picture instead.
inline ::testing::AssertionResult matchesGolden(const vellum::display::BitmapData& image,
                                                const std::string& path, int tolerance = 1) {
  const char* update = std::getenv("EV_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const auto bytes = image.encode(image.rect());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return ::testing::AssertionFailure() << path << ": could not be written";
    return ::testing::AssertionSuccess();
  }
  if (!std::filesystem::exists(path))
    return ::testing::AssertionFailure()
           << path << ": no golden image (run with EV_UPDATE_GOLDEN=1 to write it)";
  vellum::core::Ref<vellum::display::BitmapData> golden;
  try {
    golden = vellum::display::BitmapData::fromFile(path);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << path << ": " << e.what();
  }
  if (golden->width() != image.width() || golden->height() != image.height())
    return ::testing::AssertionFailure()
           << path << ": size " << golden->width() << "x" << golden->height() << ", picture "
           << image.width() << "x" << image.height();
  int64_t count = 0;
  int32_t firstX = -1, firstY = -1;
  uint32_t firstGolden = 0, firstImage = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) {
      const uint32_t a = image.getPixel32(x, y), b = golden->getPixel32(x, y);
      bool off = false;
      for (int shift = 0; shift < 32; shift += 8) {
        const int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (da > tolerance || da < -tolerance) off = true;
      }
      if (!off) continue;
      if (count++ == 0) {
        firstX = x;
        firstY = y;
        firstGolden = b;
        firstImage = a;
      }
    }
  if (count == 0) return ::testing::AssertionSuccess();
  char buf[96];
  std::snprintf(buf, sizeof buf, "first at (%d, %d): 0x%08X, golden 0x%08X", firstX, firstY,
                firstImage, firstGolden);
  return ::testing::AssertionFailure() << path << ": " << count << " pixels differ; " << buf;
}
