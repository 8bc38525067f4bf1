#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vellum/display/BitmapData.h"

// Compares a rendered picture with a reference PNG kept in the source tree. `name` is relative
// to the source root the build names (whatever the working folder), e.g.
// "tests/kite/addons/ui/golden/panels.png". The
// picture matches when the sizes agree and no channel of any pixel differs by more than
// `tolerance`. A missing reference fails. With EV_UPDATE_GOLDEN=1 in the environment the
// reference is (re)written from the picture instead, and the assertion passes saying so; look at
// the written file before committing it.
inline ::testing::AssertionResult matchesGolden(const vellum::display::BitmapData& image,
                                                const std::string& name, int tolerance = 1) {
  namespace fs = std::filesystem;
  const std::string path =
      fs::path(name).is_relative() ? (fs::path(EV_SOURCE_DIR) / name).string() : name;
  const char* update = std::getenv("EV_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::vector<uint8_t> bytes = image.encode(image.rect());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return ::testing::AssertionFailure() << "could not write the golden " << path;
    return ::testing::AssertionSuccess() << "wrote the golden " << path;
  }
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    return ::testing::AssertionFailure()
           << "the golden " << path << " is missing (EV_UPDATE_GOLDEN=1 writes it)";
  vellum::core::Ref<vellum::display::BitmapData> golden;
  try {
    golden = vellum::display::BitmapData::fromFile(path);
  } catch (const vellum::core::Error& e) {
    return ::testing::AssertionFailure() << "the golden " << path << " does not read: "
                                         << e.message();
  }
  if (!golden)
    return ::testing::AssertionFailure() << "the golden " << path << " does not read";
  if (golden->width() != image.width() || golden->height() != image.height())
    return ::testing::AssertionFailure()
           << "the golden " << path << " is " << golden->width() << " x " << golden->height()
           << ", the picture " << image.width() << " x " << image.height();
  int64_t count = 0;
  int32_t firstX = -1, firstY = -1, worst = 0;
  uint32_t firstImage = 0, firstGolden = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) {
      const uint32_t a = image.getPixel32(x, y), b = golden->getPixel32(x, y);
      int32_t d = 0;
      for (int shift = 0; shift < 32; shift += 8)
        d = std::max(d, std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)));
      if (d <= tolerance) continue;
      if (count++ == 0) {
        firstX = x;
        firstY = y;
        firstImage = a;
        firstGolden = b;
      }
      worst = std::max(worst, d);
    }
  if (count == 0) return ::testing::AssertionSuccess();
  std::ostringstream first;
  first << std::hex << std::uppercase << "0x" << firstImage << " against 0x" << firstGolden;
  return ::testing::AssertionFailure()
         << "the picture differs from the golden " << path << " in " << count
         << " pixels by more than " << tolerance << " (at most " << worst
         << "); the first at " << firstX << ", " << firstY << ": " << first.str();
}
