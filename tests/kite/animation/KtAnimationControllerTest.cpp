/*
 * Drives a sprite's animation controller through playing, updating, copying, editing and
 * destroying, and compares the shown frame, the state and the callbacks with what is expected. The
 * usual path is to file animations by name, play one and pass seconds to update; at a rate of 10 a
 * frame lasts 0.1 seconds. Callbacks go to the fixture's log, which tests clear just before the
 * step they check, so the order of calls is tested too. The last two tables cover sprites
 * destroyed inside a callback, and playOn measured against play.
 */
#include "kite/animation/KtAnimationController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "kite/KtSprite.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"

namespace kite::animation {
namespace {

using Log = std::vector<std::string>;
using vellum::core::make;
using vellum::core::Ref;

class KtAnimationControllerTest : public kite::test::AnimationTest {};

TEST_F(KtAnimationControllerTest, PlaySwitchesStopsAndIgnoresUnknownNames) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("walk", frames({0, 1, 2}), 10);
  c.add("run", frames({3, 4, 5}), 10);
  record(c);
  c.play("walk");
  // 0.15 seconds pass one frame of 0.1 and leave 0.05 on the timer, so the second frame is
  // showing.
  c.update(0.15);
  auto walk = c.getByName("walk");
  ASSERT_EQ(walk->curFrame, 1);

  // An unknown name must not stop what is running: walk stays current and unfinished.
  c.play("fly");
  EXPECT_EQ(c.get_curAnim(), walk);
  EXPECT_FALSE(walk->finished);

  // Switching stops the old animation without reporting a finish.
  log.clear();
  c.play("run");
  EXPECT_TRUE(walk->finished);
  EXPECT_TRUE(walk->paused);
  EXPECT_EQ(c.get_name(), "run");
  // The entry holds the position in the animation's list, 0, and then the index on the sheet, 3.
  // No "finish walk" comes before it.
  EXPECT_EQ(log, (Log{"frame run 0 3"}));

  // None stops the current one; the sprite keeps its frame.
  c.play(std::nullopt);
  EXPECT_FALSE(c.get_name());
  // With nothing current the controller reports finished but not paused.
  EXPECT_TRUE(c.get_finished());
  EXPECT_FALSE(c.get_paused());
  EXPECT_TRUE(c.getByName("run")->finished);
  EXPECT_EQ(s->frame, s->frames->frames[3]);
}

TEST_F(KtAnimationControllerTest, PlayingTheCurrentNameAgain) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("walk", frames({0, 1, 2, 3}), 10);
  record(c);
  c.play("walk");
  // Two whole frames pass and 0.05 seconds remain. Playing the same name again must keep both the
  // frame and that remainder, while the forced play starts over and reports frame 0.
  c.update(0.25);
  log.clear();
  c.play("walk");
  auto walk = c.getByName("walk");
  EXPECT_EQ(walk->curFrame, 2);
  EXPECT_NEAR(walk->_frameTimer, 0.05, 1e-12);
  EXPECT_TRUE(log.empty());
  c.play("walk", true);
  EXPECT_EQ(walk->curFrame, 0);
  EXPECT_EQ(log, (Log{"frame walk 0 0"}));
}

// A sprite whose frame changes leave `dirty` alone, so only what play itself marks shows.
class QuietSprite : public KtSprite {
 public:
  Ref<kite::graphics::frames::KtFrame> set_frame(
      const Ref<kite::graphics::frames::KtFrame>& value) override {
    // Saving the flag around the base call undoes a mark made inside it but keeps one that was set
    // earlier.
    const bool was = dirty;
    auto result = KtSprite::set_frame(value);
    dirty = was;
    return result;
  }
};

TEST_F(KtAnimationControllerTest, AChangeOfFlipsMarksTheSpriteDirty) {
  struct Case {
    const char* before;  // current animation before, or none
    const char* played;
    bool dirty;
  };
  // What counts is whether the new flips differ from those before. Replaying "mirrored" is
  // compared with no flips at all and marks the sprite, while "alsoMirrored" has the same flips as
  // the animation it replaces and does not.
  const Case cases[] = {
      {"plain", "mirrored", true},
      {"mirrored", "mirrored", true},  // the same animation counts as
                                       // none before it
      {nullptr, "mirrored", true},
      {"mirrored", "alsoMirrored", false},
      {"plain", "plain", false},
      {"mirrored", "plain", true},
      {"mirrored", "upsideDown", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.before ? k.before : "none") + " -> " + k.played);
    auto s = make<QuietSprite>();
    s->loadGraphic(graphic(32, 8, "four"), true, 8, 8);
    auto& c = *s->animation;
    c.add("plain", frames({0, 1}));
    c.add("mirrored", frames({2}), 30, true, true);
    c.add("alsoMirrored", frames({3}), 30, true, true);
    c.add("upsideDown", frames({3}), 30, true, true, true);
    if (k.before) c.play(k.before);
    // Cleared after the first play, so the flag shows what the second one did.
    s->dirty = false;
    c.play(k.played);
    EXPECT_EQ(s->dirty, k.dirty);
  }
}

