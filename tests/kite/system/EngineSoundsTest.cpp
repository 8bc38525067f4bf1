/*
 * Fetches the two built-in sounds from the resource table, decodes them and checks format, length
 * and loudness in both ears, then measures the jingle's pitch straight from its samples.
 */
#include "kite/system/EngineSounds.h"

#include <gtest/gtest.h>

#include "kite/system/KtResources.h"
#include "loom/media/SoundDecoder.h"
#include "loom/media/SoundTestUtil.h"

using kite::system::EngineSounds;
using kite::system::KtResources;
using loom::media::SoundDecoder;

TEST(EngineSoundsTest, BuiltInSoundsAreStereoOggFilesThatCarrySound) {
  struct Case {
    const char* name;
    double seconds;
  };
  for (const Case& c : {Case{EngineSounds::KITE, 1.2}, Case{EngineSounds::BEEP, 0.15}}) {
    SCOPED_TRACE(c.name);
    const auto* bytes = KtResources::get(c.name);
    ASSERT_NE(bytes, nullptr);
    ASSERT_GE(bytes->size(), 4u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "OggS");
    EXPECT_EQ(KtResources::get(c.name), bytes) << "made once";
    auto d = SoundDecoder::open(soundtest::share(*bytes));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->channels(), 2);
    EXPECT_EQ(d->rate(), 44100);
    EXPECT_NEAR(d->length(), c.seconds, 0.001);
    // Samples are interleaved left and right, so the buffer holds two floats per frame, while
    // read() counts in frames.
    std::vector<float> pcm(static_cast<size_t>(d->frames() * 2));
    d->read(pcm.data(), d->frames());
    EXPECT_GT(soundtest::rms(pcm, 0), 0.05);
    EXPECT_GT(soundtest::rms(pcm, 1), 0.05);
  }
}

TEST(EngineSoundsTest, TheJingleRisesFromOneToneToAHigherOne) {
  auto pcm = EngineSounds::kite();
  // The first 0.15 s hold the low tone alone, the last 0.3 s the high one (left ear).
  std::vector<float> head(pcm.begin(), pcm.begin() + 2 * 6615);
  // At 44100 Hz, 13230 frames are 0.3 s and 6615 are 0.15 s, doubled for stereo.
  std::vector<float> tail(pcm.end() - 2 * 13230, pcm.end());
  // A tone crosses zero upwards once per cycle, so 659.25 Hz gives about 99 crossings in 0.15 s;
  // one crossing more or less shifts the result by 6.7 Hz.
  EXPECT_NEAR(soundtest::upCrossings(head, 0) / 0.15, 659.25, 15);
  EXPECT_NEAR(soundtest::upCrossings(tail, 0) / 0.3, 987.77, 15);
}
