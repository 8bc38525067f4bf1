/*
 * Builds small WAV files in memory and checks the floats that WavDecoder makes of them. One test
 * writes headers by hand to cover each sample format with values that floats hold exactly; the
 * other decodes a long ramp in pieces of several sizes and after seeks, comparing everything with
 * one reference decode.
 */
#include "loom/media/WavDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loom/media/SoundTestUtil.h"

using loom::media::SoundDecoder;
using loom::media::WavDecoder;

namespace {

// A stereo WAV file at 8000 Hz whose data chunk holds `data` as given.
std::vector<uint8_t> wav(uint16_t formatTag, uint16_t bits, const std::vector<uint8_t>& data) {
  const uint16_t channels = 2;
  std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data chunk's header make 36.
  soundtest::put32(b, static_cast<uint32_t>(36 + data.size()));
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  soundtest::put32(b, 16);
  soundtest::put16(b, formatTag);
  soundtest::put16(b, channels);
  soundtest::put32(b, 8000);
  soundtest::put32(b, 8000u * channels * bits / 8);
  // The size of one frame across both channels, 2 * 16 / 8 = 4 bytes for 16-bit samples.
  soundtest::put16(b, static_cast<uint16_t>(channels * bits / 8));
  soundtest::put16(b, bits);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  soundtest::put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Writes the low `bytes` bytes of each word, lowest first: 0x4000 with 2 bytes becomes 00 40.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& words, int bytes) {
  std::vector<uint8_t> out;
  for (uint32_t w : words)
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  return out;
}

TEST(WavDecoder, EachSampleFormatDecodesToItsExactFloats) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<float> samples;
  };
  // Integers are divided by half their range: 8-bit 192 is (192 - 128) / 128 = 0.5, and 16-bit
  // 0xE000 is -8192 / 32768 = -0.25. Format tag 3 marks IEEE floats, whose bits are taken as they
  // are.
  const Case cases[] = {
      {"8-bit unsigned", wav(1, 8, {128, 255, 0, 192}), {0.0f, 127 / 128.0f, -1.0f, 0.5f}},
      {"16-bit",
       wav(1, 16, littleEndian({0, 0x4000, 0x8000, 0xE000}, 2)),
       {0.0f, 0.5f, -1.0f, -0.25f}},
      {"32-bit",
       wav(1, 32, littleEndian({0, 0x40000000, 0x80000000, 0xF0000000}, 4)),
       {0.0f, 0.5f, -1.0f, -0.125f}},
      {"32-bit float",
       wav(3, 32, littleEndian({0, 0x3F000000, 0xBF800000, 0x3E800000}, 4)),
       {0.0f, 0.5f, -1.0f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(soundtest::decodeAll<WavDecoder>(c.bytes, 1000), c.samples);
  }
}

TEST(WavDecoder, ReadsInAnyPiecesAndSeeksToTheSameSamples) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 2000; ++i) {
    // The left channel climbs from -16000 to 15984 while the right mirrors it, so each frame is
    // unique and a misplaced read or swapped channel shows.
    ramp.push_back(static_cast<int16_t>(i * 16 - 16000));
    ramp.push_back(static_cast<int16_t>(16000 - i * 16));
  }
  const auto bytes = soundtest::wav16(ramp, 2, 22050);
  const auto whole = soundtest::decodeAll<WavDecoder>(bytes, 5000);
  ASSERT_EQ(whole.size(), ramp.size());
  for (size_t i = 0; i < ramp.size(); ++i) ASSERT_EQ(whole[i], ramp[i] / 32768.0f) << i;
  for (int64_t piece : {1, 7, 255, 1024})
    EXPECT_EQ(soundtest::decodeAll<WavDecoder>(bytes, piece), whole) << piece;

  auto d = SoundDecoder::open(soundtest::share(bytes));
  ASSERT_TRUE(d);
  float two[4];
  ASSERT_TRUE(d->seek(1234));
  ASSERT_EQ(d->read(two, 2), 2);
  // Seeks count frames but the vector holds interleaved floats, so frame 1234 starts at index
  // 2468.
  EXPECT_EQ(std::vector<float>(two, two + 4),
            std::vector<float>(whole.begin() + 2468, whole.begin() + 2472));
  ASSERT_TRUE(d->seek(1999));
  EXPECT_EQ(d->read(two, 2), 1) << "the last frame, then the end";
}

}  // namespace
