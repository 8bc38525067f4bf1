#include "loom/media/Mixer.h"

#include <gtest/gtest.h>

#include "loom/app/Application.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/Lib.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"

using loom::media::Mixer;

namespace {

class MixerTest : public testing::Test {
 protected:
  void SetUp() override {
    Mixer::shared().reset();
    vellum::Lib::setTimerSource([this] { return now; });
  }
  void TearDown() override {
    vellum::Lib::setTimerSource(nullptr);
    Mixer::shared().reset();
  }
  int32_t now = 1000;
};

}  // namespace

TEST_F(MixerTest, TheLoopAdvancesTheMixerByEachFramesTimeAndThenDispatches) {
  // SDL_AUDIODRIVER=dummy: no device, the loop's clock drives the mixer.
  auto app = vellum::core::make<loom::app::Application>();
  app->create(loom::app::Config{});
  ASSERT_FALSE(Mixer::shared().deviceOpen());
  ASSERT_TRUE(Mixer::shared().manual());
  Mixer::shared().setCapture(true);
  auto sound = vellum::core::make<vellum::media::Sound>(soundtest::constantWav(4410, 16384, 0));
  auto channel = sound->play();
  int completions = 0;
  channel->addEventListener("soundComplete", vellum::events::Listener(
                                                 [&](vellum::events::Event&) { ++completions; }));
  app->runFrames(1);  // the first frame starts the clock
  EXPECT_TRUE(Mixer::shared().takeCaptured().empty());
  now += 50;
  app->runFrames(1);
  EXPECT_EQ(Mixer::shared().takeCaptured().size(), 2u * 2205);
  EXPECT_DOUBLE_EQ(channel->get_position(), 0.05);
  // 705.6 frames a frame: the fractions add up without loss.
  for (int i = 0; i < 3; ++i) {
    now += 16;
    app->runFrames(1);
  }
  EXPECT_EQ(Mixer::shared().takeCaptured().size(), 2u * (4321 - 2205));
  EXPECT_EQ(completions, 0);
  now += 50;
  app->runFrames(1);
  EXPECT_EQ(completions, 1) << "ended and dispatched at the start of this frame";
}
