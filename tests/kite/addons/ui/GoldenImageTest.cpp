/*
 * Checks the picture comparison against a temporary reference file, which one environment variable
 * allows it to write. The steps build on each other: a missing file fails, the write creates it,
 * and later comparisons run against that file while the picture is changed pixel by pixel.
 */
#include "GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using vellum::core::make;
using vellum::display::BitmapData;

// The helper every picture test relies on: it passes within the tolerance, and fails naming the
// file, the first differing pixel and the count; it writes only when asked to.
TEST(GoldenImageTest, ComparesWithinTheToleranceAndWritesOnlyWhenAsked) {
  const char* before = std::getenv("EV_UPDATE_GOLDEN");
  // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer.
  const std::string saved = before ? before : "";
  const testfiles::TempFolder temp("evig-golden");
  const fs::path dir = temp.path();
  const std::string path = (dir / "probe.png").string();
  auto picture = make<BitmapData>(4, 3, true, 0xFF102030u);

  unsetenv("EV_UPDATE_GOLDEN");
  auto missing = matchesGolden(*picture, path);
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find(path), std::string::npos);
  EXPECT_FALSE(fs::exists(path));

  setenv("EV_UPDATE_GOLDEN", "1", 1);
  auto wrote = matchesGolden(*picture, path);
  EXPECT_TRUE(wrote);
  EXPECT_NE(std::string(wrote.message()).find("wrote"), std::string::npos);
  unsetenv("EV_UPDATE_GOLDEN");

  EXPECT_TRUE(matchesGolden(*picture, path));
  picture->setPixel32(1, 2, 0xFF112030u);  // one off: within 1
  EXPECT_TRUE(matchesGolden(*picture, path));
  // Blue is off by 3 here and alpha by 127 at 3, 2, so two pixels exceed the default tolerance and
  // this one comes first by rows.
  picture->setPixel32(2, 1, 0xFF102033u);
  picture->setPixel32(3, 2, 0x80102030u);
  auto differs = matchesGolden(*picture, path);
  EXPECT_FALSE(differs);
  const std::string message = differs.message();
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find("in 2 pixels"), std::string::npos) << message;
  EXPECT_NE(message.find("at 2, 1"), std::string::npos) << message;
  // 0xFF - 0x80 is exactly 127, so the limit itself still passes.
  EXPECT_TRUE(matchesGolden(*picture, path, 127));
  EXPECT_FALSE(matchesGolden(*make<BitmapData>(3, 4, true, 0xFF102030u), path));

  fs::remove_all(dir);
  if (before) setenv("EV_UPDATE_GOLDEN", saved.c_str(), 1);
}

}  // namespace
