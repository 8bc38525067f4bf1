#pragma once

#include <cstdint>
#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/transition/TransitionStatus.h"

namespace kite::addons::transition {

// One tile of the tile transition: shows FULL when made, and after `start` waits its delay
// before switching to the status it was started with ("in" fills, "out" clears, and their
// ends settle on FULL and EMPTY). Only the first animation end after a start counts.
class KtTransitionSprite : public KtSprite {
 public:
  // No graphic: the shared diamond strip, whose frames are 32 x 32 whatever size is given.
  void init(double x = 0, double y = 0, double delay = 0,
            const kite::system::KtGraphicAsset& graphic = kite::system::KtGraphicAsset(),
            int32_t graphicWidth = 32, int32_t graphicHeight = 32, int32_t frameRate = 40);

  double _delay = 0;
  double _count = 0;
  bool _starting = true;
  bool _finished = false;
  TransitionStatus status = TransitionStatus::FULL;
  TransitionStatus _newStatus = TransitionStatus::NO_STATUS;

  virtual void start(TransitionStatus value);
  virtual void startStatus(TransitionStatus value);
  virtual void setStatus(TransitionStatus value);
  virtual void onFinishAnim(const std::string& name);
  virtual void onTime();
  void update(double elapsed) override;
};

}  // namespace kite::addons::transition
