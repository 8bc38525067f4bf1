#pragma once

#include <cstdint>

#include "vellum/core/Object.h"

namespace kite::input {

// A press that ended during the current step: where it started and where it ended, in
// world pixels. Mouse buttons and touches append one to KtG::swipes.
class KtSwipe : public vellum::core::Object {
  VELLUM_CLASS(KtSwipe)
 public:
  void init(int32_t id = -1, double startX = 0, double startY = 0, double endX = 0, double endY = 0,
            int32_t startTimeInTicks = 0, int32_t endTimeInTicks = 0);

  // The mouse button or touch that made the swipe.
  int32_t ID = -1;
  double startX = 0;
  double startY = 0;
  double endX = 0;
  double endY = 0;
  int32_t startTimeInTicks = 0;
  int32_t endTimeInTicks = 0;
};

}  // namespace kite::input
