/*
 * Drives the shared Mixer through the application loop, through an audio device and by direct
 * calls, and checks the samples that come out. The mixer is one object for the whole process, so
 * the fixture resets it around each test and puts a hand-moved clock behind the library's timer.
 * Many tests switch on manual mode and capture, move time with `advance` or `frame`, and compare
 * what `takeCaptured` hands over. Stopped sounds are followed by `dispatchPending` where the next
 * round must start from silence.
 */
#include "loom/media/Mixer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "loom/app/Application.h"
#include "loom/media/Voice.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/Lib.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"

using loom::media::Mixer;

namespace {

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer::shared().reset();
    vellum::Lib::setTimerSource([this] { return now; });
  }
  void TearDown() override {
    // The timer source set in SetUp reads a member of this fixture, so it must be taken away
    // before the fixture is destroyed.
    vellum::Lib::setTimerSource(nullptr);
    Mixer::shared().reset();
  }
  // In milliseconds. It moves only when a test adds to it, which makes the expected frame counts
  // exact.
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
  // 50 ms at 44100 Hz are 2205 frames, and each frame holds two samples. Taking the capture also
  // empties it, so the next check counts new samples alone.
  EXPECT_EQ(Mixer::shared().takeCaptured().size(), 2u * 2205);
  EXPECT_DOUBLE_EQ(channel->get_position(), 0.05);
  // 705.6 frames a frame: the fractions add up without loss.
  for (int i = 0; i < 3; ++i) {
    now += 16;
    app->runFrames(1);
  }
  // The clock has moved 98 ms in all, which is 4321.8 frames, so 4321 whole ones are out and 2205
  // of them were taken before. Rounding each 16 ms step down to 705 would give 2115 here instead
  // of 2116.
  EXPECT_EQ(Mixer::shared().takeCaptured().size(), 2u * (4321 - 2205));
  EXPECT_EQ(completions, 0);
  // The sound lasts 4410 frames, or 100 ms. After 98 ms it was still playing, and this step
  // carries it past its end.
  now += 50;
  app->runFrames(1);
  EXPECT_EQ(completions, 1) << "ended and dispatched at the start of this frame";
}

TEST_F(MixerTest, AnAudioDeviceReceivesTheMixedSound) {
  // SDL's disk driver writes what the device received to a file: 32-bit float stereo.
  const testfiles::TempFolder temp("mixer-device");
  const std::string file = (temp / "device.raw").string();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  // The device runs in real time, so the fixture's standing clock has to give way to the real one.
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
    // Ends after five seconds even if the device never pulls a block; the position check below
    // then fails instead of the test hanging.
    while (channel->get_position() < 0.1 && SDL_GetTicks() - start < 5000) {
      app->update();
      SDL_Delay(5);
    }
    EXPECT_GE(channel->get_position(), 0.1);
    channel->stop();
  }  // closes the device
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  // An empty saved value stands for a variable that was not set, so it is removed rather than left
  // empty.
  if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  std::remove(file.c_str());
  ASSERT_GE(samples.size(), 2u * 1024);
  // Counts matching frames wherever they are, since the file may hold silence around the sound.
  // 16384 / 32768 is 0.5 on the left and 8192 / 32768 is 0.25 on the right.
  size_t atLevel = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2)
    if (samples[i] == 0.5f && samples[i + 1] == 0.25f) ++atLevel;
  EXPECT_GE(atLevel, 1024u) << "the sound's level on both sides";
}