TEST_F(KtAnimationControllerTest, AddDropsIndicesPastTheFramesAndSharesAnUntouchedList) {
  auto s = sprite(6);
  auto& c = *s->animation;
  // The sheet has indices 0 to 5, so 9 is dropped. The controller then keeps a shortened copy and
  // leaves the caller's list as it was.
  auto dropped = frames({0, 5, 9});
  c.add("some", dropped);
  EXPECT_EQ(*c.getByName("some")->_frames, (FrameList{0, 5}));
  EXPECT_EQ(*dropped, (FrameList{0, 5, 9}));
  EXPECT_NE(c.getByName("some")->_frames, dropped);

  auto kept = frames({0, 5});
  c.add("all", kept, 12, false);
  auto all = c.getByName("all");
  EXPECT_EQ(all->_frames, kept);
  EXPECT_EQ(all->frameRate, 12);
  EXPECT_FALSE(all->looped);
  // Nothing was dropped from this list, so the controller shares it and an append shows up in the
  // caller's list too. Index 6 is past the last frame and is left out: {0, 5} becomes {0, 5, 4,
  // 1}.
  c.append("all", {4, 6, 1});
  EXPECT_EQ(*kept, (FrameList{0, 5, 4, 1}));

  // Nothing found, nothing filed.
  c.add("none", frames({6, 7}));
  c.add("empty", frames({}));
  c.addByPrefix("nope", "zzz");
  EXPECT_FALSE(c.getByName("none"));
  EXPECT_FALSE(c.getByName("empty"));
  EXPECT_FALSE(c.getByName("nope"));
  // Appending to a name that was never filed does not create it.
  c.append("none", {1});
  EXPECT_FALSE(c.getByName("none"));
}

TEST_F(KtAnimationControllerTest, AddUnderATakenNameKeepsTheOldOneCurrent) {
  auto s = sprite(4);
  auto& c = *s->animation;
  c.add("a", frames({0, 1}), 10);
  c.play("a");
  auto old = c.getByName("a");
  // Filing replaces the entry under the name, not the running animation. The old one keeps its
  // frames and its parent's attention, so the update still moves the sprite to frame 1 and not to
  // frame 2 or 3.
  c.add("a", frames({2, 3}), 10);
  EXPECT_NE(c.getByName("a"), old);
  EXPECT_EQ(c.get_curAnim(), old);
  EXPECT_TRUE(old->_frames);
  c.update(0.15);
  EXPECT_EQ(s->frame, s->frames->frames[1]);
}

