#pragma once

#include <cstdint>

#include "kite/KtBasic.h"
#include "vellum/core/Callable.h"

namespace kite::addons::util {

// Spreads a long job over frames: calls its callback `iterations` times in all, at most
// `iterationsPerUpdate` times an update, once started. A state holds it as a member and polls
// `started` and `finished`; it is never drawn.
class KtAsyncLoop : public KtBasic {
  VELLUM_CLASS(KtAsyncLoop)
 public:
  void init(int32_t iterations = 0, vellum::core::Callable<void()> callback = nullptr,
            int32_t iterationsPerUpdate = 100);

  bool started = false;
  bool finished = false;
  int32_t _curIndex = 0;
  int32_t _iterationsPerUpdate = 100;
  int32_t _iterations = 0;
  vellum::core::Callable<void()> _callback;

  // Only a loop that has neither started nor finished starts.
  virtual void start();
  // One slice: nothing before the start or after the end.
  void update(double elapsed) override;
  void destroy() override;
};

}  // namespace kite::addons::util