TEST_F(MixerTest, LoudSumsStayInsideFullScaleAndQuietOnesPassUnchanged) {
  auto& mixer = Mixer::shared();
  mixer.setManual(true);
  mixer.setCapture(true);
  struct Case {
    int voices;
    int16_t left, right;
  };
  // Three full-scale voices at once, as a loud battle moment stacks them; two soft ones.
  for (const Case& c : {Case{3, 32767, -32768}, Case{2, 8192, -8192}}) {
    SCOPED_TRACE(c.voices);
    // The sound must last at least one BLOCK, because each captured frame is compared with the
    // full sum of the voices.
    auto sound = vellum::core::make<vellum::media::Sound>(soundtest::constantWav(4096, c.left, c.right));
    std::vector<vellum::core::Ref<vellum::media::SoundChannel>> playing;
    for (int v = 0; v < c.voices; ++v) playing.push_back(sound->play());
    mixer.advance(Mixer::BLOCK);
    const auto out = mixer.takeCaptured();
    ASSERT_EQ(out.size(), 2u * Mixer::BLOCK);
    const float left = c.voices * (c.left / 32768.0f), right = c.voices * (c.right / 32768.0f);
    for (size_t i = 0; i < out.size(); i += 2) {
      if (std::abs(left) <= Mixer::KNEE) {
        ASSERT_EQ(out[i], left) << i;
        ASSERT_EQ(out[i + 1], right) << i;
      } else {
        ASSERT_GT(out[i], Mixer::KNEE) << i;
        ASSERT_LT(out[i], 1.0f) << i;
        // The sums differ slightly, about 2.9999 on the left and -3 on the right. They come out as
        // exact opposites because the curve is already flat that far above the knee.
        ASSERT_EQ(out[i + 1], -out[i]) << "the bend is even, keeping the sign";
      }
    }
    // Clears this case's voices, which would otherwise add to the sum of the next one.
    for (auto& p : playing) p->stop();
    mixer.dispatchPending();
  }
  mixer.setManual(false);
}

TEST_F(MixerTest, AClockJumpCatchesUpOneBlockAtMost) {
  auto& mixer = Mixer::shared();
  mixer.setManual(true);
  mixer.setCapture(true);
  auto sound = vellum::core::make<vellum::media::Sound>(soundtest::constantWav(44100 * 60, 100, 100));
  auto channel = sound->play();
  // The first call gives the mixer its starting time. The jump that follows is measured from it
  // and is cut to one block rather than mixed in full.
  mixer.frame(1000);
  mixer.frame(1000 + 10 * 60 * 1000);  // ten minutes in a debugger
  EXPECT_EQ(mixer.takeCaptured().size(), 2u * Mixer::BLOCK);
  EXPECT_DOUBLE_EQ(channel->get_position(), static_cast<double>(Mixer::BLOCK) / Mixer::RATE);
  // Then on from the new time as before; a slow frame is no jump.
  mixer.frame(1000 + 10 * 60 * 1000 + 20);
  EXPECT_EQ(mixer.takeCaptured().size(), 2u * 882);
  // A step of exactly MAX_FRAME_MS still counts as a slow frame and is mixed whole: 4410 frames
  // are 100 ms.
  mixer.frame(1000 + 10 * 60 * 1000 + 20 + Mixer::MAX_FRAME_MS);
  EXPECT_EQ(mixer.takeCaptured().size(), 2u * 4410);
  mixer.setManual(false);
}

TEST_F(MixerTest, SamplesThatAreNoNumbersSilenceOnlyThemselves) {
  // A decoder that gives what a broken Vorbis or MP3 file can give, beside a plain voice.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> bad = {nan, -nan, inf, -inf, 1e30f, -1e30f, 0.5f, -0.25f};
  // The broken voice's full-scale sample over the plain one's quarter is bent under full scale.
  const float bent = Mixer::KNEE + (Mixer::CEILING - Mixer::KNEE) *
                                       std::tanh((1.25f - Mixer::KNEE) / (Mixer::CEILING - Mixer::KNEE));
  // One entry for each entry of `bad`, with the plain voice's 0.25 added. NaN and infinity count
  // as 0 and give 0.25; 1e30 is held to 1, so its sum of 1.25 is bent; -1e30 is held to -1 and
  // gives -0.75, which passes unbent.
  const std::vector<float> expect = {0.25f, 0.25f, 0.25f, 0.25f, bent, -0.75f, 0.75f, 0.0f};
  auto& mixer = Mixer::shared();
  mixer.setManual(true);
  mixer.setCapture(true);
  auto plain = vellum::core::make<vellum::media::Sound>(soundtest::constantWav(44100, 8192, 8192));
  auto channel = plain->play();
  auto broken = std::make_shared<loom::media::Voice>(
      std::make_unique<soundtest::ScriptedDecoder>(bad, 44100), 0, 0);
  mixer.add(broken);
  mixer.advance(Mixer::BLOCK + 3);  // whole steps of the mix and a tail
  auto out = mixer.takeCaptured();
  ASSERT_EQ(out.size(), 2u * (Mixer::BLOCK + 3));
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expect[i % expect.size()]) << i;
  EXPECT_EQ(channel->get_leftPeak(), 0.25f);
  EXPECT_EQ(broken->leftPeak(), 1.0f) << "the broken voice's peak is a level too";
  channel->stop();
  // This voice was added without a SoundChannel, so there is no channel to stop and it is taken
  // out by hand.
  mixer.remove(broken);
  mixer.setManual(false);
}