TEST_F(KtAnimationControllerTest, FramesByNameIndexAndPrefix) {
  // Expected lists below are positions in this order: walk10 is 0, walk2 is 1, run001 is 2, walk1
  // is 3, run002 is 4, walk_left3 is 5, run3 is 6 and idle is 7.
  auto s = namedSprite({"walk10.png", "walk2.png", "run001.png", "walk1.png", "run002.png",
                        "walk_left3.png", "run3.png", "idle"});
  auto& c = *s->animation;
  c.addByPrefix("walk", "walk");
  // By number, not by text; walk_left3 has no number after the prefix and counts as 0.
  EXPECT_EQ(*c.getByName("walk")->_frames, (FrameList{5, 3, 1, 0}));

  // Numbers are matched by value, so 1 finds run001 at position 2 and 2 finds run002 at 4. There
  // is no 7, and it is skipped.
  c.addByIndices("run", "run", {1, 2, 7}, ".png");
  EXPECT_EQ(*c.getByName("run")->_frames, (FrameList{2, 4}));
  EXPECT_EQ(c.findSpriteFrame("run", 3, ".png"), 6);
  EXPECT_EQ(c.findSpriteFrame("run", 1, ".png"), 2);
  EXPECT_EQ(c.findSpriteFrame("run", 4, ".png"), -1);
  EXPECT_EQ(c.findSpriteFrame("idle", 0, ""), -1);  // no number at all

  c.addByNames("mixed", {"idle", "missing", "walk1.png"});
  EXPECT_EQ(*c.getByName("mixed")->_frames, (FrameList{7, 3}));
  // String indices are joined to the prefix as text, "run00" + "2" + ".png", and a name that is
  // not on the sheet is skipped.
  c.addByStringIndices("str", "run00", {"2", "9", "1"}, ".png");
  EXPECT_EQ(*c.getByName("str")->_frames, (FrameList{4, 2}));

  // The four appends add run3 (6), walk2 (1), run002 (4) and idle (7) to the end in that order. A
  // frame may appear twice, as idle does.
  c.appendByNames("mixed", {"run3.png"});
  c.appendByStringIndices("mixed", "walk", {"2"}, ".png");
  c.appendByIndices("mixed", "run", {2}, ".png");
  c.appendByPrefix("mixed", "idle");
  EXPECT_EQ(*c.getByName("mixed")->_frames, (FrameList{7, 3, 6, 1, 4, 7}));

  // The same numbers written another way are found too: 3 is also run003.
  auto padded = namedSprite({"run003.png", "run3.png"});
  // Both names carry the number 3, and the one that comes first on the sheet wins.
  EXPECT_EQ(padded->animation->findSpriteFrame("run", 3, ".png"), 0);
}

// A new sprite has no frames, so there is nothing to search: the builders file nothing and the
// lookups answer -1 or no name.
TEST_F(KtAnimationControllerTest, BuildersNeedAFrameCollection) {
  auto s = make<KtSprite>();
  auto& c = *s->animation;
  c.addByNames("a", {"x"});
  c.addByPrefix("b", "");
  c.addByIndices("c", "", {0}, "");
  c.addByStringIndices("d", "", {"0"}, "");
  EXPECT_TRUE(c._animations.empty());
  EXPECT_EQ(c.findSpriteFrame("", 0, ""), -1);
  EXPECT_EQ(c.getFrameIndex(nullptr), -1);
  EXPECT_FALSE(c.get_frameName());
}

TEST_F(KtAnimationControllerTest, FrameIndexWrapsByTheFrameCount) {
  auto s = sprite(5);
  auto& c = *s->animation;
  record(c);
  // 7 wraps to 7 % 5 = 2, and the wrapped index is what is returned, stored and reported.
  EXPECT_EQ(c.set_frameIndex(7), 2);
  EXPECT_EQ(c.frameIndex, 2);
  EXPECT_EQ(s->frame, s->frames->frames[2]);
  // A negative index stays negative and shows the first frame.
  c.set_frameIndex(3);
  // The remainder keeps the sign of a negative index, so -1 stays -1.
  EXPECT_EQ(c.set_frameIndex(-1), -1);
  EXPECT_EQ(c.frameIndex, -1);
  EXPECT_EQ(s->frame, s->frames->frames[0]);
  EXPECT_EQ(log, (Log{"frame null 2 2", "frame null 3 3", "frame null -1 -1"}));

  // Without a collection, or with one of no frames, nothing changes.
  auto bare = make<KtSprite>();
  EXPECT_EQ(bare->animation->set_frameIndex(3), -1);
  auto empty = make<KtSprite>();
  // A 4 x 4 picture has no room for an 8 x 8 tile. The collection exists but is empty, and
  // wrapping by its count would divide by zero.
  empty->loadGraphic(graphic(4, 4, "small"), true, 8, 8);
  ASSERT_TRUE(empty->frames);
  ASSERT_EQ(empty->numFrames, 0);
  EXPECT_EQ(empty->animation->set_frameIndex(3), -1);
  EXPECT_EQ(empty->animation->frameIndex, -1);
}

TEST_F(KtAnimationControllerTest, EveryStepOfAnUpdateReachesTheCallback) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("a", frames({5, 4, 3, 2}), 10);
  record(c);
  c.play("a");
  log.clear();
  c.update(0.25);
  // One update covers two frame times. Both steps are reported, though the sprite ends on the
  // second one.
  EXPECT_EQ(log, (Log{"frame a 1 4", "frame a 2 3"}));
  EXPECT_EQ(s->frame, s->frames->frames[3]);
}

