// A game whose picture stands still asks the loop for no compose, though its cameras are
// drawn afresh every frame; a moved sprite or a tween step asks for one.
#include <gtest/gtest.h>

#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/tweens/KtTween.h"
#include "vellum/Lib.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Stage.h"

namespace kite::testing {

class StillSpriteState : public KtState {
  VELLUM_CLASS(StillSpriteState)
 public:
  void create() override {
    sprite = vellum::core::make<KtSprite>(20, 10);
    sprite->makeGraphic(8, 8, 0xFFFF0000u);
    add(sprite);
  }
  vellum::core::Ref<KtSprite> sprite;
};

// Another screen: its square blue where the first's is red.
class OtherSpriteState : public StillSpriteState {
  VELLUM_CLASS(OtherSpriteState)
 public:
  void create() override {
    StillSpriteState::create();
    sprite->makeGraphic(8, 8, 0xFF0000FFu);
  }
};

namespace {

using vellum::display::DisplayChange;

class KtGameIdleComposeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A compose outside the loop (another test's own compositor over a filtered stage) leaves
    // its ask for one more frame behind: the loop's clear after a compose would take it up.
    DisplayChange::clear();
    DisplayChange::clear();
  }
  // Runs the frame and says whether the loop would compose it.
  bool frameComposes() {
    DisplayChange::clear();
    frame(17);
    return DisplayChange::marked();
  }
  int composesOver(int frames) {
    int n = 0;
    for (int i = 0; i < frames; ++i) n += frameComposes() ? 1 : 0;
    return n;
  }
  vellum::core::Ref<KtSprite> sprite() {
    auto state = std::dynamic_pointer_cast<StillSpriteState>(KtG::get_state());
    return state ? state->sprite : nullptr;
  }
};

// In both render modes: blit cameras repaint their buffers, tile cameras their canvases.
TEST_F(KtGameIdleComposeTest, AStillGameComposesNothingAndAMoveComposesItsFrame) {
  for (bool tile : {false, true}) {
    SCOPED_TRACE(tile ? "tile" : "blit");
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = vellum::core::make<KtGame>(0, 0, &StillSpriteState::staticClass(), 1.0, 60, 60, true,
                                      false);
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
    vellum::Lib::get_current()->addChild(game);
    for (int i = 0; i < 30; ++i) frame(17);
    ASSERT_TRUE(sprite());
    EXPECT_EQ(composesOver(60), 0);
    sprite()->x += 3;
    EXPECT_TRUE(frameComposes());
    EXPECT_EQ(composesOver(10), 0);
    sprite()->visible = false;
    EXPECT_TRUE(frameComposes());
    EXPECT_EQ(composesOver(10), 0);
  }
}

TEST_F(KtGameIdleComposeTest, EachTweenStepComposesAndTheEndedTweenStopsComposing) {
  start(&StillSpriteState::staticClass());
  for (int i = 0; i < 30; ++i) frame(17);
  ASSERT_TRUE(sprite());
  auto target = sprite();
  std::weak_ptr<KtSprite> weak = target;
  tweens::KtTween::num(20, 60, 0.5, nullptr, vellum::core::Callable<void(double)>([weak](double v) {
                         if (auto s = weak.lock()) s->x = v;
                       }));
  // Half a second of 17 ms frames: every one moves the sprite by a pixel or more.
  EXPECT_EQ(composesOver(25), 25);
  for (int i = 0; i < 10; ++i) frame(17);
  EXPECT_EQ(target->x, 60);
  EXPECT_EQ(composesOver(30), 0);
}

// The frame that builds a screen or a dialog shows the picture already shown, and the next one
// shows what it built: building it and composing it first never fall in one frame.
TEST_F(KtGameIdleComposeTest, ANewScreenOrDialogIsFirstComposedInTheFrameAfterTheOneThatBuiltIt) {
  struct Row {
    const char* name;
    bool dialog;  // else a state of its own
  };
  for (const Row row : {Row{"a new state", false}, Row{"a dialog over the state", true}}) {
    SCOPED_TRACE(row.name);
    auto app = windowed(64, 48);
    start(&StillSpriteState::staticClass());
    KtG::autoPause = false;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        now += 17;
        app->runFrames(1);
      }
    };
    auto shown = [&](int x) { return stage->frameBuffer()->getPixel32(x, 13); };
    frames(5);
    ASSERT_EQ(shown(23), 0xFFFF0000u);

    vellum::core::Ref<KtSprite> built;
    if (row.dialog) {
      auto dialog = vellum::core::make<KtSubState>();
      dialog->init();
      built = vellum::core::make<KtSprite>(40, 10);
      built->makeGraphic(8, 8, 0xFF0000FFu);
      dialog->add(built);
      KtG::get_state()->openSubState(dialog);
    } else {
      KtG::switchState(vellum::core::make<OtherSpriteState>());
    }
    const uint64_t composed = app->get_composedFrames();
    frames(1);
    if (!row.dialog) {
      ASSERT_TRUE(std::dynamic_pointer_cast<OtherSpriteState>(KtG::get_state()));
      built = sprite();
    }
    ASSERT_TRUE(built);
    const int32_t at = static_cast<int32_t>(built->x) + 3;
    EXPECT_EQ(app->get_composedFrames(), composed);
    EXPECT_EQ(shown(at), row.dialog ? 0xFF000000u : 0xFFFF0000u);
    frames(1);
    EXPECT_EQ(app->get_composedFrames(), composed + 1);
    EXPECT_EQ(shown(at), 0xFF0000FFu);
    // A change within it is shown in its own frame.
    built->x += 10;
    frames(1);
    EXPECT_EQ(app->get_composedFrames(), composed + 2);
    EXPECT_EQ(shown(at), 0xFF000000u);
    EXPECT_EQ(shown(at + 10), 0xFF0000FFu);

    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
    app = nullptr;
  }
}

}  // namespace
}  // namespace kite::testing

VELLUM_DEFINE_CLASS(kite::testing::StillSpriteState, "kite.testing.StillSpriteState",
                    kite::KtState) {
  c.constructor();
}

VELLUM_DEFINE_CLASS(kite::testing::OtherSpriteState, "kite.testing.OtherSpriteState",
                    kite::testing::StillSpriteState) {
  c.constructor();
}
