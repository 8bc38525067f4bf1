#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/system/replay/CodeValuePair.h"
#include "kite/system/replay/MouseRecord.h"
#include "vellum/core/Object.h"

namespace kite::system::replay {

// The input of one recorded step that had input.
struct FrameRecord {
  int32_t frame = 0;
  // The keys that were down, in the keyboard's order; none when no key was.
  std::optional<std::vector<CodeValuePair>> keys;
  vellum::core::Ref<MouseRecord> mouse;
};

// A recording of the input, step by step, with the random seed it started from. Loading and
// saving recordings as text come with the full replay tools.
class KtReplay : public vellum::core::Object {
  VELLUM_CLASS(KtReplay)
 public:
  int32_t seed = 0;
  // Steps recorded or played so far.
  int32_t frame = 0;
  // Steps of the recording.
  int32_t frameCount = 0;
  bool finished = false;
  std::vector<FrameRecord> frames;

  // Starts a new recording from the seed.
  virtual void create(int32_t seed);
  // Back to the first step.
  virtual void rewind();
  // Appends this step's keyboard and mouse input when there was any; counts the step always.
  virtual void recordFrame();
  // Feeds the next step's recorded input back to the keyboard and the mouse.
  virtual void playNextFrame();
  // The text form: the seed, then one line per record ("12k65:2,16:1m320,-5,1,0"), each line
  // ended by "\n"; none when nothing was recorded.
  virtual std::optional<std::string> save();
  static std::string saveFrame(const FrameRecord& record);

 protected:
  int32_t _marker = 0;
};

}  // namespace kite::system::replay