TEST_F(KtAnimationControllerTest, CopyFromTakesAnimationsButNotFlipsOrCallbacks) {
  auto from = sprite(6);
  auto& o = *from->animation;
  o.add("walk", frames({0, 1, 2}), 12, false, true, true);
  o.add("idle", frames({4}), 3);
  record(o);
  o.play("walk");
  o.update(0.1);
  // Setting an index directly changes the shown frame but leaves walk current, so the copy has two
  // different things to carry over.
  o.set_frameIndex(5);
  ASSERT_EQ(o.get_name(), "walk");

  auto to = sprite(6);
  auto& c = *to->animation;
  c.copyFrom(from->animation);
  ASSERT_EQ(c._animations.size(), 2u);
  auto walk = c.getByName("walk");
  EXPECT_EQ(*walk->_frames, (FrameList{0, 1, 2}));
  EXPECT_EQ(walk->frameRate, 12);
  EXPECT_FALSE(walk->looped);
  EXPECT_FALSE(walk->flipX);
  EXPECT_FALSE(walk->flipY);
  EXPECT_EQ(c.getByName("idle")->frameRate, 3);
  EXPECT_FALSE(c.callback);
  EXPECT_FALSE(c.finishCallback);
  EXPECT_EQ(c.get_name(), "walk");
  // The copy plays walk from its start and takes the other sprite's frame index afterwards. That
  // is why the animation stands at 0 while the sprite shows frame 5; in the reverse order the play
  // would overwrite the index.
  EXPECT_EQ(walk->curFrame, 0);
  EXPECT_FALSE(walk->finished);
  EXPECT_EQ(c.frameIndex, 5);
  EXPECT_EQ(to->frame, to->frames->frames[5]);
}

TEST_F(KtAnimationControllerTest, CopyingAPrerotatedControllerEndsPrerotated) {
  auto from = make<KtSprite>();
  from->loadRotatedGraphic(graphic(4, 4, "dot"), 36);
  from->animation->add("spin", frames({7, 8}));
  from->animation->play("spin");
  ASSERT_EQ(from->animation->frameIndex, 7);
  auto to = make<KtSprite>();
  to->loadRotatedGraphic(graphic(4, 4, "dot"), 36);
  // 36 pictures make steps of 10 degrees, so 95 falls on 9.5 and picks index 10.
  to->set_angle(95);
  to->animation->copyFrom(from->animation);
  EXPECT_TRUE(to->animation->_prerotated);
  // The "spin" animation is not carried over: the pre-rotated copy replaces the named ones.
  EXPECT_TRUE(to->animation->_animations.empty());
  EXPECT_FALSE(to->animation->get_curAnim());
  // Pointed at the angle first, then showing the other's frame.
  EXPECT_EQ(to->animation->_prerotated->curIndex, 10);
  EXPECT_EQ(to->animation->frameIndex, 7);
}

TEST_F(KtAnimationControllerTest, SetCurAnimPlaysTheNewOneBeforeItIsCurrent) {
  auto s = sprite(6);
  auto& c = *s->animation;
  c.add("a", frames({0, 1}), 10);
  c.add("b", frames({4, 5}), 10);
  c.play("a");
  auto a = c.getByName("a");
  auto b = c.getByName("b");
  record(c);
  EXPECT_EQ(c.set_curAnim(b), b);
  EXPECT_TRUE(a->finished);
  EXPECT_FALSE(b->finished);
  // While b starts, a is still the current animation, so b's first frame reaches neither the
  // callback nor the sprite. The sprite shows b from the next step on, which is frame 5 after 0.15
  // seconds.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s->frame, s->frames->frames[0]);
  c.update(0.15);
  EXPECT_EQ(s->frame, s->frames->frames[5]);
  c.set_curAnim(nullptr);
  EXPECT_TRUE(b->finished);
  EXPECT_FALSE(c.get_curAnim());
}

