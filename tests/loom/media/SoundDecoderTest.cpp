#include "loom/media/SoundDecoder.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include "loom/media/Mp3Decoder.h"
#include "loom/media/SoundTestUtil.h"

using loom::media::Mp3Decoder;
using loom::media::SoundDecoder;

namespace {

// Rewrites the granule position (the stated end) of the file's last Ogg page.
std::vector<uint8_t> withLastGranule(std::vector<uint8_t> bytes, int64_t granule) {
  size_t last = 0;
  for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], "OggS", 4) == 0) last = i;
  for (int b = 0; b < 8; ++b) bytes[last + 6 + b] = static_cast<uint8_t>(granule >> (8 * b));
  ogg_page page;
  page.header = &bytes[last];
  page.header_len = 27 + bytes[last + 26];
  page.body = &bytes[last] + page.header_len;
  page.body_len = static_cast<long>(bytes.size() - last) - page.header_len;
  ogg_page_checksum_set(&page);
  return bytes;
}

}  // namespace

TEST(SoundDecoderTest, ReadsEachFormatWithItsChannelsRateAndLength) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t channels;
    int32_t rate;
    int64_t frames;
  };
  const Case cases[] = {
      {"ogg stereo", soundtest::ogg(440, 0.25), 2, 44100, 11025},
      {"ogg mono 22050", soundtest::ogg(440, 0.5, 22050, 1), 1, 22050, 11025},
      {"wav", soundtest::constantWav(300, 1000, -1000, 8000), 2, 8000, 300},
      {"wav mono", soundtest::wav16({1, 2, 3}, 1, 11025), 1, 11025, 3},
      {"mp3", soundtest::silentMp3(10), 2, 44100, 11520},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = SoundDecoder::open(soundtest::share(c.bytes));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->channels(), c.channels);
    EXPECT_EQ(d->rate(), c.rate);
    // MP3 decoders may trim the encoder delay; the frame count stays within one frame.
    EXPECT_NEAR(static_cast<double>(d->frames()), static_cast<double>(c.frames), 1152);
    std::vector<float> out(static_cast<size_t>(d->frames() + 10) * c.channels);
    EXPECT_EQ(d->read(out.data(), d->frames() + 10), d->frames()) << "reads to the end";
    EXPECT_EQ(d->read(out.data(), 10), 0);
    ASSERT_TRUE(d->seek(0));
    EXPECT_EQ(d->read(out.data(), 1), 1) << "seeks back";
  }
}

TEST(SoundDecoderTest, WavSamplesComeOutExactlyAndSeekToAFrame) {
  auto d = SoundDecoder::open(soundtest::share(soundtest::wav16({0, 16384, -32768, 8192}, 2, 44100)));
  ASSERT_TRUE(d);
  float out[4];
  ASSERT_EQ(d->read(out, 2), 2);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.5f);
  EXPECT_EQ(out[2], -1.0f);
  EXPECT_EQ(out[3], 0.25f);
  ASSERT_TRUE(d->seek(1));
  ASSERT_EQ(d->read(out, 2), 1);
  EXPECT_EQ(out[0], -1.0f);
}

TEST(SoundDecoderTest, DataThatDoesNotDecodeGivesNoDecoder) {
  // Long enough for several pages: the length is the last page's end less the first's start.
  auto ogg = soundtest::ogg(440, 3.0);
  auto wav = soundtest::constantWav(100, 1, 1);
  std::vector<uint8_t> wavNoChannels = wav;
  wavNoChannels[22] = 0;
  // The data chunk's size is at 40; the file's byte rate is 176400 a second.
  auto wavStating = [&wav](uint32_t size) {
    auto b = wav;
    for (int i = 0; i < 4; ++i) b[40 + i] = static_cast<uint8_t>(size >> (8 * i));
    return b;
  };
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"ogg cut after its first page", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)},
      {"riff without a wave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'B', 'C', 'D'}},
      {"wav without channels", wavNoChannels},
      {"ogg stating over an hour", withLastGranule(ogg, 44100LL * 3601)},
      {"wav stating over an hour", wavStating(176400u * 3601)},
  };
  for (const auto& [what, bytes] : cases)
    EXPECT_EQ(SoundDecoder::open(soundtest::share(bytes)), nullptr) << what;
  EXPECT_TRUE(SoundDecoder::open(soundtest::share(withLastGranule(ogg, 44100LL * 3599))))
      << "just under an hour is fine";
  auto cut = SoundDecoder::open(soundtest::share(wavStating(176400u * 60)));
  ASSERT_TRUE(cut) << "a cut recording plays what is there";
  EXPECT_EQ(cut->frames(), 100);
}

TEST(SoundDecoderTest, Mp3TagsGiveTitleAndArtist) {
  auto tagged = Mp3Decoder::open(soundtest::share(soundtest::silentMp3(4, "Night Watch", "Corvanta")));
  ASSERT_TRUE(tagged);
  auto tags = tagged->tags();
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->songName, "Night Watch");
  EXPECT_EQ(tags->artist, "Corvanta");
  auto plain = Mp3Decoder::open(soundtest::share(soundtest::silentMp3(4)));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->tags());
}
