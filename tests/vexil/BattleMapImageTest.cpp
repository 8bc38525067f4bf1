// A battle map's image that cannot be used says why: not there, empty, not an image, cut
// short, over the bitmap cap; each its own message naming the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "vellum/core/Error.h"
#include "vexil/BattleModelFixture.h"
#include "vexil/battle/BattleField.h"

namespace com::corvanta::vexil {
namespace {

// A PNG signature and header claiming a size, with a crc field but no image data.
std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                            'I', 'H', 'D', 'R'};
  for (uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  const uint8_t rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};  // depth, colour type, ..., crc
  b.insert(b.end(), std::begin(rest), std::end(rest));
  return b;
}

class BattleMapImageTest : public test::BattleModelFixture {};

TEST_F(BattleMapImageTest, EachFaultOfTheMapImageSaysItsOwnCause) {
  writeMap("<end name=\"a\" x=\"19\" y=\"6\"/>", easyWaves());
  const std::string id = "assets/maps/test_map.png";
  const auto good = library->entries[id].bytes;
  ASSERT_TRUE(BattleField::readMapImage(id, false)) << "the fixture's image reads";
  const std::string text = "<data>no picture</data>";
  struct Case {
    const char* fault;
    std::optional<std::vector<uint8_t>> bytes;
    const char* says;
  } cases[] = {
      {"missing", std::nullopt, "no such map image"},
      {"empty", std::vector<uint8_t>{}, "the map image is empty"},
      {"not a PNG", std::vector<uint8_t>(text.begin(), text.end()), "neither PNG nor JPEG"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3),
       "Truncated or corrupt PNG data"},
      {"10000 x 10000", pngHeader(10000, 10000), "10000x10000 is larger than a bitmap may be"},
  };
  std::vector<std::string> messages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    if (c.bytes)
      library->entries[id] = {"IMAGE", *c.bytes, ""};
    else
      library->entries.erase(id);
    try {
      BattleField::readMapImage(id, false);
      ADD_FAILURE() << "read";
    } catch (const vellum::core::Error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(id + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      if (std::string(c.fault) != "missing") {
        EXPECT_EQ(what.find("no such map image"), std::string::npos) << what;
      }
      messages.push_back(what);
    }
  }
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ(std::unique(messages.begin(), messages.end()), messages.end()) << "one each";
}

}  // namespace
}  // namespace com::corvanta::vexil
