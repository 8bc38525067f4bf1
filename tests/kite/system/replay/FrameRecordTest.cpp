#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kite/system/replay/FrameRecord.h"

namespace kite::system::replay {
namespace {

using vellum::core::make;

struct Mouse {
  int32_t x, y, button, wheel;
};

// What a line reads as: the step, the key pairs and the mouse (each none when absent), and the
// line it is written back as.
struct LineCase {
  const char* line;
  int32_t frame;
  std::optional<std::vector<CodeValuePair>> keys;
  std::optional<Mouse> mouse;
  const char* written;
};

std::string describe(const FrameRecord& r) {
  std::string s = std::to_string(r.frame) + " keys:";
  if (r.keys)
    for (auto& p : *r.keys) s += " " + std::to_string(p.code) + "=" + std::to_string(p.value);
  else
    s += " none";
  s += " mouse:";
  if (r.mouse)
    s += " " + std::to_string(r.mouse->x) + "," + std::to_string(r.mouse->y) + "," +
         std::to_string(r.mouse->button) + "," + std::to_string(r.mouse->wheel);
  else
    s += " none";
  return s;
}

TEST(FrameRecordTest, LinesReadLenientlyAndWriteBackInTheOneForm) {
  using K = std::vector<CodeValuePair>;
  const LineCase cases[] = {
      {"12k65:2m", 12, K{{65, 2}}, std::nullopt, "12k65:2m"},
      {"13k65:1,16:2m", 13, K{{65, 1}, {16, 2}}, std::nullopt, "13k65:1,16:2m"},
      {"40km320,-5,1,0", 40, std::nullopt, Mouse{320, -5, 1, 0}, "40km320,-5,1,0"},
      {"41k65:1m320,-4,1,0", 41, K{{65, 1}}, Mouse{320, -4, 1, 0}, "41k65:1m320,-4,1,0"},
      {"15km", 15, std::nullopt, std::nullopt, "15km"},
      // Malformed pairs are dropped one by one; "65:x" reads its value as 0.
      {"7k65:1:2m", 7, std::nullopt, std::nullopt, "7km"},
      {"7k65m", 7, std::nullopt, std::nullopt, "7km"},
      {"7k65:xm", 7, K{{65, 0}}, std::nullopt, "7k65:0m"},
      {"7k65,66:1,,67:2m", 7, K{{66, 1}, {67, 2}}, std::nullopt, "7k66:1,67:2m"},
      // A mouse part needs four numbers; a fifth is ignored.
      {"8km1,2,3", 8, std::nullopt, std::nullopt, "8km"},
      {"8km1,2,3,4,5", 8, std::nullopt, Mouse{1, 2, 3, 4}, "8km1,2,3,4"},
      {"8km,,,", 8, std::nullopt, Mouse{0, 0, 0, 0}, "8km0,0,0,0"},
      // A carriage return ends the last number, and alone it is no mouse part.
      {"9k65:2m\r", 9, K{{65, 2}}, std::nullopt, "9k65:2m"},
      {"9km1,2,3,4\r", 9, std::nullopt, Mouse{1, 2, 3, 4}, "9km1,2,3,4"},
      // No "k": a step alone; text after a second "k" or "m" is not read.
      {"1234", 1234, std::nullopt, std::nullopt, "1234km"},
      {"3k65:2k66:2m", 3, K{{65, 2}}, std::nullopt, "3k65:2m"},
      {"3k65:2m1,2,3,4m9", 3, K{{65, 2}}, Mouse{1, 2, 3, 4}, "3k65:2m1,2,3,4"},
      {"3km1,2k,3,4", 3, std::nullopt, std::nullopt, "3km"},
      // Numbers: hexadecimal after "0x", blanks and a sign, 32-bit wrap, no digits read as 0.
      {"0x1Fk0x41:2m", 31, K{{65, 2}}, std::nullopt, "31k65:2m"},
      {" -3k 65:+1m", -3, K{{65, 1}}, std::nullopt, "-3k65:1m"},
      {"4294967301k", 5, std::nullopt, std::nullopt, "5km"},
      {"xk", 0, std::nullopt, std::nullopt, "0km"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto record = make<FrameRecord>();
    record->load(c.line);
    EXPECT_EQ(record->frame, c.frame);
    EXPECT_EQ(record->keys, c.keys) << describe(*record);
    ASSERT_EQ(record->mouse != nullptr, c.mouse.has_value()) << describe(*record);
    if (c.mouse) {
      EXPECT_EQ(record->mouse->x, c.mouse->x);
      EXPECT_EQ(record->mouse->y, c.mouse->y);
      EXPECT_EQ(record->mouse->button, c.mouse->button);
      EXPECT_EQ(record->mouse->wheel, c.mouse->wheel);
    }
    EXPECT_EQ(record->save(), c.written);
    // What is written reads back as the same record.
    auto again = make<FrameRecord>();
    again->load(record->save());
    EXPECT_EQ(describe(*again), describe(*record));
  }
}

TEST(FrameRecordTest, LoadReplacesWhatTheRecordHeld) {
  auto record = make<FrameRecord>();
  record->load("41k65:1m320,-4,1,0");
  record->load("2");
  EXPECT_EQ(record->save(), "2km");
}

TEST(FrameRecordTest, CreateFloorsTheStepAndDestroyDropsTheInput) {
  auto record = make<FrameRecord>();
  EXPECT_EQ(record->save(), "0km") << "a new record";
  record->create(12.9, std::vector<CodeValuePair>{{65, 2}}, make<MouseRecord>(1, 2, 0, 0));
  EXPECT_EQ(record->save(), "12k65:2m1,2,0,0");
  record->create(-0.5);
  EXPECT_EQ(record->save(), "-1km") << "floored, and the defaults drop keys and mouse";
  record->create(3, std::vector<CodeValuePair>{{65, 2}}, make<MouseRecord>(1, 2, 0, 0));
  auto mouse = record->mouse;
  record->destroy();
  EXPECT_EQ(record->save(), "3km");
  EXPECT_EQ(mouse->x, 1) << "the mouse record itself is left alone";
}

}  // namespace
}  // namespace kite::system::replay
