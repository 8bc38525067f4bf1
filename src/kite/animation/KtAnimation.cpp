/*
 * Moves an animation through its frame list. update gathers elapsed time and steps curFrame by way
 * of set_curFrame, which settles the position, passes the listed index to set_curIndex and reports
 * a finish; play, reset and finish use the same setter. A callback may destroy the animation
 * midway, so methods that can reach one first take a reference to it when mayCallOut() says so.
 * destroy empties _frames, and a null _frames is what makes later calls return early.
 */
#include "kite/animation/KtAnimation.h"

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::animation {

using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

void KtAnimation::init(KtAnimationController* parent_, const std::string& name_,
                       const Ref<FrameList>& frames, int32_t frameRate_, bool looped_, bool flipX_,
                       bool flipY_) {
  KtBaseAnimation::init(parent_, name_);
  // Goes through the setter so that delay is worked out along with the rate.
  set_frameRate(frameRate_);
  _frames = frames;
  looped = looped_;
  flipX = flipX_;
  flipY = flipY_;
}

void KtAnimation::play(bool force, bool reversed_, int32_t frame) {
  if (!_frames) return;
  if (!force && !finished && reversed_ == reversed) {
    paused = false;
    finished = false;
    return;
  }
  Ref<KtAnimation> keep = mayCallOut() ? self<KtAnimation>() : nullptr;
  reversed = reversed_;
  paused = false;
  _frameTimer = 0;
  const int32_t last = get_numFrames() - 1;
  if (frame >= 0) {
    // The frame asked for counts along the direction of play: with 5 frames, frame 1 in reverse
    // becomes position 3.
    if (frame > last) frame = last;
    if (reversed) frame = last - frame;
  }
  // Must be settled before the frame setter runs: the setter can turn finished on but never off,
  // and it reports a finish when it finds the flag set.
  finished = delay <= 0 || (frame < 0 && reversed);
  set_curFrame(frame < 0 ? kite::KtG::random->int_(0, last) : frame);
  // The frame setter has reported the finish already; an animation finished at once
  // reports it a second time here.
  if (finished) fireFinish();
}

void KtAnimation::restart() {
  play(true, reversed);
}

void KtAnimation::stop() {
  // Only the flags change, so stopping reports nothing. reset and finish depend on this flag: the
  // frame setter they call next sees it and fires the callback.
  finished = true;
  paused = true;
}

void KtAnimation::reset() {
  stop();
  set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void KtAnimation::finish() {
  stop();
  set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void KtAnimation::pause() {
  paused = true;
}

void KtAnimation::resume() {
  paused = false;
}

void KtAnimation::reverse() {
  reversed = !reversed;
  // A running animation keeps its position and timer and merely turns. A finished one gets past
  // play's early return, because finished is set, and starts at the first frame of the new
  // direction.
  if (finished) play(false, reversed);
}

int32_t KtAnimation::set_frameRate(int32_t value) {
  // Cleared first, so a rate of 0 or less leaves 0, at which update never advances. A rate of 25
  // gives 0.04.
  delay = 0;
  frameRate = value;
  if (value > 0) delay = 1.0 / value;
  return value;
}

int32_t KtAnimation::set_curFrame(int32_t frame) {
  if (!_frames) return frame;
  Ref<KtAnimation> keep = mayCallOut() ? self<KtAnimation>() : nullptr;
  const int32_t count = get_numFrames();
  const int32_t last = count - 1;
  // 64 bits: counting back from the end must not overflow for any frame given.
  const int64_t t = reversed ? int64_t(last) - frame : int64_t(frame);
  // t counts steps along the direction of play. With 5 frames in reverse, frame 4 gives 0, and
  // frame -1 gives 5, which is past the end and finishes a non-looping animation on frame 0.
  if (t < 0)
    curFrame = kite::KtG::random->int_(0, last);
  else if (!looped && t > last) {
    finished = true;
    curFrame = reversed ? 0 : last;
  } else {
    curFrame = frame;
  }
  // The range test keeps a looping position past the end, or an empty list, from reading outside
  // the vector.
  set_curIndex(curFrame >= 0 && curFrame < count ? (*_frames)[static_cast<size_t>(curFrame)] : 0);
  if (finished) fireFinish();
  return frame;
}

int32_t KtAnimation::get_numFrames() const {
  return _frames ? static_cast<int32_t>(_frames->size()) : 0;
}

void KtAnimation::destroy() {
  _frames = nullptr;
  // Without a name fireFinish stays silent, even if the parent is still set.
  name.reset();
  KtBaseAnimation::destroy();
}

void KtAnimation::update(double elapsed) {
  if (delay <= 0 || finished || paused || !_frames) return;
  _frameTimer += elapsed;
  // At 10 frames a second, 0.35 seconds gathered makes three steps and leaves about 0.05 in the
  // timer.
  if (!(_frameTimer > delay)) return;
  Ref<KtAnimation> keep = mayCallOut() ? self<KtAnimation>() : nullptr;
  // Delay and timer are read afresh each time: a callback may change the rate or play again.
  while (_frameTimer > delay && !finished) {
    _frameTimer -= delay;
    const int32_t step = reversed ? -1 : 1;
    if (looped) {
      const int32_t last = get_numFrames() - 1;
      const int64_t p = reversed ? int64_t(last) - curFrame : int64_t(curFrame);
      // The wrap is made here because the setter would keep a looping position past its end. With
      // 4 frames, forward play goes from 3 to 0, and reversed play at 0 has p = 3 and goes to 3.
      if (p == last)
        set_curFrame(reversed ? last : 0);
      else
        set_curFrame(Num::wrapAdd(curFrame, step));
    } else {
      // Stepping past the end makes the setter raise finished, which also ends this loop.
      set_curFrame(Num::wrapAdd(curFrame, step));
    }
    // A callback destroyed the sprite, and this animation with it.
    if (!_frames) return;
  }
}

Ref<KtBaseAnimation> KtAnimation::clone(KtAnimationController* newParent) {
  return make<KtAnimation>(newParent, name.value_or(""), _frames, frameRate, looped, flipX, flipY);
}

void KtAnimation::fireFinish() {
  if (parent && name) parent->fireFinishCallback(*name);
}

}  // namespace kite::animation

VELLUM_DEFINE_CLASS(kite::animation::KtAnimation, "kite.animation.KtAnimation",
                    kite::animation::KtBaseAnimation) {
  using kite::animation::KtAnimation;
  // frameRate and curFrame are registered with their setters, which keep delay and the shown index
  // in step; the flags are bare fields.
  c.property("frameRate", &KtAnimation::frameRate, &KtAnimation::set_frameRate)
      .property("curFrame", &KtAnimation::curFrame, &KtAnimation::set_curFrame)
      .accessor("numFrames", &KtAnimation::get_numFrames)
      .field("delay", &KtAnimation::delay)
      .field("finished", &KtAnimation::finished)
      .field("paused", &KtAnimation::paused)
      .field("looped", &KtAnimation::looped)
      .field("reversed", &KtAnimation::reversed)
      .field("flipX", &KtAnimation::flipX)
      .field("flipY", &KtAnimation::flipY)
      .method("play", &KtAnimation::play)
      .method("restart", &KtAnimation::restart)
      .method("stop", &KtAnimation::stop)
      .method("reset", &KtAnimation::reset)
      .method("finish", &KtAnimation::finish)
      .method("pause", &KtAnimation::pause)
      .method("resume", &KtAnimation::resume)
      .method("reverse", &KtAnimation::reverse);
}
