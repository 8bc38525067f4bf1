/*
 * Plays sounds built in memory through the shared mixer, driven by hand, and compares the samples
 * it made with values worked out from the input. A test starts a sound to get a channel, calls
 * advance with a number of frames and takes the captured output. That output is interleaved
 * stereo: frame n has its left sample at 2n and its right one at 2n + 1. Mixing and telling are
 * two steps: advance can bring a voice to its end, but the listeners run in dispatchPending, so a
 * completion needs both calls in that order.
 */
#include "vellum/media/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "loom/media/Mixer.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/events/Event.h"
#include "vellum/media/ID3Info.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"
#include "vellum/net/URLRequest.h"

using loom::media::Mixer;
using vellum::core::make;
using vellum::core::Ref;
using vellum::media::Sound;
using vellum::media::SoundChannel;
using vellum::media::SoundTransform;

namespace {

// Every check is made on mixed samples: the mixer runs in manual mode and keeps its output.
class SoundTest : public ::testing::Test {
 protected:
  // The mixer is shared by the whole process, so what another test left in it is dropped before
  // this test takes control.
  void SetUp() override {
    Mixer::shared().reset();
    Mixer::shared().setManual(true);
    Mixer::shared().setCapture(true);
  }
  void TearDown() override {
    Mixer::shared().reset();
    Mixer::shared().setManual(false);
  }

  static Ref<Sound> sound(std::vector<uint8_t> bytes) { return make<Sound>(std::move(bytes)); }

  // Counts the channel's "soundComplete" events.
  static void countCompletions(const Ref<SoundChannel>& channel, int& count) {
    // The listener keeps a reference to the caller's counter, which must outlive each dispatch
    // that can reach this channel.
    channel->addEventListener(vellum::events::Event::SOUND_COMPLETE,
                              vellum::events::Listener([&count](vellum::events::Event&) { ++count; }));
  }

  Mixer& mixer = Mixer::shared();
};

}  // namespace

TEST_F(SoundTest, VolumeAndPanScaleTheMixedSamples) {
  // A constant signal: half scale left, quarter scale right.
  auto s = sound(soundtest::constantWav(44100, 16384, 8192));
  // Volume 0.5 and pan 0.5 give the left side a gain of 0.5 * (1 - 0.5) = 0.25 and the right side
  // 0.5. The inputs 16384 / 32768 = 0.5 and 8192 / 32768 = 0.25 therefore both come out at 0.125.
  auto channel = s->play(0, 0, make<SoundTransform>(0.5, 0.5));
  ASSERT_TRUE(channel);
  mixer.advance(100);
  auto out = mixer.takeCaptured();
  ASSERT_EQ(out.size(), 200u);
  // Pan 0.5 leaves the right side whole and halves the left.
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.25f * 0.5f);
  // The peaks are taken after volume and pan: the raw left level would be 0.5.
  EXPECT_FLOAT_EQ(channel->get_leftPeak(), 0.125f);
  EXPECT_FLOAT_EQ(channel->get_rightPeak(), 0.125f);

  // Pan -1 silences the right side and leaves the left one whole, so the change reaches a voice
  // already playing.
  channel->set_soundTransform(make<SoundTransform>(1, -1));
  mixer.advance(10);
  out = mixer.takeCaptured();
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  EXPECT_EQ(channel->get_soundTransform()->pan, -1);
}

TEST_F(SoundTest, ANewTransformTakesEffectFromTheNextBlock) {
  auto s = sound(soundtest::constantWav(44100, 16384, 16384));
  auto channel = s->play();
  // The volume changes while the first block is being made ... here: between two blocks.
  mixer.advance(Mixer::BLOCK);
  channel->set_soundTransform(make<SoundTransform>(0.5, 0));
  mixer.advance(Mixer::BLOCK);
  auto out = mixer.takeCaptured();
  ASSERT_EQ(out.size(), 4u * Mixer::BLOCK);
  // The last sample of the first block still has the old gain, and the very next one, the first of
  // the second block, has the new: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(out[2 * Mixer::BLOCK - 1], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * Mixer::BLOCK], 0.25f);
}

TEST_F(SoundTest, VoicesAddUpAndTheOutputStaysInsideFullScale) {
  auto s = sound(soundtest::constantWav(4410, 24576, -24576));
  auto a = s->play();
  auto b = s->play();
  mixer.advance(10);
  auto out = mixer.takeCaptured();
  // 0.75 twice is 1.5: bent under full scale, not cut flat at it.
  EXPECT_GT(out[0], loom::media::Mixer::KNEE);
  EXPECT_LT(out[0], 1.0f);
  // The bend treats both signs alike, so opposite inputs stay exact opposites.
  EXPECT_EQ(out[1], -out[0]);
  EXPECT_FLOAT_EQ(a->get_leftPeak(), 0.75f) << "a channel's peak is its own level";
}

