#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/animation/KtBaseAnimation.h"

namespace kite::animation {

// A named run of frame indices played at a fixed rate: looping or not, forwards or reversed,
// with flips the sprite adds to its own while this is its current animation.
//
// The frame list is shared, never copied here: the controller may hand in the caller's own
// list, clones share it, and the controller's append operations grow it in place.
//
// `finished` and `paused` are independent; the animation advances only while both are false.
// Used after destroy, it does nothing.
class KtAnimation : public KtBaseAnimation {
  VELLUM_CLASS(KtAnimation)

 public:
  using FrameList = std::vector<int32_t>;

  // New: finished and paused, nothing shown until play.
  void init(KtAnimationController* parent, const std::string& name,
            const vellum::core::Ref<FrameList>& frames, int32_t frameRate = 0, bool looped = true,
            bool flipX = false, bool flipY = false);

  // Without force, a running animation asked for in its own direction only unpauses. A
  // negative frame starts at a random position (drawn from KtG::random). A rate of 0 or
  // less, or a random start in reverse, leaves it finished at once: the finish callback then
  // fires twice (from the frame setter and again here).
  virtual void play(bool force = false, bool reversed = false, int32_t frame = 0);
  // From the first frame of the current direction.
  virtual void restart();
  virtual void stop();
  // Stopped on the first (reset) or last (finish) frame of the current direction; both
  // leave it finished, so the finish callback fires.
  virtual void reset();
  virtual void finish();
  virtual void pause();
  virtual void resume();
  // Turns about where it stands; a finished animation starts again in the new direction.
  virtual void reverse();
  virtual int32_t set_frameRate(int32_t value);
  // A position counted against the direction of play below 0 draws a random one; a
  // non-looping animation stepping past its end finishes on its last frame; a looping one
  // keeps a position past its end (showing the collection's frame 0). Returns the argument.
  virtual int32_t set_curFrame(int32_t frame);
  virtual int32_t get_numFrames() const;

  void destroy() override;
  // One step for every whole frame time gathered (strictly more than `delay`), each shown
  // and reported; the rest stays in the timer.
  void update(double elapsed) override;
  // Same name, shared frame list, rate, looping and flips; the playback state of a new one.
  vellum::core::Ref<KtBaseAnimation> clone(KtAnimationController* newParent) override;

  int32_t frameRate = 0;
  int32_t curFrame = 0;
  // Seconds per frame; 0 for a rate of 0 or less.
  double delay = 0;
  bool finished = true;
  bool paused = true;
  bool looped = true;
  bool reversed = false;
  bool flipX = false;
  bool flipY = false;
  vellum::core::Ref<FrameList> _frames;
  double _frameTimer = 0;

 private:
  void fireFinish();
};

}  // namespace kite::animation