TEST_F(KtAnimationControllerTest, PausedAndFinishedFollowTheCurrentAnimation) {
  auto s = sprite(4);
  auto& c = *s->animation;
  EXPECT_FALSE(c.get_paused());
  EXPECT_TRUE(c.get_finished());
  // With no current animation these setters have nothing to act on and must not fail.
  c.set_paused(true);
  c.set_finished(true);
  c.add("a", frames({0, 1, 2}), 10, false);
  c.play("a");
  c.set_paused(true);
  EXPECT_TRUE(c.get_paused());
  c.resume();
  EXPECT_FALSE(c.get_paused());
  c.set_finished(false);
  EXPECT_FALSE(c.get_finished());
  // Finishing by hand jumps to the animation's last frame, index 2, and reset goes back to its
  // first.
  c.set_finished(true);
  EXPECT_TRUE(c.get_finished());
  EXPECT_EQ(s->frame, s->frames->frames[2]);
  c.reset();
  EXPECT_EQ(s->frame, s->frames->frames[0]);
  c.reverse();
  EXPECT_TRUE(c.getByName("a")->reversed);
  // This is the number of frames on the sheet, 4, not the 3 in the animation.
  EXPECT_EQ(c.get_frames(), 4);
}

TEST_F(KtAnimationControllerTest, FrameNameShowsANamedFrameAndDropsTheAnimation) {
  auto s = namedSprite({"a", "b", "c"});
  auto& c = *s->animation;
  c.add("loop", frames({0, 1}));
  c.play("loop");
  // An unknown frame name is returned as given but changes nothing. A known one stops the current
  // animation and drops it, although it stays filed under its name.
  EXPECT_EQ(c.set_frameName("zzz"), "zzz");
  EXPECT_EQ(c.get_name(), "loop");
  c.set_frameName("c");
  EXPECT_FALSE(c.get_curAnim());
  EXPECT_TRUE(c.getByName("loop")->finished);
  EXPECT_EQ(c.frameIndex, 2);
  EXPECT_EQ(c.get_frameName(), "c");
}

TEST_F(KtAnimationControllerTest, RandomFramesComeFromTheSharedGenerator) {
  auto s = sprite(5);
  auto& c = *s->animation;
  c.add("a", frames({0, 1}));
  c.play("a");
  std::vector<int32_t> drawn;
  for (int i = 0; i < 4; ++i) {
    c.randomFrame();
    drawn.push_back(c.frameIndex);
  }
  // Five frames mean draws from 0 to 4, and the fixture's seed makes the first four 2, 4, 0 and 2.
  EXPECT_EQ(drawn, (std::vector<int32_t>{2, 4, 0, 2}));
  EXPECT_FALSE(c.get_curAnim());
  EXPECT_TRUE(c.getByName("a")->finished);

  // A collection without frames: nothing to choose, and no draw.
  auto empty = make<KtSprite>();
  empty->loadGraphic(graphic(4, 4, "small"), true, 8, 8);
  // An unchanged seed proves that no number was drawn. An extra draw would shift every later
  // result of the shared generator.
  const int32_t seed = KtG::random->get_currentSeed();
  empty->animation->randomFrame();
  EXPECT_EQ(KtG::random->get_currentSeed(), seed);
  EXPECT_EQ(empty->animation->frameIndex, -1);
}

TEST_F(KtAnimationControllerTest, RemovingTheCurrentAnimationDropsIt) {
  auto s = sprite(4);
  auto& c = *s->animation;
  c.add("a", frames({0, 1}), 10);
  c.play("a");
  auto a = c.getByName("a");
  c.remove("missing");
  c.remove("a");
  EXPECT_FALSE(c.getByName("a"));
  EXPECT_FALSE(c.get_curAnim());
  EXPECT_FALSE(c.get_name());
  // Removing an animation also takes its frame list away, even from someone who still holds a
  // reference, unlike filing another one under its name.
  EXPECT_FALSE(a->_frames);
  // Both the update and the flip check would normally ask the current animation, so they have to
  // cope with there being none.
  c.update(1);
  s->dirty = false;
  EXPECT_FALSE(s->checkFlipX());
}

TEST_F(KtAnimationControllerTest, PrerotatedFollowsTheAngleWhileNoAnimationIsCurrent) {
  auto s = make<KtSprite>();
  s->loadRotatedGraphic(graphic(4, 4, "dot"), 36);
  ASSERT_EQ(s->numFrames, 36);
  struct Case {
    double angle;
    int32_t index;
  };
  // Steps are 10 degrees and halves round up: 14.9 is 1.49 and gives 1, 725 is 5 degrees past two
  // turns and gives 1, 95 gives 10. -90 is the same as 270 and gives 27.
  const Case cases[] = {{14.9, 1}, {-5, 0}, {725, 1}, {95, 10}, {-90, 27}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.angle);
    s->set_angle(k.angle);
    EXPECT_EQ(s->animation->frameIndex, k.index);
    EXPECT_EQ(s->frame, s->frames->frames[k.index]);
  }
  // A named animation takes over; the angle no longer picks the frame.
  auto& c = *s->animation;
  c.add("a", frames({3}));
  c.play("a");
  s->set_angle(200);
  // An update of no time is enough to show which source picks the frame: the animation holds 3
  // here, and once it is dropped the angle 200 gives 20.
  c.update(0);
  EXPECT_EQ(c.frameIndex, 3);
  c.play(std::nullopt);
  c.update(0);
  EXPECT_EQ(c.frameIndex, 20);
}

