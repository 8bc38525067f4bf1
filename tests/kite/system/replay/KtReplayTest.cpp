/*
 * Checks a replay as a container of records and as a player and recorder of input. The container
 * tests load texts or add records by hand, then compare the saved lines, counts, capacity and
 * refusals, without a game. The playback tests start a game, because playing a record writes to
 * the global keyboard and recording reads the global keyboard and mouse. In both directions one
 * call stands for one step, and `frame` counts those steps from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/replay/KtReplay.h"
#include "vellum/core/Error.h"

namespace kite::system::replay {
namespace {

using kite::input::KtInputState;
using kite::input::keyboard::KtKey;
using vellum::core::make;

// Every record's line, in order.
std::vector<std::string> lines(const KtReplay& replay) {
  // Goes through save(), so tests compare records in their one written form. It reads up to
  // `frameCount`, so it is meant for a replay that still has its list.
  std::vector<std::string> out;
  for (int32_t i = 0; i < replay.frameCount; ++i) out.push_back(replay.record(i)->save());
  return out;
}

TEST(KtReplayTest, ANewReplayHoldsNoListUntilCreateOrLoad) {
  auto replay = make<KtReplay>();
  EXPECT_FALSE(replay->hasRecords());
  EXPECT_EQ(replay->capacity(), 0);
  EXPECT_EQ(replay->save(), std::nullopt);
  replay->destroy();  // nothing to drop
  replay->playNextFrame();
  EXPECT_TRUE(replay->finished) << "an empty replay finishes at once";
  // Recording has no list to append to before create() or load(), and this is an error, while
  // playing and destroying accept the missing list.
  EXPECT_THROW(replay->recordFrame(), vellum::core::NullReferenceError);

  replay->create(77);
  EXPECT_TRUE(replay->hasRecords());
  EXPECT_EQ(replay->capacity(), 100);
  EXPECT_FALSE(replay->finished);
  EXPECT_EQ(replay->save(), std::nullopt) << "no records: no text, not a seed line alone";
}

TEST(KtReplayTest, TextReadsAsTheRecordsItHolds) {
  using L = std::vector<std::string>;
  // `records` holds the lines as they are saved back, which can differ from the lines in `text`.
  struct Case {
    const char* text;
    int32_t seed;
    L records;
  };
  // In the longest malformed case, "6k65:x,1m" keeps 65 with the value 0 and drops "1", which has
  // no colon. "7k65m1,2,3" has no full pair and only three mouse numbers, so it is no record.
  // "8k65m1,2,3,4" loses its key but stays for its mouse part.
  const Case cases[] = {
      {"", 0, {}},
      {"77", 77, {}},
      {"77\n", 77, {}},
      {"0x10\n", 16, {}},
      {"-7\n12k65:2m\n", -7, {"12k65:2m"}},
      {"77\n12k65:2m\n13k65:1,16:2m\n40km320,-5,1,0\n41k65:1m320,-4,1,0\n", 77,
       {"12k65:2m", "13k65:1,16:2m", "40km320,-5,1,0", "41k65:1m320,-4,1,0"}},
      {"77\r\n12k65:2m\r\n40km320,-5,1,0\r\n", 77, {"12k65:2m", "40km320,-5,1,0"}},
      // A line without input is no record, whatever its length, so what is saved loads back
      // whole: "5\x01km" read as "5km" once saved.
      {"77\n5km\n15km\n\n", 77, {}},
      {"-7\n5\x01km\n15km\n", -7, {}},
      {"-7\n5\x01km\n6k65:x,1m\n7k65m1,2,3\n8k65m1,2,3,4\n", -7, {"6k65:0m", "8km1,2,3,4"}},
      {"77\n12k65:2m", 77, {"12k65:2m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    auto replay = make<KtReplay>();
    replay->load(c.text);
    EXPECT_EQ(replay->seed, c.seed);
    EXPECT_EQ(lines(*replay), c.records);
    EXPECT_EQ(replay->frameCount, static_cast<int32_t>(c.records.size()));
    EXPECT_EQ(replay->frame, 0);
    EXPECT_FALSE(replay->finished);
    // Without records save() gives no text, so there is nothing to load back, and the dereference
    // of save() further down would have no value.
    if (c.records.empty()) {
      EXPECT_EQ(replay->save(), std::nullopt);
      continue;
    }
    // The saved text is the one form, and it loads to the same records.
    std::string expected = std::to_string(c.seed) + "\n";
    for (auto& line : c.records) expected += line + "\n";
    EXPECT_EQ(replay->save(), expected);
    auto again = make<KtReplay>();
    again->load(*replay->save());
    EXPECT_EQ(again->seed, c.seed);
    EXPECT_EQ(lines(*again), c.records);
  }
}

// Playback counts up from step 0, so a record for a step already passed would never come due. Here
// -2 is dropped as below the start, 9 is kept, 5 and the second 9 do not rise above 9, and 10 is
// kept.
TEST(KtReplayTest, StepsThatDoNotRiseAreDroppedSoPlaybackEnds) {
  auto replay = make<KtReplay>();
  replay->load("1\n-2k64:2m\n9k65:2m\n5k66:2m\n9k67:2m\n10k68:2m\n");
  EXPECT_EQ(lines(*replay), (std::vector<std::string>{"9k65:2m", "10k68:2m"}));
}

TEST(KtReplayTest, LoadReplacesTheRecordsAndRewinds) {
  auto replay = make<KtReplay>();
  replay->load("1\n3k65:2m\n4k65:1m\n");
  // Puts the replay in the state of one played to its end, so the checks below show that load()
  // itself rewinds.
  replay->frame = 9;
  replay->finished = true;
  replay->load("2\n8km1,2,3,4\n");
  EXPECT_EQ(replay->seed, 2);
  EXPECT_EQ(lines(*replay), (std::vector<std::string>{"8km1,2,3,4"}));
  EXPECT_EQ(replay->frame, 0);
  EXPECT_EQ(replay->marker(), 0);
  EXPECT_FALSE(replay->finished);
}

TEST(KtReplayTest, CapacityDoublesWhenTheRecordsReachIt) {
  auto replay = make<KtReplay>();
  replay->create(1);
  for (int32_t i = 0; i < 400; ++i) {
    auto record = make<FrameRecord>();
    record->frame = i;
    replay->addRecord(record);
    // The list grows when the count reaches the capacity, not when it passes it: the 100th record
    // (i = 99) already makes it 200, the 200th makes it 400 and the 400th makes it 800.
    const int32_t expected = i < 99 ? 100 : i < 199 ? 200 : i < 399 ? 400 : 800;
    EXPECT_EQ(replay->capacity(), expected) << "after " << i + 1 << " records";
  }
  EXPECT_EQ(replay->capacity(), 800);
  replay->create(2);
  EXPECT_EQ(replay->capacity(), 100) << "a new recording starts over";
  EXPECT_EQ(replay->frameCount, 0);
}

TEST(KtReplayTest, DestroyDropsTheRecordsAndKeepsTheCounts) {
  auto replay = make<KtReplay>();
  replay->load("5\n3k65:2m1,2,1,0\n");
  // Held across destroy(), so the record can still be looked at once the replay has let it go.
  auto record = replay->record(0);
  replay->destroy();
  EXPECT_FALSE(replay->hasRecords());
  EXPECT_EQ(replay->seed, 5);
  // The count outlives the list, so hasRecords() and not `frameCount` tells whether there is
  // anything to read.
  EXPECT_EQ(replay->frameCount, 1);
  EXPECT_EQ(record->keys, std::nullopt) << "each record was destroyed";
  EXPECT_EQ(record->mouse, nullptr);
  EXPECT_EQ(replay->save(), std::nullopt);
}

TEST(KtReplayTest, TextsPastTheCapsAreRefusedByNameAndChangeNothing) {
  struct Case {
    std::string text;
    const char* why;
  };
  // The second line is three bytes over the cap: "2k", the zeros, then "m".
  const std::string longLine = "1\n2k" + std::string(KtReplay::MAX_LINE_BYTES, '0') + "m\n";
  std::string manyLines = "1\n";
  for (size_t i = 0; i < KtReplay::MAX_LINES; ++i) manyLines += "\n";
  // The first text is also a single line far over the line cap, yet the error must name the whole
  // size, so that check comes first. The last text has the seed line and 2 000 000 blank lines,
  // one too many.
  const Case cases[] = {
      {std::string(KtReplay::MAX_TEXT_BYTES + 1, '1'), "larger than 64 MiB"},
      {longLine, "line 2 is longer than 64 KiB"},
      {manyLines, "more than 2000000 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto replay = make<KtReplay>();
    // A good text goes in first, so that the checks after the refusal can tell an untouched replay
    // from one that was cleared or half loaded.
    replay->load("9\n4k65:2m\n");
    try {
      replay->load(c.text, "crash/replay.fgr");
      ADD_FAILURE() << "not refused";
    } catch (const vellum::core::Error& e) {
      EXPECT_NE(std::string(e.what()).find("\"crash/replay.fgr\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
    EXPECT_EQ(replay->seed, 9);
    EXPECT_EQ(lines(*replay), (std::vector<std::string>{"4k65:2m"}));
  }
  // Right at the caps a text still loads.
  auto replay = make<KtReplay>();
  // "2k65:" takes five bytes and "m" one, so with MAX_LINE_BYTES - 6 zeros the line is exactly as
  // long as allowed. The zeros read as the value 0.
  std::string atCaps = "1\n2k65:" + std::string(KtReplay::MAX_LINE_BYTES - 6, '0') + "m";
  replay->load(atCaps);
  EXPECT_EQ(lines(*replay), (std::vector<std::string>{"2k65:0m"}));
  manyLines.pop_back();  // 2 000 000 lines, the last ended by its line feed
  replay->load(manyLines);
  EXPECT_EQ(replay->frameCount, 0);
}

class KtReplayPlaybackTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    start(&kite::testing::LoggingState::staticClass());
    frame(0);
  }
  // The key's state as the last step left it, with the edges told apart from a plain hold.
  KtInputState held(int32_t code) { return KtG::keys->getKey(code)->current; }
};

TEST_F(KtReplayPlaybackTest, RecordsFeedTheirOwnStepsAndThenFinish) {
  auto replay = make<KtReplay>();
  replay->load("3\n5k65:2m\n9k66:1m\n");
  std::vector<std::string> fed;
  auto note = [&](int32_t step, int32_t code, const char* name) {
    auto state = held(code);
    if (state == KtInputState::JUST_PRESSED) fed.push_back(std::to_string(step) + name + "+");
    if (state == KtInputState::JUST_RELEASED) fed.push_back(std::to_string(step) + name + "-");
    if (state == KtInputState::PRESSED) fed.push_back(std::to_string(step) + name);
  };
  // `step` numbers the calls from 0, as the replay's own `frame` does. The bound of 13 only ends
  // the loop if the replay fails to finish. Calls 0 to 10 each count one step, and call 11 finds
  // nothing left and finishes without counting, so `frame` stays at 11.
  for (int32_t step = 0; step < 13 && !replay->finished; ++step) {
    replay->playNextFrame();
    // A recorded value becomes the key's state as it is: 2 shows as a press edge at step 5, while
    // 1 shows at step 9 as a key already held, with no edge before it.
    note(step, KtKey::A, "A");
    note(step, KtKey::B, "B");
    if (replay->finished) fed.push_back(std::to_string(step) + " finished at " +
                                        std::to_string(replay->frame));
  }
  // The reset at each step releases what the step before fed, so a key's release comes at
  // the step after its last record, as it did live; the replay finishes a step later.
  EXPECT_EQ(fed, (std::vector<std::string>{"5A+", "6A-", "9B", "10B-", "11 finished at 11"}));
  replay->playNextFrame();
  EXPECT_EQ(replay->frame, 11) << "a finished replay counts no further";
  replay->rewind();
  EXPECT_FALSE(replay->finished);
  EXPECT_EQ(replay->frame, 0);
}

TEST_F(KtReplayPlaybackTest, RecordingStoresOnlyStepsWithInput) {
  auto replay = make<KtReplay>();
  replay->create(3);
  KtG::mouse->record();  // the mouse reports a change once; settle it
  replay->create(3);
  // The input update has to come before recordFrame(), which stores the state the keys have at
  // that moment. The update also ages a press, so the same held key is stored as 2 at step 1 and
  // as 1 from step 2 on.
  auto step = [&] {
    KtG::inputs->update();
    replay->recordFrame();
  };
  step();  // 0: nothing
  key("keyDown", KtKey::A, 'a');
  step();  // 1: just pressed
  step();  // 2: held
  step();  // 3: held
  key("keyUp", KtKey::A, 'a');
  step();  // 4: released: nothing recorded
  stage->setPointerPosition(320, 40);
  step();  // 5: the mouse moved
  // The step count rises on idle steps too. Six calls give 6 although only four records are
  // stored, and this keeps each record's step number true to when its input happened.
  EXPECT_EQ(replay->frame, 6);
  EXPECT_EQ(lines(*replay), (std::vector<std::string>{"1k65:2m", "2k65:1m", "3k65:1m", "5km320,40,0,0"}));
}

}  // namespace
}  // namespace kite::system::replay