TEST_F(MixerTest, MainThreadCallsNeverWaitForADecode) {
  auto& mixer = Mixer::shared();
  auto gate = std::make_shared<soundtest::ScriptedDecoder::Gate>();
  auto slow = std::make_shared<loom::media::Voice>(
      std::make_unique<soundtest::ScriptedDecoder>(std::vector<float>{0.5f, 0.5f}, 44100, gate), 0,
      0);
  mixer.add(slow);
  auto sound = vellum::core::make<vellum::media::Sound>(soundtest::constantWav(44100, 100, 100));
  auto channel = sound->play();
  // The audio side, stuck in a decode.
  std::vector<float> block(2 * Mixer::BLOCK);
  std::thread audio([&] { mixer.mix(block.data(), Mixer::BLOCK); });
  // From here on the audio thread is known to be inside `read`, so the calls below really do run
  // during a decode.
  gate->waitUntilReading();
  auto calls = std::async(std::launch::async, [&] {
    channel->get_position();
    channel->get_leftPeak();
    channel->set_soundTransform(vellum::core::make<vellum::media::SoundTransform>(0.5, 0));
    auto another = sound->play();
    another->stop();
    return mixer.voiceCount();
  });
  const bool answered = calls.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // The gate must open before the join and before any assertion can leave the test: the audio
  // thread waits on it, and the future's destructor would wait for calls that are stuck.
  gate->release();
  audio.join();
  ASSERT_TRUE(answered) << "a main-thread call waited for the decode";
  // The slow voice and `channel` remain; `another` was added and stopped while the decode was
  // still going on.
  EXPECT_EQ(calls.get(), 2u);
  EXPECT_EQ(block[0], 0.5f + 100 / 32768.0f) << "the block was mixed with the old volume";
  mixer.remove(slow);
}

// A sound played from its start mixes the file's own samples from the first, on its first
// play (a voice on a decoder just opened) and when played again (the voice restarted).
TEST_F(MixerTest, ASoundPlayedFromItsStartMixesTheFilesFirstSamples) {
  auto& mixer = Mixer::shared();
  mixer.setManual(true);
  mixer.setCapture(true);
  const auto bytes = soundtest::ogg(330, 0.2);
  auto decoder = loom::media::SoundDecoder::open(soundtest::share(bytes));
  ASSERT_TRUE(decoder);
  std::vector<float> file(2u * Mixer::BLOCK);
  ASSERT_EQ(decoder->read(file.data(), Mixer::BLOCK), Mixer::BLOCK);
  auto sound = vellum::core::make<vellum::media::Sound>(bytes);
  for (const char* play : {"first", "again"}) {
    SCOPED_TRACE(play);
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    mixer.advance(Mixer::BLOCK);
    // Exact equality works because one voice at full volume is mixed, and a tone of amplitude 0.5
    // stays below the knee where sums are bent.
    EXPECT_EQ(mixer.takeCaptured(), file);
    channel->stop();
    mixer.dispatchPending();
  }
  mixer.setManual(false);
}