TEST_F(KtAnimationControllerTest, DestroyEndsTheControllerButKeepsTheFinishCallback) {
  auto s = sprite(4);
  auto& c = *s->animation;
  c.add("a", frames({0, 1}), 10);
  c.play("a");
  auto a = c.getByName("a");
  record(c);
  c.destroy();
  EXPECT_TRUE(c._animations.empty());
  EXPECT_FALSE(c.get_curAnim());
  EXPECT_FALSE(c.callback);
  EXPECT_TRUE(c.finishCallback);
  EXPECT_FALSE(a->parent);
  log.clear();
  // After destroy the calls below change nothing and report nothing, and a second destroy is
  // allowed.
  EXPECT_EQ(c.set_frameIndex(1), c.frameIndex);
  c.randomFrame();
  c.update(1);
  c.destroy();
  EXPECT_TRUE(log.empty());
}

// A battle sprite may be destroyed by its own callbacks: what is running stops touching the
// sprite and the animations at once.
TEST_F(KtAnimationControllerTest, ACallbackMayDestroyTheSprite) {
  struct Case {
    const char* name;
    std::function<void(KtSprite&)> action;
    // How often each callback fires, the sprite being destroyed at the first call.
    int frameCalls;
    // A count of 0 means that the action never fires that callback, so the sprite survives it. A
    // higher count than listed would mean that the controller went on after the sprite was
    // destroyed.
    int finishCalls;
  };
  const Case cases[] = {
      // Several frame times at once: the update stops at the destroying step.
      {"update", [](KtSprite& s) { s.updateAnimation(1.0); }, 1, 1},
      {"play", [](KtSprite& s) { s.animation->play("a", true); }, 1, 0},
      {"play a still one", [](KtSprite& s) { s.animation->play("still"); }, 1, 1},
      {"set_curAnim",
       [](KtSprite& s) { s.animation->set_curAnim(s.animation->getByName("still")); }, 0, 1},
      {"reset", [](KtSprite& s) { s.animation->reset(); }, 1, 1},
      {"randomFrame", [](KtSprite& s) { s.animation->randomFrame(); }, 1, 0},
      {"frame name", [](KtSprite& s) { s.animation->set_frameName("f2"); }, 1, 0},
  };
  for (bool onFinish : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + (onFinish ? ", finish callback" : ", frame callback"));
      auto s = namedSprite({"f0", "f1", "f2", "f3"});
      // A weak pointer, because a strong one would keep the controller alive and hide whether the
      // destroyed sprite let go of it.
      std::weak_ptr<KtAnimationController> controller = s->animation;
      s->animation->add("a", frames({0, 1, 2, 3}), 10, false);
      // A single frame at rate 0 finishes as soon as it is played, so this animation brings the
      // finish callback into play and set_curAnim.
      s->animation->add("still", frames({2}), 0);
      s->animation->play("a");
      int calls = 0;
      // The callback is stored inside the sprite's own controller. Capturing the owning reference
      // there would make a cycle, so it takes a plain pointer while s keeps the sprite alive.
      KtSprite* raw = s.get();
      if (onFinish)
        s->animation->finishCallback = [&calls, raw](const std::string&) {
          ++calls;
          raw->destroy();
        };
      else
        s->animation->callback = [&calls, raw](const std::optional<std::string>&, int32_t,
                                               int32_t) {
          ++calls;
          raw->destroy();
        };
      k.action(*s);
      const int expected = onFinish ? k.finishCalls : k.frameCalls;
      EXPECT_EQ(calls, expected);
      if (expected > 0) {
        EXPECT_FALSE(s->animation);
        EXPECT_TRUE(controller.expired());
      }
    }
  }
  // The pre-rotated animation follows the angle into a destroying callback too.
  auto turned = make<KtSprite>();
  turned->loadRotatedGraphic(graphic(4, 4, "dot"), 36);
  int calls = 0;
  KtSprite* raw = turned.get();
  turned->animation->callback = [&calls, raw](const std::optional<std::string>&, int32_t, int32_t) {
    ++calls;
    raw->destroy();
  };
  // Turning to 95 degrees moves the frame from 0 to 10, which fires the callback once.
  turned->set_angle(95);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(turned->animation);
}

