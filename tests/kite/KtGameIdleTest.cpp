// Idle frames of a running game must not touch the heap. Including CountingAllocator.h here
// replaces the global operator new and delete of the whole test binary; the count is read
// around the frames measured.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "../../tools/display-demo/ButtonsScene.h"
#include "CountingAllocator.h"
#include "kite/GameFixture.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySprite.h"
#include "kite/system/SoundTestFixture.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/Assets.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"

namespace kite::testing {
namespace {

class KtGameIdleTest : public GameFixture {
 protected:
  // One update period a frame: 17, 17, 16 ms, so each frame runs one step and one draw.
  void idleFrame() {
    static const int64_t periods[] = {17, 17, 16};
    frame(periods[_frame++ % 3]);
  }
  uint64_t countOver(int frames) {
    return countingAllocator::countOver(frames, [this] { idleFrame(); });
  }

 private:
  int _frame = 0;
};

TEST_F(KtGameIdleTest, IdleFramesAllocateNothing) {
  start(&KtState::staticClass());
  // The first frames grow the reusable buffers.
  for (int i = 0; i < 120; ++i) idleFrame();
  EXPECT_EQ(countOver(100), 0u);
}

// The buttons scene with its bars filling every frame and the mouse resting on a button, in
// both render modes.
TEST_F(KtGameIdleTest, TheButtonsSceneAllocatesNothingInAFrame) {
  for (bool tile : {true, false}) {
    SCOPED_TRACE(tile ? "tile" : "blit");
    game = vellum::core::make<KtGame>(0, 0, &displayDemo::ButtonsState::staticClass(), 1.0, 60,
                                      60, true, false);
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
    vellum::Lib::get_current()->addChild(game);
    stage->setPointerPosition(60, 30);
    for (int i = 0; i < 120; ++i) idleFrame();
    auto scene = std::dynamic_pointer_cast<displayDemo::ButtonsState>(KtG::get_state());
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->bars.size(), 11u);
    const double before = scene->bars[0]->value;
    EXPECT_EQ(countOver(100), 0u);
    EXPECT_NE(scene->bars[0]->value, before) << "the bars moved meanwhile";
    game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
  }
}

// Entity sprites of a stacked and of a baked look, scaled, walking and playing a looped
// animation with a sweet spot, in both render modes.
TEST_F(KtGameIdleTest, AnimatedEntitySpritesAllocateNothingInAFrame) {
  auto previous = loom::Assets::getLibrary("default");
  auto library = vellum::core::make<loom::AssetLibrary>();
  for (const char* name : {"body", "cloak"}) {
    auto b = vellum::core::make<vellum::display::BitmapData>(64, 16, true, 0xFFFFFFFFu);
    library->entries[std::string("assets/gfx/idle/") + name + ".png"] = {
        "IMAGE", b->encode(b->rect()), ""};
  }
  for (bool tile : {true, false}) {
    SCOPED_TRACE(tile ? "tile" : "blit");
    // The hub's reset puts the libraries back: registered anew each time.
    loom::Assets::registerLibrary("default", library);
    vellum::Assets::cache.clear();
    start(&KtState::staticClass());
    KtG::renderTile = tile;
    KtG::renderBlit = !tile;
    int reports = 0;
    for (const char* mode : {"layers_stacked", "layers_baked"}) {
      auto g = vellum::core::make<kite::editors::EntityGraphics>();
      g->fromXML(vellum::xml::XmlElement::parse(
                     std::string(R"(<d><graphic><skin name="a" path="idle" asset_src="body"
          width="16" height="16"><colors mode=")") + mode + R"("><layer name="c"
          asset_src="cloak"/><color value="0xFF336699"/></colors></skin><anim name="walk"
          framerate="30" loop="true"><frame value="0"/><frame value="1"/><frame value="2"
          sweet="step"/><frame value="3"/></anim></graphic></d>)",
                     "idle.xml")
                     .firstElement());
      g->scaleX = g->scaleY = 2;
      for (int i = 0; i < 3; ++i) {
        auto s = vellum::core::make<kite::editors::EntitySprite>(20.0 + 40 * i, 50.0, g);
        s->velocity->set(10, 0);
        s->onSweetSpotCallback = [&reports](const std::string&, const std::string&, double,
                                            double) { ++reports; };
        s->animation->play(std::string("walk"));
        KtG::get_state()->add(s);
      }
    }
    for (int i = 0; i < 120; ++i) idleFrame();
    const int before = reports;
    EXPECT_EQ(countOver(100), 0u);
    EXPECT_GT(reports, before) << "the animations ran meanwhile";
    game->get_parent()->removeChild(game);
    game = nullptr;
    resetHub();
  }
  vellum::Assets::cache.clear();
  if (previous) loom::Assets::registerLibrary("default", previous);
}

TEST_F(KtGameIdleTest, TheCounterSeesAllocations) {
  countingAllocator::allocations = 0;
  countingAllocator::enabled = true;
  auto* p = new int(1);
  countingAllocator::enabled = false;
  delete p;
  EXPECT_EQ(countingAllocator::allocations.load(), 1u);
}

// Engine sounds started again once their decoder is warm: a one-shot effect played after it
// ended, and a looped track restarting itself from its completion, every round.
class KtSoundStartTest : public SoundFixture {
 protected:
  // Mixes block by block until the sound completes once; returns what was mixed.
  std::vector<float> pass() {
    const int before = completions;
    for (int i = 0; i < 400 && completions == before; ++i) {
      mixer.advance(loom::media::Mixer::BLOCK);
      mixer.dispatchPending();
    }
    return mixer.takeCaptured();
  }
  int completions = 0;
};

TEST_F(KtSoundStartTest, AWarmStartAllocatesNothing) {
  auto s = loaded("sfx/short.wav");
  s->onComplete = [this] { ++completions; };
  for (int i = 0; i < 2; ++i) {
    s->play();
    pass();
  }
  EXPECT_EQ(countingAllocator::countOver(1, [&] { s->play(); }), 0u);
  EXPECT_TRUE(s->get_playing());
  const auto heard = pass();
  EXPECT_EQ(completions, 3);
  EXPECT_NEAR(heard.at(0), 16384 / 32768.0f, 1e-3) << "the effect plays from its start";
}

TEST_F(KtSoundStartTest, ALoopRestartsWithoutAllocatingAndPlaysTheSameSamples) {
  auto s = loaded("music/song.ogg", true);
  s->onComplete = [this] { ++completions; };
  s->play();
  const auto first = pass();
  ASSERT_GT(first.size(), 1000u);
  pass();
  // A whole round, mixing and the restart from the completion included, with no capture.
  mixer.setCapture(false);
  const uint64_t made = countingAllocator::countOver(1, [&] { pass(); });
  mixer.setCapture(true);
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(completions, 3);
  ASSERT_TRUE(s->get_playing()) << "the loop went on";
  const auto fourth = pass();
  ASSERT_EQ(fourth.size(), first.size());
  size_t differing = 0;
  for (size_t i = 0; i < first.size(); ++i) differing += fourth[i] != first[i];
  EXPECT_EQ(differing, 0u) << "a rewound round sounds as the freshly opened first one";
}

}  // namespace
}  // namespace kite::testing
