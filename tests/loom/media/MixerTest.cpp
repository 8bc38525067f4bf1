#include "loom/media/Mixer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

TEST_F(MixerTest, AnAudioDeviceReceivesTheMixedSound) {
  // SDL's disk driver writes what the device received to a file: 32-bit float stereo.
  const std::string file = testing::TempDir() + "mixer-device-" + std::to_string(::getpid()) + ".raw";
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  vellum::Lib::setTimerSource(nullptr);
  {
    auto app = vellum::core::make<loom::app::Application>();
    app->create(loom::app::Config{});
    ASSERT_TRUE(Mixer::shared().deviceOpen());
    EXPECT_FALSE(Mixer::shared().manual());
    auto sound = vellum::core::make<vellum::media::Sound>(soundtest::constantWav(44100, 16384, 8192));
    auto channel = sound->play();
    // The device's own thread pulls the blocks, at the pace of real time: a few of them.
    const uint32_t start = SDL_GetTicks();
    while (channel->get_position() < 0.1 && SDL_GetTicks() - start < 5000) {
      app->update();
      SDL_Delay(5);
    }
    EXPECT_GE(channel->get_position(), 0.1);
    channel->stop();
  }  // closes the device
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::remove(file.c_str());
  ASSERT_GE(samples.size(), 2u * 1024);
  size_t atLevel = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2)
    if (samples[i] == 0.5f && samples[i + 1] == 0.25f) ++atLevel;
  EXPECT_GE(atLevel, 1024u) << "the sound's level on both sides";
}
