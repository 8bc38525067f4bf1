/*
 * Exercises the effect factory against a fixture that supplies the factory, the hub's records and
 * switchable art styles. Tests register art and animation records, request an effect by name, then
 * inspect the returned sprite, the factory's groups, or the scale and skin that the request wrote
 * into the shared graphics record. Order matters: the style is set before a request, since the
 * request picks the skin, and an effect must be killed before a later request can revive it. Plain
 * effects and target effects are pooled in separate groups, while number effects are built anew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/effects/Effect.h"
#include "vexil/effects/NumberEffect.h"
#include "vexil/effects/TargetEffect.h"
#include "vexil/effects/TargetEffectParams.h"
#include "vexil/enums/DamageSignal.h"

namespace com::corvanta::vexil::test {
namespace {

using kite::math::KtPoint;
using vellum::core::make;
using vellum::core::Ref;

// Gives the tests here one known effect, so they can request "puff" without registering anything
// themselves.
class Factory_EffectTest : public EffectsFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because addEffect needs the fixture it prepares.
    EffectsFixture::SetUp();
    // "puff" has four 16-pixel frames and a "default" animation that steps through them all.
    // "death" has the single frame 3, which gives the revival test a second animation to disturb.
    graphics = addEffect("puff", 16, 16, 4, {{"default", {0, 1, 2, 3}}, {"death", {3}}});
  }
  // The lines traced while the body runs.
  template <typename F>
  std::vector<std::string> traced(F body) {
    std::vector<std::string> lines;
    // The hook captures the local list by reference, so it has to be removed again before the list
    // goes out of scope.
    vellum::core::Trace::set([&](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
      lines.push_back(v.as<std::string>());
    });
    body();
    vellum::core::Trace::set(nullptr);
    return lines;
  }
  // The record registered for "puff". Requests store their skin, scale and smoothing here, so
  // tests read the outcome from it instead of from the returned effect.
  Ref<kite::editors::EntityGraphics> graphics;
};

TEST_F(Factory_EffectTest, PoolsByNameRevivingTheDeadAndDroppingTheDestroyed) {
  Ref<Effect> first = factory->get("puff", 1);
  Ref<Effect> second = factory->get("puff", 1);
  EXPECT_NE(first, second) << "two live requests build two sprites";
  EXPECT_EQ(factory->_group->length, 2);
  EXPECT_EQ(first->name, "puff");
  EXPECT_FALSE(first->recycled);

  // Killing leaves the sprite in its group. That is why the next request gets the same object back
  // and the length stays at 2.
  first->kill();
  Ref<Effect> third = factory->get("puff", 1);
  EXPECT_EQ(third, first) << "a dead one is revived";
  EXPECT_TRUE(third->recycled);
  EXPECT_TRUE(third->alive);
  EXPECT_EQ(factory->_group->length, 2);

  // The first effect is alive again at this point, so it cannot be reused. The only other member
  // is destroyed, so the request must build: one out and one in keeps the length at 2.
  second->kill();
  second->destroy();
  Ref<Effect> fourth = factory->get("puff", 1);
  EXPECT_NE(fourth, second) << "a destroyed one is spliced out and a new one built";
  EXPECT_EQ(factory->_group->length, 2);
  for (const auto& m : *factory->_group->members) EXPECT_NE(m, second);
}

// A revived effect keeps its animation objects but sets them back as a new sprite's: none of
// its last run's frame, looping, direction or pause is left.
TEST_F(Factory_EffectTest, ARevivedEffectsAnimationsAreAsAFreshOnes) {
  Ref<Effect> used = factory->get("puff", 1);
  used->startAnim(true);
  auto playing = used->animation->get_curAnim();
  ASSERT_TRUE(playing);
  // A quarter of a second has to carry the animation past frame 0, otherwise the reset checked
  // below would prove nothing. The assertion that follows guards this.
  playing->update(0.25);
  ASSERT_GT(playing->curFrame, 0) << "part way through";
  // Disturbs a different property on each animation, including one that was not playing, to show
  // that revival resets the whole set and not just the current animation.
  playing->reversed = true;
  used->animation->_animations.at("death")->looped = true;
  used->kill();
  Ref<Effect> revived = factory->get("puff", 1);
  ASSERT_EQ(revived, used);
  EXPECT_EQ(revived->animation->_animations.at("default"), playing) << "kept, not made again";
  // The revived effect is alive and the pool holds no dead one, so this request builds a new
  // sprite to compare against.
  Ref<Effect> fresh = factory->get("puff", 1);
  ASSERT_NE(fresh, revived);
  const auto& a = revived->animation->_animations;
  const auto& b = fresh->animation->_animations;
  ASSERT_EQ(a.size(), b.size());
  // With the sizes already equal, finding every fresh name in the revived map proves that both
  // hold the same set of names.
  for (const auto& [name, anim] : b) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(a.count(name));
    const auto& r = *a.at(name);
    EXPECT_EQ(r.curFrame, anim->curFrame);
    EXPECT_EQ(r.curIndex, anim->curIndex);
    EXPECT_EQ(r.finished, anim->finished);
    EXPECT_EQ(r.paused, anim->paused);
    EXPECT_EQ(r.reversed, anim->reversed);
    EXPECT_EQ(r.looped, anim->looped);
    EXPECT_EQ(r.frameRate, anim->frameRate);
    EXPECT_EQ(r.delay, anim->delay);
    EXPECT_EQ(r._frameTimer, anim->_frameTimer);
    EXPECT_EQ(*r._frames, *anim->_frames);
    // The parent is compared with the revived effect's own controller, because the fresh sprite's
    // animations belong to another one.
    EXPECT_EQ(r.parent, revived->animation.get());
  }
  EXPECT_EQ(revived->animation->get_name(), fresh->animation->get_name());
  EXPECT_EQ(revived->animation->frameIndex, fresh->animation->frameIndex);
  revived->startAnim();
  fresh->startAnim();
  revived->animation->get_curAnim()->update(0.25);
  fresh->animation->get_curAnim()->update(0.25);
  EXPECT_EQ(revived->animation->frameIndex, fresh->animation->frameIndex) << "and they play alike";
  EXPECT_EQ(revived->animation->get_curAnim()->looped, false);
}

TEST_F(Factory_EffectTest, OriginalStyleScalesAreWholeAndAtLeastOne) {
  struct Case {
    double scale, size;
    bool whole;
    double drawn;
  };
  // A size of -1 leaves the scale in charge. 0.5 rounds down to 0 and is raised to 1, 2.7 becomes
  // 2, and 2.7 stays as it is when whole is false. A size of 48 over a 16-pixel frame gives 3.
  const Case cases[] = {
      {0.5, -1, true, 1}, {2.7, -1, true, 2}, {2.7, -1, false, 2.7}, {1, 48, true, 3}};
  for (const Case& c : cases) {
    factory->get("puff", c.scale, c.size, c.whole);
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(graphics->skinName, "original");
    EXPECT_DOUBLE_EQ(graphics->scaleX, c.drawn);
    EXPECT_DOUBLE_EQ(graphics->scaleY, c.drawn);
    EXPECT_FALSE(graphics->scaleSmooth);
  }
}

// HD art is drawn at the size the original style draws its twin, whatever its own fineness
// (four times, twice, or the original's pixels), snapped so every frame is whole pixels across.
TEST_F(Factory_EffectTest, HighDefinitionArtStandsAtItsOriginalTwinsSize) {
  struct Case {
    const char* name;
    int32_t fineness, hdSheetWidth;
    double scale, size;
    bool whole;
    double originalHeight;
  };
  // The expected heights come from the 16-pixel original: 2.7 made whole is 2, so 32 pixels; 0.3
  // is raised to 1, so 16; unwhole 2.7 gives 43.2; and a size of 48 gives 48.
  const Case cases[] = {
      {"fourfold", 4, -1, 2, -1, true, 32},   {"twofold", 2, -1, 2.7, -1, true, 32},
      {"same", 1, -1, 0.5, -1, true, 16},     {"unwhole", 4, -1, 2.7, -1, false, 43.2},
      {"sized", 4, -1, 1, 48, true, 48},      {"small", 4, -1, 0.3, -1, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = addEffect(c.name, 16, 16, 4, {{"default", {0}}}, c.hdSheetWidth, c.fineness);
    // The same record is requested in both styles, original first, so the second request has to
    // replace the skin and scale left by the first.
    setHD(false);
    factory->get(c.name, c.scale, c.size, c.whole);
    EXPECT_DOUBLE_EQ(g->scaleY * 16, c.originalHeight);
    setHD(true);
    factory->get(c.name, c.scale, c.size, c.whole);
    EXPECT_EQ(g->skinName, "hd");
    EXPECT_TRUE(g->scaleSmooth);
    // An HD frame is fineness times 16 pixels high, so the scale is multiplied by both. The
    // tolerance of one pixel leaves room for the snap to whole pixels.
    EXPECT_NEAR(g->scaleY * 16 * c.fineness, c.originalHeight, 1);
  }
  // A sheet that is no whole number of frames: 39 pixels a 30-wide frame at 1.3, four frames
  // in 125.
  setHD(true);
  auto odd = addEffect("odd", 30, 30, 4, {{"default", {0}}}, 125);
  factory->get("odd", 1.3, -1, false);
  // A frame of this sheet is 125 / 4 = 31.25 pixels wide, and 30 * 1.3 = 39 are wanted, so the
  // scale is 39 / 31.25 = 1.248.
  EXPECT_DOUBLE_EQ(odd->scaleX, 39.0 * 4 / 125);
  // A sheet narrower than one frame (a mod's far smaller one) has no frame to snap to: the
  // effect keeps its twin's size, where the snap made its scale 0.
  auto narrow = addEffect("narrow", 16, 16, 4, {{"default", {0}}}, 8, 4);
  factory->get("narrow", 2, -1, true);
  // A frame 16 * 4 = 64 pixels high must stand at 16 * 2 = 32, so the scale is about 0.5.
  EXPECT_NEAR(narrow->scaleY * 64, 32, 1);
}

// HD art that fills its frame otherwise than its twin (a larger sparkle, a plate to the frame's
// edge) is drawn so that what it inks stands at the twin's size, not its frame.
TEST_F(Factory_EffectTest, HighDefinitionArtIsFittedByWhatItsFramesInk) {
  struct Case {
    const char* name;
    int32_t originalInk, fineInk;
  };
  // The sample twinkle's brightest frame, the status icons' plates, and a sheet inked whole.
  const Case cases[] = {{"sparkle", 4, 28}, {"plate", 14, 62}, {"whole", 16, 64}};
  setHD(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = addEffect(c.name, 16, 16, 1, {{"default", {0}}}, -1, 4);
    // Builds a clear square sheet with a centred opaque block. For size 16 and ink 4 the block
    // starts at (16 - 4) / 2 = 6; the sizes used are all even, so the integer division loses
    // nothing.
    const auto inked = [](int32_t size, int32_t ink) {
      auto sheet = make<vellum::display::BitmapData>(size, size, true, 0u);
      const double at = (size - ink) / 2;
      sheet->fillRect(vellum::geom::Rectangle(at, at, ink, ink), 0xFFFFFFFFu);
      // A faint glow around it is no ink.
      sheet->setPixel32(0, 0, 0x40FFFFFFu);
      return sheet;
    };
    // Both sheets are in place before the request, which has to compare the ink of one with the
    // ink of the other.
    addImage(std::string("assets/gfx/_orig/effects/") + c.name + ".png", inked(16, c.originalInk));
    addImage(std::string("assets/gfx/_hd/effects/") + c.name + ".png", inked(64, c.fineInk));
    factory->get(c.name, 2);
    // For "sparkle" the twin's ink at scale 2 is 8 pixels, so 28 inked pixels need a scale near
    // 0.29. Fitting by the frame would give 2 / 4 = 0.5 and draw the ink 14 pixels wide.
    EXPECT_NEAR(g->scaleY * c.fineInk, 2.0 * c.originalInk, 1);
  }
}

// Both styles take the original style's whole step of the square, so their effects stand at
// one size.
TEST_F(Factory_EffectTest, BattleEffectsTakeTheSquaresWholeStepInBothStyles) {
  for (bool hd : {false, true}) {
    SCOPED_TRACE(hd);
    setHD(hd);
    auto g = addEffect(hd ? "fine" : "plain", 16, 16, 4, {{"default", {0}}}, -1, 4);
    // HD frames here are four times as fine, so their scale is multiplied by 4 to be comparable
    // with the original's.
    const double k = hd ? 4 : 1;
    factory->getForBattle(hd ? "fine" : "plain", 64);
    EXPECT_DOUBLE_EQ(g->scaleX * k, 2);
    // The extra factor multiplies the step of 2 that a 64-pixel square gives, hence 3.
    factory->getForBattle(hd ? "fine" : "plain", 64, 1.5);
    EXPECT_DOUBLE_EQ(g->scaleX * k, 3);
    EXPECT_TRUE(factory->getTargetEffect(hd ? "fine" : "plain", 64, make<KtPoint>(0.0, 0.0),
                                         make<KtPoint>(0.0, 0.0), 1));
    EXPECT_DOUBLE_EQ(g->scaleX * k, 2) << "a flying effect too";
  }
}

TEST_F(Factory_EffectTest, DefaultWinsInAnyOrderElseTheNamedAnimationPlays) {
  addEffect("late", 16, 16, 4, {{"late", {1}}, {"default", {2}}});
  addEffect("early", 16, 16, 4, {{"default", {2}}, {"early", {1}}});
  // There is no "default" here, and "death" is listed first, so a factory that simply took the
  // first animation would fail.
  addEffect("named", 16, 16, 4, {{"death", {3}}, {"named", {1}}});
  for (const char* name : {"late", "early"})
    EXPECT_EQ(factory->get(name, 1)->animation->get_name(), "default") << name;
  EXPECT_EQ(factory->get("named", 1)->animation->get_name(), "named");
}

TEST_F(Factory_EffectTest, CleanRenewsEveryPoolAndDestroyDropsThem) {
  Ref<Effect> e = factory->get("puff", 1);
  // Holding the old groups keeps them in existence, so the inequalities below compare distinct
  // live objects and not a reused address.
  auto group = factory->_group, target = factory->_target_group, number = factory->_groupNumber;
  factory->clean();
  EXPECT_NE(factory->_group, group);
  EXPECT_NE(factory->_target_group, target) << "renewed even when empty";
  EXPECT_NE(factory->_groupNumber, number);
  EXPECT_EQ(factory->_group->length, 0);
  EXPECT_TRUE(e->destroyed) << "the finished battle's effects go with their pool";
  factory->destroy();
  EXPECT_FALSE(factory->_group);
  EXPECT_FALSE(factory->_target_group);
  EXPECT_FALSE(factory->_groupNumber);
}

TEST_F(Factory_EffectTest, AnUnknownEffectIsTheNullObjectError) {
  EXPECT_THROW(factory->get("nothing", 1), vellum::core::NullReferenceError);
  EXPECT_THROW(factory->getTargetEffect("nothing", 32, make<KtPoint>(0.0, 0.0),
                                        make<KtPoint>(0.0, 0.0), 1),
               vellum::core::NullReferenceError);
}

TEST_F(Factory_EffectTest, LookupsTakeTheFirstMatchingRecord) {
  EXPECT_EQ(factory->getEffectGraphics("puff"), graphics);
  EXPECT_EQ(factory->getEffectParams("puff"), hub->list_effects->at(0));
  // The lookup is case-sensitive, and a name without a record yields null instead of throwing.
  EXPECT_FALSE(factory->getEffectParams("Puff"));
  // Both records share kind 3 and differ in the style flag, so the lookup must match the pair.
  // Matching on kind alone would return the first record for both styles.
  auto orig = make<NumberEffectParams>(3, 1, "n", make<KtPoint>(8.0, 12.0));
  auto hd = make<NumberEffectParams>(3, 1, "n", make<KtPoint>(8.0, 12.0), 0, 0xff000000u, true);
  hub->list_number_effects->push_back(orig);
  hub->list_number_effects->push_back(hd);
  EXPECT_EQ(factory->getNumberEffectParams(3, false), orig);
  EXPECT_EQ(factory->getNumberEffectParams(3, true), hd);
  EXPECT_FALSE(factory->getNumberEffectParams(4, false));
  // Without a target record of its own, "puff" gets default parameters whose graphic is the
  // effect's own name.
  auto p = factory->getTargetParams("puff");
  EXPECT_EQ(p->name, "puff");
  EXPECT_EQ(p->graphic, "puff");
  EXPECT_FALSE(p->target);
  EXPECT_DOUBLE_EQ(p->delay, 0);
  EXPECT_TRUE(p->startVisible);
}

TEST_F(Factory_EffectTest, NumbersAreNewEveryTimeAndAMissingKindIsNoneSaidOnce) {
  addSheet("assets/gfx/digits.png", 80, 12);
  hub->list_number_effects->push_back(
      make<NumberEffectParams>(enums::DamageSignal::HEAL, 1, "digits", make<KtPoint>(8.0, 12.0),
                               1, 0xff000000u, false, "num"));
  auto a = factory->getNumberEffect(enums::DamageSignal::HEAL, "12", 32, make<KtPoint>(0.0, 0.0),
                                    true, nullptr);
  auto b = factory->getNumberEffect(enums::DamageSignal::HEAL, "12", 32, make<KtPoint>(0.0, 0.0),
                                    true, nullptr);
  ASSERT_TRUE(a);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->type, enums::DamageSignal::HEAL);
  EXPECT_FALSE(a->delayed);
  EXPECT_EQ(factory->_groupNumber->length, 0) << "numbers are not pooled";

  auto lines = traced([&] {
    // The same missing kind is requested twice, yet one line is expected, so the factory has to
    // remember which misses it has reported.
    for (int i = 0; i < 2; ++i)
      EXPECT_FALSE(factory->getNumberEffect(enums::DamageSignal::SAVED, "x", 32,
                                            make<KtPoint>(0.0, 0.0), true, nullptr));
  });
  EXPECT_EQ(lines.size(), 1u) << "logged once per kind and style";
  setHD(true);
  lines = traced([&] {
    EXPECT_FALSE(factory->getNumberEffect(enums::DamageSignal::SAVED, "x", 32,
                                          make<KtPoint>(0.0, 0.0), true, nullptr));
  });
  ASSERT_EQ(lines.size(), 1u) << "the other art style is another pair";
  EXPECT_NE(lines[0].find("17"), std::string::npos) << lines[0];
}

TEST_F(Factory_EffectTest, TargetEffectsPoolApartWithTheirDefaults) {
  auto t = factory->getTargetEffect("puff", 32, make<KtPoint>(100.0, 0.0), make<KtPoint>(0.0, 0.0),
                                    50);
  EXPECT_EQ(factory->_target_group->length, 1);
  EXPECT_EQ(factory->_group->length, 0);
  EXPECT_DOUBLE_EQ(t->DELAY_TIME, 0);
  EXPECT_TRUE(t->moving);
  EXPECT_TRUE(t->startVisible);
  EXPECT_TRUE(t->visible);
  EXPECT_EQ(t->name, "puff");
  EXPECT_FALSE(graphics->get_skin()->list_colors) << "a target record has no colours";
  t->kill();
  // The start point, delay and visibility all differ from the first request, so any value left
  // over from that run would show: a delay of 0, or visible and moving still true.
  auto again = factory->getTargetEffect("puff", 32, make<KtPoint>(10.0, 0.0),
                                        make<KtPoint>(0.0, 0.0), 50, 0.5, false);
  EXPECT_EQ(again, t);
  EXPECT_TRUE(again->recycled);
  EXPECT_DOUBLE_EQ(again->DELAY_TIME, 0.5);
  EXPECT_FALSE(again->visible);
  EXPECT_FALSE(again->moving);
}

}  // namespace
}  // namespace com::corvanta::vexil::test
