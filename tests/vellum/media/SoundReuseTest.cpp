// A sound played again reuses its last playback that is over: the decoder is rewound, not
// reopened, and the start touches no heap. Including CountingAllocator.h here replaces the
// global operator new and delete of the whole platform test binary; the count is read around
// the calls measured.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CountingAllocator.h"
#include "loom/media/Mixer.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/events/Event.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"

using loom::media::Mixer;
using vellum::core::make;
using vellum::core::Ref;
using vellum::events::Event;
using vellum::events::Listener;
using vellum::media::Sound;
using vellum::media::SoundChannel;
using vellum::media::SoundTransform;

namespace {

class SoundReuseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    countingAllocator::enabled = false;
    mixer.reset();
    mixer.setManual(true);
    mixer.setCapture(true);
  }
  void TearDown() override {
    mixer.reset();
    mixer.setManual(false);
    countingAllocator::enabled = true;
  }

  // Plays the whole sound once (and its completion), dropping the channel.
  void playThrough(const Ref<Sound>& s, double start = 0, int32_t loops = 0) {
    ASSERT_TRUE(s->play(start, loops));
    run(s);
  }
  // Mixes until nothing plays and runs the completions.
  std::vector<float> run(const Ref<Sound>&) {
    for (int i = 0; i < 400 && mixer.voiceCount() > 0; ++i) mixer.advance(Mixer::BLOCK);
    mixer.dispatchPending();
    return mixer.takeCaptured();
  }

  // What a sound opened afresh plays from `start`, with its loops.
  template <typename Bytes>
  std::vector<float> freshSamples(const Bytes& bytes, double start, int32_t loops) {
    auto fresh = make<Sound>(bytes);
    EXPECT_TRUE(fresh->play(start, loops));
    return run(fresh);
  }
  // Sample for sample.
  static void expectSameSamples(const std::vector<float>& got,
                                const std::vector<float>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    size_t differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i];
    EXPECT_EQ(differing, 0u);
  }

  Mixer& mixer = Mixer::shared();
};

struct Case {
  const char* name;
  int32_t rate;
  int32_t channels;
  double start;
  int32_t loops;
};

// Stereo at the mixer's rate decodes straight into the block; mono and other rates go
// through the channel copy and the resampler, whose state a rewind must clear too.
const Case kCases[] = {
    {"stereo 44100", 44100, 2, 0, 0},
    {"stereo 44100 from 0.1 s, looped twice", 44100, 2, 0.1, 2},
    {"mono 22050", 22050, 1, 0, 0},
    {"mono 22050 from 0.05 s, looped once", 22050, 1, 0.05, 1},
    {"five channels 32000", 32000, 5, 0, 0},
};

TEST_F(SoundReuseTest, APlayAgainRewindsAndSoundsAsAFreshOpen) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto bytes = soundtest::ogg(523.25, 0.3, c.rate, c.channels);
    const auto expected = freshSamples(bytes, c.start, c.loops);
    ASSERT_GT(expected.size(), 1000u);

    auto reused = make<Sound>(bytes);
    // A different start first, so the rewind has something to undo.
    auto first = reused->play(0.2, 0, make<SoundTransform>(0.3, -0.5));
    ASSERT_TRUE(first);
    SoundChannel* firstChannel = first.get();
    first = nullptr;
    run(reused);
    auto again = reused->play(c.start, c.loops);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.get(), firstChannel) << "the playback that was over is reused";
    EXPECT_DOUBLE_EQ(again->get_soundTransform()->volume, 1);
    EXPECT_DOUBLE_EQ(again->get_soundTransform()->pan, 0);
    const auto got = run(reused);
    expectSameSamples(got, expected);
  }
}

TEST_F(SoundReuseTest, AWarmStartAllocatesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto s = make<Sound>(soundtest::ogg(440, 0.1, c.rate, c.channels));
    auto transform = make<SoundTransform>(0.5, 0.25);
    // Twice, so the mixer's lists have grown too.
    playThrough(s, c.start, c.loops);
    playThrough(s, c.start, c.loops);
    Ref<SoundChannel> channel;
    const uint64_t made = countingAllocator::countOver(1, [&] { channel = s->play(c.start, c.loops, transform); });
    countingAllocator::enabled = false;
    EXPECT_EQ(made, 0u);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->get_soundTransform()->volume, 0.5);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    channel = nullptr;
    // The completion ends the hold the voice had on its channel: the next start reuses it.
    run(s);
    EXPECT_EQ(countingAllocator::countOver(1, [&] { channel = s->play(); }), 0u);
    countingAllocator::enabled = false;
    channel->stop();
  }
}

// A bound method, held weakly, as an engine sound's completion listener is.
class Hearer : public vellum::core::Object {
 public:
  void heard(Event&) { ++count; }
  int count = 0;
};

