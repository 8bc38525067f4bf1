#include "loom/media/VorbisDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "loom/media/SoundTestUtil.h"
#include "loom/media/VorbisEncoder.h"

using loom::media::SoundDecoder;
using loom::media::VorbisDecoder;
using loom::media::VorbisEncoder;

namespace {

float largestDifference(const std::vector<float>& a, const std::vector<float>& b, size_t from,
                        size_t count) {
  float most = 0;
  for (size_t i = from; i < from + count; ++i) most = std::max(most, std::fabs(a[i] - b[i]));
  return most;
}

// A tone encoded here and decoded again: the same length, close to the source (Vorbis is lossy),
// the same samples whatever the pieces it is read in, and a seek lands on the same samples.
TEST(VorbisDecoder, DecodesAGeneratedToneCloseToItsSource) {
  const int32_t rate = 22050;
  const auto source = soundtest::tone(440, 0.5, rate, 2, 0.5);
  const auto bytes = VorbisEncoder::encode(source, 2, rate, 1.0);
  auto d = SoundDecoder::open(soundtest::share(bytes));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->channels(), 2);
  EXPECT_EQ(d->rate(), rate);
  EXPECT_EQ(d->frames(), static_cast<int64_t>(source.size() / 2));

  const auto whole = soundtest::decodeAll<VorbisDecoder>(bytes, 100000);
  ASSERT_EQ(whole.size(), source.size());
  // Away from the first block, where the codec's window starts up.
  EXPECT_LT(largestDifference(whole, source, 4096, whole.size() - 8192), 0.02f);
  for (size_t i = 0; i < whole.size(); i += 2) ASSERT_EQ(whole[i], whole[i + 1]) << i;
  for (int64_t piece : {1, 333, 4096})
    EXPECT_EQ(soundtest::decodeAll<VorbisDecoder>(bytes, piece), whole) << piece;

  std::vector<float> after(200);
  ASSERT_TRUE(d->seek(5000));
  ASSERT_EQ(d->read(after.data(), 100), 100);
  std::vector<float> expected(whole.begin() + 10000, whole.begin() + 10200);
  EXPECT_LT(largestDifference(after, expected, 0, 200), 1e-4f);
}

}  // namespace