TEST_F(SoundTest, PositionCountsFromTheStartTime) {
  auto s = sound(soundtest::constantWav(44100, 100, 100));
  EXPECT_DOUBLE_EQ(s->get_length(), 1.0);
  // Start times and positions are in seconds, and the position includes the start: 0.5 s plus 4410
  // / 44100 = 0.1 s gives 0.6.
  auto channel = s->play(0.5);
  EXPECT_DOUBLE_EQ(channel->get_position(), 0.5);
  mixer.advance(4410);
  EXPECT_DOUBLE_EQ(channel->get_position(), 0.6);
  channel->stop();
  mixer.advance(4410);
  EXPECT_DOUBLE_EQ(channel->get_position(), 0.6) << "a stopped channel keeps its position";
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(SoundTest, CompletionIsDispatchedOnTheMainThreadAfterTheEnd) {
  // 1500 frames end inside the second step of 1024, so the first step must not complete the sound
  // and the second must.
  auto s = sound(soundtest::constantWav(1500, 100, 100));
  auto channel = s->play();
  int completions = 0;
  countCompletions(channel, completions);
  mixer.advance(1024);
  mixer.dispatchPending();
  EXPECT_EQ(completions, 0);
  mixer.advance(1024);
  EXPECT_EQ(completions, 0) << "never from the mixing itself";
  auto out = mixer.takeCaptured();
  // Nothing was taken between the two steps, so the capture holds both and frame 1499, the last of
  // the sound, is found at its own index.
  EXPECT_NE(out[2 * 1499], 0.0f);
  EXPECT_EQ(out[2 * 1500], 0.0f) << "silence after the end";
  mixer.dispatchPending();
  EXPECT_EQ(completions, 1);
  // The position stops at the sound's own end, 1500 frames, not at the 2048 frames mixed.
  EXPECT_DOUBLE_EQ(channel->get_position(), 1500.0 / 44100);
  // More mixing and another dispatch must not tell the same end twice.
  mixer.advance(1024);
  mixer.dispatchPending();
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, AChannelStoppedBeforeTheDispatchDoesNotComplete) {
  auto s = sound(soundtest::constantWav(100, 100, 100));
  auto channel = s->play();
  int completions = 0;
  countCompletions(channel, completions);
  mixer.advance(1024);
  // The voice is over by now and its completion waits for the dispatch; stop must still withdraw
  // it.
  channel->stop();
  mixer.dispatchPending();
  EXPECT_EQ(completions, 0);
}

TEST_F(SoundTest, AChannelNobodyHoldsPlaysOnAndCompletes) {
  auto s = sound(soundtest::constantWav(100, 16384, 16384));
  int completions = 0;
  // The returned channel is a temporary that is gone after this statement, so from here on the
  // playing voice has to keep it and its listener alive.
  countCompletions(s->play(), completions);
  mixer.advance(50);
  EXPECT_FLOAT_EQ(mixer.takeCaptured()[0], 0.5f);
  mixer.advance(1024);
  mixer.dispatchPending();
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, AStartAtOrPastTheEndCompletesAtOnce) {
  auto s = sound(soundtest::constantWav(100, 100, 100));
  // 100 frames last about 2 ms, so 5 s is far past the end. The caller still gets a channel,
  // unlike with unplayable data, and can rely on the completion.
  auto channel = s->play(5);
  ASSERT_TRUE(channel);
  int completions = 0;
  countCompletions(channel, completions);
  mixer.advance(10);
  mixer.dispatchPending();
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundTest, LoopsRepeatFromTheStartTime) {
  // 100 frames from frame 50 on: 50 frames, then once more from 50.
  std::vector<int16_t> ramp;
  // The left sample of frame i is i * 100, so a mixed value tells which frame it came from: 5000
  // is frame 50. The right side is silent.
  for (int16_t i = 0; i < 100; ++i) ramp.push_back(static_cast<int16_t>(i * 100)), ramp.push_back(0);
  auto s = sound(soundtest::wav16(ramp, 2, 44100));
  // A loop count of 1 means one more pass: 50 frames, then 50 again, so output frame 50 is the
  // start once more and frame 100 is silence.
  auto channel = s->play(50.0 / 44100, 1);
  mixer.advance(200);
  auto out = mixer.takeCaptured();
  EXPECT_FLOAT_EQ(out[0], 5000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[2 * 50], 5000 / 32768.0f);
  EXPECT_EQ(out[2 * 100], 0.0f);
}

TEST_F(SoundTest, FilesAtOtherRatesAreResampled) {
  // One second of 441 Hz at 22050 Hz plays one second of 441 Hz at 44100 Hz.
  auto s = sound(soundtest::ogg(441, 1.0, 22050, 1));
  auto channel = s->play();
  int completions = 0;
  countCompletions(channel, completions);
  mixer.advance(44100 - 1024);
  mixer.dispatchPending();
  EXPECT_EQ(completions, 0);
  auto out = mixer.takeCaptured();
  // 43076 of 44100 frames were mixed, which makes about 430.8 periods; the tolerance takes in the
  // edges.
  EXPECT_NEAR(soundtest::upCrossings(out, 0), 441 * (43076.0 / 44100), 3);
  EXPECT_NEAR(soundtest::rms(out, 1, 1000), 0.5 / std::sqrt(2.0), 0.03) << "mono on both sides";
  // 1024 frames of the second are left, so this step surely passes the end.
  mixer.advance(4096);
  mixer.dispatchPending();
  EXPECT_EQ(completions, 1);
  EXPECT_DOUBLE_EQ(channel->get_position(), 1.0) << "nothing of the tail is lost";
}

TEST_F(SoundTest, UnplayableDataGivesNoChannel) {
  // Eight bytes that are no sound must give a null channel and length 0, as must a sound with no
  // data at all.
  auto s = sound({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(s->play(), nullptr);
  EXPECT_EQ(s->get_length(), 0);
  EXPECT_EQ(make<Sound>()->play(), nullptr);
}

TEST_F(SoundTest, TransformValuesThatAreNoNumbersNeverReachTheMix) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double volume, pan, expectVolume, expectPan;
  };
  // NaN becomes 0 for volume and pan alike, and other values are held to 0..MAX_VOLUME and -1..1.
  // NaN needs its own case because each ordered comparison with it is false, so a plain range
  // check lets it through.
  const Case cases[] = {
      {nan, 0, 0, 0},
      {-3, nan, 0, 0},
      {inf, -inf, SoundChannel::MAX_VOLUME, -1},
      {0.5, 7, 0.5, 1},
  };
  auto s = sound(soundtest::constantWav(44100, 16384, 16384));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.volume << " " << c.pan);
    auto channel = s->play(0, 0, make<SoundTransform>(c.volume, c.pan));
    auto t = channel->get_soundTransform();
    EXPECT_EQ(t->volume, c.expectVolume);
    EXPECT_EQ(t->pan, c.expectPan);
    mixer.advance(4);
    for (float v : mixer.takeCaptured()) EXPECT_TRUE(std::isfinite(v));
    // Ends this voice, or it would sound in the capture of the next case.
    channel->stop();
  }
}

