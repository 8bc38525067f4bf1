/*
 * Drives sprite animations with hand-fed time steps and checks the list position, the sprite frame
 * shown, the playback flags and the order of callbacks. A test typically builds a sprite through
 * the fixture, starts playback through its controller, clears the log, then feeds seconds to
 * update and compares the new entries. A frame entry gives the animation name, the list position
 * and the sprite frame index, while a finish entry gives the name alone. The last tests turn to an
 * animation whose frame follows an angle instead of elapsed time.
 */
#include "kite/animation/KtAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/animation/KtPrerotatedAnimation.h"

namespace kite::animation {
namespace {

using Log = std::vector<std::string>;
using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;

// Call animation() before controller(): until then _sprite is null. Each call to animation()
// replaces the sprite, so controller() belongs to the latest one.
class KtAnimationTest : public kite::test::AnimationTest {
 protected:
  // A sprite of `count` frames playing nothing yet, with an animation "a" over its frames
  // in reverse order (so frame numbers and frame indices differ), callbacks recorded.
  Ref<KtAnimation> animation(int32_t count, int32_t rate, bool looped = true) {
    _sprite = sprite(count);
    auto list = std::make_shared<FrameList>();
    // Position p holds index count - 1 - p. With four frames, position 1 shows frame 2, logged as
    // "frame a 1 2"; an ascending list could not tell the two numbers apart.
    for (int32_t i = count - 1; i >= 0; --i) list->push_back(i);
    _sprite->animation->add("a", list, rate, looped);
    record(*_sprite->animation);
    return _sprite->animation->getByName("a");
  }
  KtAnimationController& controller() { return *_sprite->animation; }
  Ref<KtSprite> _sprite;
};

TEST_F(KtAnimationTest, AStillAnimationFinishesAtOnceAndReportsItTwice) {
  auto a = animation(3, 0);
  // With rate 0 there is no frame time to wait for, so play itself ends the animation and the
  // later update(5) has nothing to advance.
  controller().play("a");
  EXPECT_EQ(log, (Log{"frame a 0 2", "finish a", "finish a"}));
  EXPECT_TRUE(a->finished);
  EXPECT_FALSE(a->paused);
  EXPECT_EQ(a->curFrame, 0);
  log.clear();
  controller().update(5);
  EXPECT_TRUE(log.empty());

  // Reversed play begins at the last position, 2, which holds index 0.
  controller().play("a", true, true);
  EXPECT_EQ(log, (Log{"frame a 2 0", "finish a", "finish a"}));
  EXPECT_EQ(a->curFrame, 2);
}

TEST_F(KtAnimationTest, OneUpdateStepsOncePerWholeFrameTime) {
  auto a = animation(4, 10);
  controller().play("a");
  log.clear();
  // At rate 10 a frame lasts 0.1 s, so 0.35 s makes three steps inside one call and leaves 0.05 s
  // in the timer for the next.
  controller().update(0.35);
  EXPECT_EQ(log, (Log{"frame a 1 2", "frame a 2 1", "frame a 3 0"}));
  EXPECT_NEAR(a->_frameTimer, 0.05, 1e-12);

  // Strictly more than the delay: a timer that only reaches it waits.
  controller().play("a", true);
  log.clear();
  // The forced play must have cleared the 0.05 s left over from before; otherwise this call would
  // reach 0.15 s and step.
  controller().update(0.1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a->curFrame, 0);
  controller().update(1e-9);
  EXPECT_EQ(log, (Log{"frame a 1 2"}));
}

TEST_F(KtAnimationTest, EndsOfTheListWrapOrFinish) {
  struct Case {
    bool looped;
    bool reversed;
    Log afterOneStep;
    bool finished;
  };
  // Each starts on the last position of its direction of play.
  const Case cases[] = {
      {true, false, {"frame a 0 3"}, false},
      {true, true, {"frame a 3 0"}, false},
      {false, false, {"frame a 3 0", "finish a"}, true},
      {false, true, {"frame a 0 3", "finish a"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.looped) + " " + std::to_string(c.reversed));
    auto a = animation(4, 10, c.looped);
    // The start frame is counted in the direction of play, so 3 means position 3 forwards but
    // position 0 reversed.
    controller().play("a", true, c.reversed, 3);
    log.clear();
    controller().update(0.15);
    EXPECT_EQ(log, c.afterOneStep);
    EXPECT_EQ(a->finished, c.finished);
    // A finished animation no longer steps; a looping one goes on.
    log.clear();
    // The 0.05 s left over plus 0.15 s is about two frame times. Whether a second step follows
    // could hang on rounding, so only the presence of entries is checked, not their number.
    controller().update(0.15);
    EXPECT_EQ(log.empty(), c.finished);
  }
}

TEST_F(KtAnimationTest, PlayStartsAtAPositionCountedInItsDirection) {
  struct Case {
    bool force;
    bool reversed;
    int32_t frame;
    int32_t position;
  };
  const Case cases[] = {
      {false, false, 99, 4},  // clamped to the last
      {false, true, 1, 3},    // one from the end
      {true, false, 2, 2},   {true, true, 0, 4}, {true, true, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    auto a = animation(5, 10);
    // Reversed, start frame n of five lands on position 4 - n: 1 gives 3, while 99 is first
    // limited to 4 and gives 0. Starting on the last position of the direction does not finish the
    // animation; that takes a further step.
    controller().play("a", c.force, c.reversed, c.frame);
    EXPECT_EQ(a->curFrame, c.position);
    EXPECT_FALSE(a->finished);
    EXPECT_FALSE(a->paused);
  }
}

TEST_F(KtAnimationTest, ANegativeFrameStartsAtARandomPosition) {
  // This second generator must stay in step with the one used by playback: one int_(0, 4) here for
  // each random start, in the same order. The three draws are 2, 4 and 0, so an extra or missing
  // draw anywhere breaks the later checks.
  auto check = make<kite::math::KtRandom>(SEED);
  auto a = animation(5, 10);
  controller().play("a", true, false, -1);
  EXPECT_EQ(a->curFrame, 2);
  EXPECT_FALSE(a->finished);
  EXPECT_EQ(a->curFrame, check->int_(0, 4));

  // Reversed, a random start is finished at once.
  log.clear();
  controller().play("a", true, true, -1);
  EXPECT_EQ(a->curFrame, 4);
  EXPECT_EQ(a->curFrame, check->int_(0, 4));
  EXPECT_TRUE(a->finished);
  EXPECT_EQ(log, (Log{"frame a 4 0", "finish a", "finish a"}));

  // set_curFrame below the start of the direction draws a position too.
  a->reversed = false;
  a->set_curFrame(-3);
  EXPECT_EQ(a->curFrame, 0);
  EXPECT_EQ(a->curFrame, check->int_(0, 4));
}

TEST_F(KtAnimationTest, PlayingARunningAnimationAgain) {
  auto a = animation(5, 10);
  controller().play("a");
  // Two steps use 0.2 s and leave 0.05 s, giving the checks below a position and a timer that are
  // both nonzero.
  controller().update(0.25);
  ASSERT_EQ(a->curFrame, 2);
  a->pause();
  log.clear();
  // Same direction, no force: it only goes on, keeping position and timer.
  a->play();
  EXPECT_FALSE(a->paused);
  EXPECT_EQ(a->curFrame, 2);
  EXPECT_NEAR(a->_frameTimer, 0.05, 1e-12);
  EXPECT_TRUE(log.empty());
  // The other direction starts again from the other end.
  a->play(false, true);
  EXPECT_EQ(a->curFrame, 4);
  // Unlike the plain resume above, a restart drops the 0.05 s, so the first frame gets its full
  // time.
  EXPECT_EQ(a->_frameTimer, 0);
  EXPECT_EQ(log, (Log{"frame a 4 0"}));
}

TEST_F(KtAnimationTest, ReverseTurnsARunningAnimationAndRestartsAFinishedOne) {
  auto a = animation(5, 10);
  controller().play("a");
  controller().update(0.25);
  a->reverse();
  EXPECT_TRUE(a->reversed);
  EXPECT_EQ(a->curFrame, 2);
  // 0.12 s is more than one frame time, and even with the earlier 0.05 s it stays below two, so
  // exactly one step is taken, from 2 back to 1.
  controller().update(0.12);
  EXPECT_EQ(a->curFrame, 1);

  a->stop();
  // stop has finished the animation, so this call restarts it at the beginning of the new
  // direction, position 0, instead of going on from 1.
  a->reverse();
  EXPECT_FALSE(a->reversed);
  EXPECT_FALSE(a->finished);
  EXPECT_EQ(a->curFrame, 0);
}

TEST_F(KtAnimationTest, ResetAndFinishStopOnAnEndAndReportTheFinish) {
  auto a = animation(5, 10);
  controller().play("a", false, true);
  log.clear();
  // For reversed play the beginning is position 4. The animation is already there, yet the frame
  // is reported again before the finish.
  a->reset();
  EXPECT_EQ(a->curFrame, 4);
  // finish goes to the opposite end, which for reversed play is position 0, holding index 4.
  a->finish();
  EXPECT_EQ(a->curFrame, 0);
  EXPECT_TRUE(a->finished);
  EXPECT_TRUE(a->paused);
  EXPECT_EQ(log, (Log{"frame a 4 0", "finish a", "frame a 0 4", "finish a"}));
  // Resumed, a stopped animation is still finished and does not advance.
  a->resume();
  controller().update(1);
  EXPECT_EQ(a->curFrame, 0);
}

TEST_F(KtAnimationTest, ALoopingAnimationKeepsAPositionPastItsEnd) {
  auto a = animation(5, 10);
  controller().play("a", false, false, 1);
  // Position 7 lies outside the five entries and is kept as it is. Wrapping it would give position
  // 2 and index 2, but the index reads 0 and the sprite shows frame 0.
  EXPECT_EQ(a->set_curFrame(7), 7);
  EXPECT_EQ(a->curFrame, 7);
  EXPECT_EQ(a->curIndex, 0);
  EXPECT_EQ(_sprite->frame, _sprite->frames->frames[0]);
}

TEST_F(KtAnimationTest, ClonesShareTheFrameListButNotThePlayback) {
  auto s = sprite(4);
  s->animation->add("a", frames({0, 1}), 12, false, true, false);
  auto a = s->animation->getByName("a");
  s->animation->play("a");
  auto other = sprite(4);
  // The copy gets the settings and the new parent, but starts out finished and paused although the
  // source is playing.
  auto copy = cast<KtAnimation>(a->clone(other->animation.get()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->parent, other->animation.get());
  EXPECT_EQ(copy->name, "a");
  EXPECT_EQ(copy->frameRate, 12);
  EXPECT_FALSE(copy->looped);
  EXPECT_TRUE(copy->flipX);
  EXPECT_TRUE(copy->finished);
  EXPECT_TRUE(copy->paused);
  // Appending through the source's controller changes the list in place, so the copy sees the
  // added 3 as well.
  s->animation->append("a", {3});
  EXPECT_EQ(*copy->_frames, (FrameList{0, 1, 3}));
  EXPECT_EQ(a->clone(nullptr)->parent, nullptr);
  EXPECT_EQ(make<KtBaseAnimation>(nullptr, "base")->clone(nullptr), nullptr);
}

TEST_F(KtAnimationTest, ADestroyedAnimationDoesNothing) {
  auto a = animation(4, 10);
  controller().play("a");
  a->destroy();
  EXPECT_FALSE(a->_frames);
  EXPECT_FALSE(a->name);
  EXPECT_FALSE(a->parent);
  log.clear();
  const int32_t seed = KtG::random->get_currentSeed();
  // A start frame of -1 would normally draw a random position. The unchanged seed shows that play
  // gives up before drawing, so a destroyed animation does not disturb later random results.
  a->play(true, false, -1);
  a->update(1);
  a->reset();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(KtG::random->get_currentSeed(), seed);
  a->destroy();
}

TEST_F(KtAnimationTest, PrerotatedPicksTheNearestRotation) {
  auto s = sprite(36);
  auto p = make<KtPrerotatedAnimation>(s->animation.get(), 10.0);
  EXPECT_EQ(p->name, KtPrerotatedAnimation::PREROTATED);
  EXPECT_EQ(p->rotations, 36);
  record(*s->animation);
  struct Case {
    double angle;
    int32_t index;
  };
  // The angle is reduced to a turn, divided by 10 and rounded, with halves going up: 14.9 gives
  // 1.49 and so 1, 725 leaves 5 and gives 1, and -725 leaves -5, where -0.5 rounds to 0. The
  // stored angle stays unreduced.
  const Case cases[] = {{14.9, 1}, {-5, 0}, {725, 1}, {95, 10}, {354.9, 35}, {-725, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    p->set_angle(c.angle);
    EXPECT_EQ(p->curIndex, c.index);
    EXPECT_EQ(p->angle, c.angle);
    EXPECT_EQ(s->animation->frameIndex, c.index);
  }
  // The same rotation again pushes nothing.
  log.clear();
  // -724 leaves -4, which rounds to rotation 0 just as -725 did, so the sprite is not touched.
  p->set_angle(-724);
  EXPECT_TRUE(log.empty());
  // Halves round up: 5 degrees is rotation 1 of 10-degree steps.
  auto alone = make<KtPrerotatedAnimation>(nullptr, 10.0);
  // Without a parent there is no sprite to update, but the index is still worked out.
  EXPECT_EQ(alone->set_angle(5), 5);
  EXPECT_EQ(alone->curIndex, 1);
  auto clone = cast<KtPrerotatedAnimation>(p->clone(nullptr));
  EXPECT_EQ(clone->baked, 10);
  EXPECT_EQ(clone->curIndex, 0);
  EXPECT_EQ(clone->angle, 0);
}

TEST_F(KtAnimationTest, PrerotatedWithoutRotationsOnlyKeepsTheAngle) {
  // A zero step, a negative step and a step larger than a full turn all leave the sprite alone.
  for (double baked : {0.0, -10.0, 800.0}) {
    SCOPED_TRACE(baked);
    auto s = sprite(4);
    // Starting from frame 2 makes an unwanted push of index 0 visible.
    s->animation->set_frameIndex(2);
    record(*s->animation);
    log.clear();
    auto p = make<KtPrerotatedAnimation>(s->animation.get(), baked);
    EXPECT_EQ(p->set_angle(123), 123);
    EXPECT_EQ(p->angle, 123);
    EXPECT_EQ(p->curIndex, 0);
    EXPECT_EQ(s->animation->frameIndex, 2);
    EXPECT_TRUE(log.empty());
  }
}

}  // namespace
}  // namespace kite::animation