// Prepared in an earlier frame, the first start and its completion listener touch no heap,
// and what plays is what an unprepared sound plays.
TEST_F(SoundReuseTest, APreparedFirstStartAllocatesNothingAndSoundsAsAFreshOpen) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto bytes = soundtest::ogg(392, 0.2, c.rate, c.channels);
    const auto expected = freshSamples(bytes, c.start, c.loops);
    ASSERT_GT(expected.size(), 1000u);

    auto hearer = make<Hearer>();
    const Listener listener = Listener::bind(hearer.get(), &Hearer::heard);
    auto prepared = make<Sound>(bytes);
    prepared->prepare(listener);
    prepared->prepare(listener);  // a second call keeps the one playback
    EXPECT_EQ(mixer.voiceCount(), 0u) << "nothing plays";
    Ref<SoundChannel> channel;
    const uint64_t made = countingAllocator::countOver(1, [&] {
      channel = prepared->play(c.start, c.loops);
      channel->addEventListener(Event::SOUND_COMPLETE, listener);
    });
    countingAllocator::enabled = false;
    EXPECT_EQ(made, 0u);
    ASSERT_TRUE(channel);
    channel = nullptr;
    const auto got = run(prepared);
    EXPECT_EQ(hearer->count, 1) << "the listener hears the completion";
    expectSameSamples(got, expected);
  }
}

TEST_F(SoundReuseTest, APlaybackStillHeldOrPlayingIsNotReused) {
  auto s = make<Sound>(soundtest::ogg(440, 0.1));
  auto held = s->play();
  run(s);
  const double end = held->get_position();
  EXPECT_GT(end, 0.09);
  // The caller still reads the finished channel: a new one plays.
  auto other = s->play();
  EXPECT_NE(other.get(), held.get());
  mixer.advance(Mixer::BLOCK);
  EXPECT_DOUBLE_EQ(held->get_position(), end);
  // Playing, and held by nothing but the mixer: not reused either.
  SoundChannel* playing = other.get();
  other = nullptr;
  auto third = s->play();
  EXPECT_NE(third.get(), playing);
  EXPECT_EQ(mixer.voiceCount(), 2u);
  // A channel left with a listener is not taken over, so the listener never hears a playback
  // that is not its own.
  int heard = 0;
  third->addEventListener(Event::SOUND_COMPLETE, Listener([&heard](Event&) { ++heard; }));
  SoundChannel* listened = third.get();
  third = nullptr;
  run(s);
  EXPECT_EQ(heard, 1);
  held = nullptr;
  auto fourth = s->play();
  EXPECT_NE(fourth.get(), listened);
  run(s);
  EXPECT_EQ(heard, 1);
}

// The loop of a looped sound: its completion listener lets go of the channel and plays again,
// and the playback completing is the one reused.
TEST_F(SoundReuseTest, PlayingAgainFromTheCompletionReusesTheCompletingPlayback) {
  auto s = make<Sound>(soundtest::ogg(660, 0.15, 22050, 1));
  Ref<SoundChannel> current = s->play();
  SoundChannel* first = current.get();
  int completions = 0;
  uint64_t made = 0;
  std::function<void(Event&)> body;
  Listener again([&body](Event& e) { body(e); });
  body = [&](Event&) {
    if (completions++ > 0) return;
    current->removeEventListener(Event::SOUND_COMPLETE, again);
    current->stop();
    current = nullptr;
    made = countingAllocator::countOver(1, [&] { current = s->play(); });
    countingAllocator::enabled = false;
  };
  current->addEventListener(Event::SOUND_COMPLETE, again);
  const auto once = run(s);
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(current);
  EXPECT_EQ(current.get(), first);
  EXPECT_EQ(made, 0u);
  // Both passes start on a block of the mix and end padded to one: the second is the first.
  const auto second = run(s);
  ASSERT_EQ(second.size(), once.size());
  size_t differing = 0;
  for (size_t i = 0; i < once.size(); ++i) differing += second[i] != once[i];
  EXPECT_EQ(differing, 0u);
}

// An engine sound's loop: from the completion its bound method (bound once) lets go of the
// channel and plays again, as a looped track restarts.
class Looper : public vellum::core::Object {
 public:
  void start() {
    if (!listener) listener = Listener::bind(this, &Looper::completed);
    channel = sound->play();
    channel->addEventListener(Event::SOUND_COMPLETE, listener);
  }
  void completed(Event&) {
    ++rounds;
    channel->removeEventListener(Event::SOUND_COMPLETE, listener);
    channel->stop();
    channel = nullptr;
    start();
  }
  Ref<Sound> sound;
  Ref<SoundChannel> channel;
  Listener listener;
  int rounds = 0;
};

// A track freshly loaded allocates nothing at its first restarts: the completion's event is
// made at the start, the mixer's lists of ended voices have room from the start, and the
// listener added again in the dispatch that removed it comes back in place.
TEST_F(SoundReuseTest, ALoopAllocatesNothingFromItsFirstRestart) {
  mixer.setCapture(false);
  auto looper = make<Looper>();
  looper->sound = make<Sound>(soundtest::ogg(660, 0.15, 22050, 1));
  looper->start();
  // The first block grows the mixing's own list of voices to one; that is the start.
  mixer.advance(Mixer::BLOCK);
  const uint64_t made = countingAllocator::countOver(1, [&] {
    for (int i = 0; i < 400 && looper->rounds < 3; ++i) {
      mixer.advance(Mixer::BLOCK);
      mixer.dispatchPending();
    }
  });
  countingAllocator::enabled = false;
  EXPECT_EQ(looper->rounds, 3);
  EXPECT_EQ(made, 0u);
  ASSERT_TRUE(looper->channel);
  EXPECT_EQ(looper->channel->listeners(Event::SOUND_COMPLETE).size(), 1u);
  EXPECT_EQ(mixer.voiceCount(), 1u);
  looper->channel->stop();
}

}  // namespace
