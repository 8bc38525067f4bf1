/*
 * Encodes generated tones to Ogg Vorbis and opens the bytes again through SoundDecoder, so the
 * encoder is judged by what a decoder gets back. Vorbis is lossy, so loudness and pitch are
 * compared within tolerances, while length, channel count and rate must match exactly. Empty input
 * still has to give a file that opens.
 */
#include "loom/media/VorbisEncoder.h"

#include <gtest/gtest.h>

#include "loom/media/SoundDecoder.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/core/Error.h"

using loom::media::SoundDecoder;
using loom::media::VorbisEncoder;

namespace {

// Trims the buffer to what one read delivered, so a short read shows up as a size mismatch in the
// caller; read() counts frames, hence the multiplication by the channels.
std::vector<float> decodeAll(SoundDecoder& d) {
  std::vector<float> out(static_cast<size_t>(d.frames() * d.channels()));
  int64_t got = d.read(out.data(), d.frames());
  out.resize(static_cast<size_t>(got * d.channels()));
  return out;
}

}  // namespace

TEST(VorbisEncoderTest, EncodesADecodableFileOfTheSameSound) {
  auto samples = soundtest::tone(440, 0.5, 44100);
  auto bytes = VorbisEncoder::encode(samples, 2, 44100);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");

  auto d = SoundDecoder::open(soundtest::share(bytes));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->channels(), 2);
  EXPECT_EQ(d->rate(), 44100);
  EXPECT_EQ(d->frames(), 22050);
  auto decoded = decodeAll(*d);
  ASSERT_EQ(decoded.size(), samples.size());
  // Lossy, but the level and the pitch survive.
  EXPECT_NEAR(soundtest::rms(decoded, 0), soundtest::rms(samples, 0), 0.02);
  // Half a second of 440 Hz rises through zero 0.5 * 440 = 220 times.
  EXPECT_NEAR(soundtest::upCrossings(decoded, 1), 220, 2);
}

// Ogg pages carry a stream serial number, so one drawn at random for each call would break this
// equality.
TEST(VorbisEncoderTest, SameSamplesGiveTheSameBytes) {
  auto samples = soundtest::tone(660, 0.3, 22050, 1);
  auto a = VorbisEncoder::encode(samples, 1, 22050);
  auto b = VorbisEncoder::encode(samples, 1, 22050);
  EXPECT_EQ(a, b);
  auto d = SoundDecoder::open(soundtest::share(a));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->channels(), 1);
  EXPECT_EQ(d->rate(), 22050);
}

TEST(VorbisEncoderTest, EmptyInputIsAValidEmptyFile) {
  auto bytes = VorbisEncoder::encode({}, 2, 44100);
  auto d = SoundDecoder::open(soundtest::share(bytes));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->frames(), 0);
}

TEST(VorbisEncoderTest, RefusesFormatsItCannotEncode) {
  EXPECT_THROW(VorbisEncoder::encode({0.f}, 0, 44100), vellum::core::Error);
  EXPECT_THROW(VorbisEncoder::encode({0.f}, 2, 100), vellum::core::Error);
  EXPECT_THROW(VorbisEncoder::encode({0.f}, 9, 44100), vellum::core::Error);
}
