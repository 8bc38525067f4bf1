#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/system/replay/FrameRecord.h"
#include "vellum/core/Object.h"

namespace kite::system::replay {

// A recording of the input, step by step, with the random seed it started from, and its text:
// the seed line, then one line per step that had input (FrameRecord), each ended by "\n".
class KtReplay : public vellum::core::Object {
  VELLUM_CLASS(KtReplay)
 public:
  // A text past any of these is refused whole: it comes from outside (a crash report, a file
  // handed to the game driver), and an hour of steps is about 216 000 short lines.
  static constexpr size_t MAX_TEXT_BYTES = size_t{64} << 20;
  static constexpr size_t MAX_LINES = 2'000'000;
  static constexpr size_t MAX_LINE_BYTES = size_t{64} << 10;

  int32_t seed = 0;
  // Steps recorded or played so far.
  int32_t frame = 0;
  // Records held.
  int32_t frameCount = 0;
  // Playback has used up the records.
  bool finished = false;

  // Drops the records (each one destroyed); none until the next create or load.
  virtual void destroy();
  // Starts a new, empty recording from the seed.
  virtual void create(int32_t seed);
  // Replaces the recording with the one in `text`. A text past the caps raises Error naming
  // `source` and changes nothing. Otherwise it is read leniently; a line without keys and
  // mouse is no record, and a line whose step is not above the previous record's is dropped
  // with a warning, so that every playback ends.
  virtual void load(std::string_view text, std::string_view source = "replay text");
  // The text, or none when there are no records.
  virtual std::optional<std::string> save() const;
  // Appends this step's keyboard and mouse input when there was any; counts the step always.
  virtual void recordFrame();
  // Resets the input devices, then feeds them this step's recorded input, if any.
  virtual void playNextFrame();
  // Back to the first step of playback.
  virtual void rewind();
  // While replaying, at the start of a step, before its state switch: the left button's
  // press or release that this step's record brings, sent to the stage as the window sent it
  // live before the step (UI buttons click on the stage's release). Once per step.
  virtual void dispatchMouseEdges();
  // The press or release on the stage is the replay's own, not a player's.
  static bool dispatchingEdge() { return _dispatching; }
  // An empty record list with room for 100. (The engine's `init` is the construction hook, and
  // a new replay holds no list.)
  virtual void initRecords();

  bool hasRecords() const { return _frames.has_value(); }
  // The record at `index` (below frameCount).
  const vellum::core::Ref<FrameRecord>& record(int32_t index) const;
  int32_t capacity() const { return _capacity; }
  int32_t marker() const { return _marker; }
  // Stores a record after the others, as recording does (tests and tools build replays so).
  void addRecord(vellum::core::Ref<FrameRecord> record);

 protected:

  std::optional<std::vector<vellum::core::Ref<FrameRecord>>> _frames;
  // Nominal room of the list: doubled whenever frameCount reaches it.
  int32_t _capacity = 0;
  // The next record to play.
  int32_t _marker = 0;
  // The step whose edges were sent, and where the pointer was last fed (game pixels).
  int32_t _edgeFrame = -1;
  int32_t _fedX = 0;
  int32_t _fedY = 0;
  static bool _dispatching;
};

}  // namespace kite::system::replay
