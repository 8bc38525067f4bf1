// The spell visual driver: phases, the opacity blend, zap darkening and global overlays.
#include <gtest/gtest.h>

#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/transition/TransitionTiles.h"
#include "vexil/spells/SpellUpdater.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::core::Ref;

struct Frame {
  double objAlpha;
  bool objVisible;
  double darkAlpha;
  bool darkVisible;
  int32_t phase;
};

// Runs updates of dt and records the visual and the darkening after each.
std::vector<Frame> run(const Ref<SpellUpdater>& u, const Ref<kite::KtSprite>& dark, double dt, int n) {
  std::vector<Frame> frames;
  for (int i = 0; i < n && !u->finished; ++i) {
    u->update(dt);
    frames.push_back({u->obj->alpha, u->obj->visible, dark->alpha, dark->visible, u->phase});
  }
  return frames;
}

TEST(SpellUpdater, AZapShowsFadesAndHidesThenFinishes) {
  auto bolt = make<kite::KtSprite>(), dark = make<kite::KtSprite>();
  auto u = make<SpellUpdater>("zap", "zap", bolt, SpellUpdater::Times{0.1, 0.3, 0.2});
  EXPECT_EQ(u->alphas, (SpellUpdater::Times{1, 1, 0}));
  EXPECT_FALSE(bolt->visible);
  u->dark = dark;
  // As the battlefield hands it over: one update of no time shows both.
  u->update(0);
  EXPECT_TRUE(bolt->visible && dark->visible);
  EXPECT_EQ(bolt->alpha, 1);
  // Steps of 0.1 s: phase 0 ends at once, the fade takes three, the hidden phase two, and the
  // update after the end finishes.
  auto f = run(u, dark, 0.1, 100);
  ASSERT_EQ(f.size(), 7u);
  EXPECT_EQ(f[0].phase, 1);
  EXPECT_EQ(f[0].objAlpha, 1);
  EXPECT_NEAR(f[1].objAlpha, 1 - 0.1 / 0.3, 1e-9);
  EXPECT_NEAR(f[2].objAlpha, 1 - 0.2 / 0.3, 1e-9);
  EXPECT_NEAR(f[2].darkAlpha, f[2].objAlpha, 1e-12);
  EXPECT_EQ(f[3].phase, 2);
  EXPECT_FALSE(f[3].objVisible);
  EXPECT_FALSE(f[3].darkVisible);
  EXPECT_EQ(f[3].darkAlpha, 0);
  // The update that reaches 0.6 s ends phase 2, the next one finishes.
  EXPECT_EQ(f[5].phase, 3);
  EXPECT_EQ(f[5].objAlpha, 0);
  EXPECT_TRUE(u->finished);
  u->destroy();
  EXPECT_FALSE(u->obj);
  EXPECT_TRUE(bolt->get_destroyed());
  EXPECT_FALSE(dark->get_destroyed()) << "the darkening is shared";
}

TEST(SpellUpdater, GivenOpacitiesOverrideTheZapsOwnFade) {
  auto bolt = make<kite::KtSprite>(), dark = make<kite::KtSprite>();
  auto u = make<SpellUpdater>("zap", "zap", bolt, SpellUpdater::Times{0.1, 0.3, 0.2},
                              SpellUpdater::Times{1, 0.5, 0});
  u->dark = dark;
  u->update(0.05);
  EXPECT_NEAR(bolt->alpha, 0.75, 1e-9);
  EXPECT_EQ(dark->alpha, 1);
  u->update(0.2);  // phase 1, 0.15 in
  EXPECT_NEAR(bolt->alpha, 0.25, 1e-9);
  EXPECT_NEAR(dark->alpha, 0.5, 1e-9) << "the darkening follows the zap's own fade";
  // A long step ends one phase only; the rest carries into the next.
  u->update(1.0);
  EXPECT_EQ(u->phase, 2);
  EXPECT_NEAR(u->timer, 1.0 - 0.15, 1e-9);
}

TEST(SpellUpdater, WithoutTimesOnePhaseOfNoLengthEndsAtOnce) {
  auto sprite = make<kite::KtSprite>();
  auto u = make<SpellUpdater>("x", "other", sprite);
  EXPECT_EQ(u->times, SpellUpdater::Times{0});
  EXPECT_EQ(u->alphas, SpellUpdater::Times{1});
  u->update(0);
  EXPECT_EQ(u->phase, 1);
  EXPECT_EQ(sprite->alpha, 0);
  EXPECT_FALSE(sprite->visible) << "other types only blend";
  u->update(0);
  EXPECT_TRUE(u->finished);
  // A zap of a single time reaches phase 1 only as its end: the fade counts as complete.
  auto zap = make<SpellUpdater>("z", "zap", make<kite::KtSprite>(), SpellUpdater::Times{0.1});
  zap->update(0.2);
  EXPECT_EQ(zap->obj->alpha, 0);
}

TEST(SpellUpdater, AGlobalOverlayHoldsUntilItsTransitionFinishes) {
  auto tiles = make<kite::addons::transition::TransitionTiles>();
  auto u = make<SpellUpdater>("storm", "global", tiles, SpellUpdater::Times{-1}, SpellUpdater::Times{1});
  EXPECT_EQ(u->tiles, tiles);
  for (int i = 0; i < 50; ++i) u->update(0.5);
  EXPECT_FALSE(u->finished);
  EXPECT_TRUE(tiles->visible);
  EXPECT_EQ(tiles->alpha, 1);
  EXPECT_EQ(u->phase, 0);
  tiles->onFinish();
  u->update(0.1);
  EXPECT_TRUE(u->finished);
}

}  // namespace
}  // namespace com::corvanta::vexil