TEST_F(SoundTest, LoadReadsOnlyAssetIdsOfTheLibraries) {
  auto lib = make<loom::AssetLibrary>();
  lib->entries["music/theme.mp3"] = {"SOUND", soundtest::silentMp3(3, "Theme", "Band"), {}};
  lib->entries["music/plain.ogg"] = {"SOUND", soundtest::ogg(440, 0.1), {}};
  loom::Assets::registerLibrary("default", lib);

  auto s = make<Sound>();
  int id3 = 0;
  s->addEventListener(vellum::events::Event::ID3,
                      vellum::events::Listener([&id3](vellum::events::Event&) { ++id3; }));
  s->load(make<vellum::net::URLRequest>("music/theme.mp3"));
  // The tags are announced through the mixer's queue, so a listener never runs inside load.
  EXPECT_EQ(id3, 0) << "after the current step";
  mixer.dispatchPending();
  EXPECT_EQ(id3, 1);
  ASSERT_TRUE(s->get_id3());
  EXPECT_EQ(s->get_id3()->songName, "Theme");
  EXPECT_EQ(s->get_id3()->artist, "Band");
  EXPECT_TRUE(s->play());

  s->load(make<vellum::net::URLRequest>("music/plain.ogg"));
  mixer.dispatchPending();
  EXPECT_EQ(id3, 1) << "no tags, no event";
  EXPECT_TRUE(s->play());

  // A web address, an absolute path, a path that climbs out and an unknown id. The sound could
  // play before each load or had already failed one, so the null also shows that a refused load
  // does not leave the earlier sound in place.
  for (const char* url : {"https://example.com/music/plain.ogg", "/etc/passwd",
                          "assets/../../etc/passwd", "music/none.ogg"}) {
    s->load(make<vellum::net::URLRequest>(url));
    EXPECT_EQ(s->play(), nullptr) << url;
  }
  // The registry is global, so the entries made here are taken out of it for later tests.
  loom::Assets::reset();
}
