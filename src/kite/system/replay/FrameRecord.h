#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/system/replay/CodeValuePair.h"
#include "kite/system/replay/MouseRecord.h"
#include "vellum/core/Object.h"

namespace kite::system::replay {

// The input of one recorded step that had input, and its line of the replay text
// ("41k65:1m320,-4,1,0": the step, "k" and the key pairs, "m" and the mouse).
class FrameRecord : public vellum::core::Object {
  VELLUM_CLASS(FrameRecord)
 public:
  // The step within its recording; the first step is 0.
  int32_t frame = 0;
  // The keys that were down, in the keyboard's order; none when no key was.
  std::optional<std::vector<CodeValuePair>> keys;
  vellum::core::Ref<MouseRecord> mouse;

  // The step is floored (and wraps to 32 bits like every number of the text).
  virtual FrameRecord& create(double frame, std::optional<std::vector<CodeValuePair>> keys = {},
                              vellum::core::Ref<MouseRecord> mouse = nullptr);
  // Drops the keys and the mouse.
  virtual void destroy();
  // The record's line, without its line feed.
  virtual std::string save() const;
  // Fills the record from one line, leniently: unreadable numbers read as 0, a key pair that is
  // not "code:value" and a mouse part of fewer than four numbers are dropped.
  virtual FrameRecord& load(std::string_view line);
  // Appends save() to `out`, for writing a whole text without a string per line.
  void appendTo(std::string& out) const;
};

}  // namespace kite::system::replay