// playOn takes over from play only where play would just let the current animation run on, so
// a caller that tries it first ends where play alone ends, in every state.
TEST_F(KtAnimationControllerTest, PlayingOnEndsWherePlayEnds) {
  struct Case {
    const char* name;
    std::function<void(KtAnimationController&)> before;
    const char* played;
    bool playsOn;
  };
  // playOn takes over for a current animation that is running forward or just paused. Where play
  // would restart, switch or find nothing it must answer false and leave the work to play.
  const Case cases[] = {
      {"running",
       [](auto& c) {
         c.play("walk");
         c.update(0.25);
       },
       "walk", true},
      {"running mirrored", [](auto& c) { c.play("mirrored"); }, "mirrored", true},
      {"paused",
       [](auto& c) {
         c.play("walk");
         c.update(0.15);
         c.pause();
       },
       "walk", true},
      {"another one", [](auto& c) { c.play("walk"); }, "once", false},
      {"nothing current", [](auto&) {}, "walk", false},
      {"unknown name", [](auto& c) { c.play("walk"); }, "fly", false},
      {"finished once",
       [](auto& c) {
         c.play("once");
         c.update(0.5);
       },
       "once", false},
      {"stopped",
       [](auto& c) {
         c.play("walk");
         c.stop();
       },
       "walk", false},
      {"reversed",
       [](auto& c) {
         c.play("walk", false, true);
         c.update(0.15);
       },
       "walk", false},
      {"refiled under its name",
       [](auto& c) {
         c.play("walk");
         c.add("walk", frames({4, 5}), 10);
       },
       "walk", false},
      {"removed",
       [](auto& c) {
         c.play("walk");
         c.remove("walk");
       },
       "walk", false},
      {"set by hand", [](auto& c) { c.set_curAnim(c.getByName("walk")); }, "walk", false},
      {"after a frame by name",
       [](auto& c) {
         c.play("walk");
         c.set_frameIndex(2);
       },
       "walk", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Builds a new sprite on each run, so the plain and the tried run start from equal states and
    // share nothing but the fixture's log, which is cleared before the measured part. QuietSprite
    // makes the dirty flag show what play or playOn marked and not the frame changes.
    auto run = [&](bool tryPlayOn, bool& tookOver) {
      auto s = make<QuietSprite>();
      s->loadGraphic(graphic(48, 8, "six"), true, 8, 8);
      auto& c = *s->animation;
      c.add("walk", frames({0, 1, 2, 3}), 10);
      c.add("once", frames({0, 1}), 10, false);
      c.add("mirrored", frames({2}), 30, true, true);
      record(c);
      k.before(c);
      log.clear();
      s->dirty = false;
      tookOver = tryPlayOn && c.playOn(k.played);
      if (!tookOver) c.play(k.played);
      // This update brings out a lost timer. In the "running" case 0.05 seconds are left over, so
      // 0.12 more reach frame 3, while a restarted walk would stand at frame 1.
      c.update(0.12);
      auto cur = c.get_curAnim();
      Log seen = log;
      // The end state goes in as one more log entry, so a single comparison covers the callbacks
      // and the state. The "filed" part tells whether the current animation is still the one
      // stored under the played name, which matters in the refiled case.
      seen.push_back("current " + (cur ? cur->name.value_or("-") : "none") + " frame " +
                     std::to_string(cur ? cur->curFrame : -1) + " finished " +
                     std::to_string(c.get_finished()) + " paused " +
                     std::to_string(c.get_paused()) + " dirty " + std::to_string(s->dirty) +
                     " index " + std::to_string(c.frameIndex) +
                     (cur ? " filed " + std::to_string(c.getByName(k.played) == cur) : ""));
      return seen;
    };
    bool unused = false, tookOver = false;
    const Log plain = run(false, unused);
    const Log tried = run(true, tookOver);
    EXPECT_EQ(tried, plain);
    EXPECT_EQ(tookOver, k.playsOn);
  }
}

}  // namespace
}  // namespace kite::animation
