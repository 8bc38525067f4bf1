/*
 * Opens sound files built in memory or read from fixtures and checks what the decoders report and
 * return: format, length, sample values, seeking, tags and refusal of bad data. Bytes go in
 * through `SoundDecoder::open`, or `Mp3Decoder::open` for tags, which gives null when they do not
 * decode. Reads and lengths count frames, not samples, so buffers are sized by frames times
 * channels. The last test goes through a Sound instead, to count how often its MP3 is scanned.
 */
#include "loom/media/SoundDecoder.h"

#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "loom/media/Mixer.h"
#include "loom/media/Mp3Decoder.h"
#include "loom/media/SoundTestUtil.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"

using loom::media::Mp3Decoder;
using loom::media::SoundDecoder;

namespace {

// Rewrites the granule position (the stated end) of the file's last Ogg page.
std::vector<uint8_t> withLastGranule(std::vector<uint8_t> bytes, int64_t granule) {
  size_t last = 0;
  // Keeps the last match, so `last` ends at the start of the final page. The bound leaves four
  // bytes for each comparison.
  for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], "OggS", 4) == 0) last = i;
  // The granule position is eight bytes, low byte first, at offset 6 of the page header.
  for (int b = 0; b < 8; ++b) bytes[last + 6 + b] = static_cast<uint8_t>(granule >> (8 * b));
  ogg_page page;
  page.header = &bytes[last];
  // An Ogg page header is 27 bytes and a table of segment sizes, whose length is byte 26. As this
  // is the last page, its body is all that follows.
  page.header_len = 27 + bytes[last + 26];
  page.body = &bytes[last] + page.header_len;
  page.body_len = static_cast<long>(bytes.size() - last) - page.header_len;
  // The page's checksum covers the granule position, so it must be computed again or a reader
  // would drop the page as damaged.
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
    // Room for ten frames more than the file has, so that the read can ask past the end and must
    // stop by itself at the stated length.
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
  // Two frames are asked for but only the second of the file's two is left, so one comes back and
  // it starts with that frame's left sample, -32768.
  ASSERT_EQ(d->read(out, 2), 1);
  EXPECT_EQ(out[0], -1.0f);
}

TEST(SoundDecoderTest, DataThatDoesNotDecodeGivesNoDecoder) {
  // Long enough for several pages: the length is the last page's end less the first's start.
  auto ogg = soundtest::ogg(440, 3.0);
  auto wav = soundtest::constantWav(100, 1, 1);
  std::vector<uint8_t> wavNoChannels = wav;
  // Byte 22 is the low byte of the channel count. The high byte is 0 already, so the header now
  // states no channels.
  wavNoChannels[22] = 0;
  // The data chunk's size is at 40; the file's byte rate is 176400 a second.
  auto wavStating = [&wav](uint32_t size) {
    // Changes the stated size alone; the file still carries its 100 frames of samples.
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
  // The header states 60 seconds, under the limit, so the file opens with the length of the data
  // that is there. The case of 3601 seconds above is refused for its stated size, though it holds
  // just as little.
  auto cut = SoundDecoder::open(soundtest::share(wavStating(176400u * 60)));
  ASSERT_TRUE(cut) << "a cut recording plays what is there";
  EXPECT_EQ(cut->frames(), 100);
}

TEST(SoundDecoderTest, Mp3TagsGiveTitleAndArtist) {
  auto tagged = Mp3Decoder::open(soundtest::share(soundtest::silentMp3(4, "Night Watch", "Corvanta")));
  ASSERT_TRUE(tagged);
  auto tags = tagged->tags();
  ASSERT_TRUE(tags);
  // A shorter title is padded with zeros to the tag's 30 bytes, and the padding must not become
  // part of the name.
  EXPECT_EQ(tags->songName, "Night Watch");
  EXPECT_EQ(tags->artist, "Corvanta");
  auto plain = Mp3Decoder::open(soundtest::share(soundtest::silentMp3(4)));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->tags());
}

TEST(SoundDecoderTest, ASeekLandsOnTheSamplesADecodeFromTheStartGives) {
  // Files made by Debian's encoders; the variable-rate MP3 has many frame sizes and a deep bit
  // reservoir, which a seek must rebuild before its first sample.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"lame -V 9", soundtest::fixture("vbr.mp3")},
      {"oggenc", soundtest::fixture("sweep.ogg")},
      {"wav", soundtest::wav16(std::vector<int16_t>(2 * 20000, 0), 2, 44100)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    auto whole = SoundDecoder::open(soundtest::share(bytes));
    ASSERT_TRUE(whole);
    const int64_t frames = whole->frames();
    const int32_t channels = whole->channels();
    // Makes sure the loop below has enough targets: at least 13, from 0 in steps of 613.
    ASSERT_GT(frames, 10000);
    std::vector<float> all(static_cast<size_t>(frames * channels));
    ASSERT_EQ(whole->read(all.data(), frames), frames);
    constexpr int64_t kSpan = 2048;
    int wrong = 0;
    // 613 shares no factor with the 1152 samples of an MP3 frame, so successive targets fall at
    // different places within a frame.
    for (int64_t target = 0; target + kSpan <= frames; target += 613) {
      // Each play reopens the first decoder: the same must hold for it.
      auto d = whole->reopen();
      ASSERT_TRUE(d);
      EXPECT_EQ(d->frames(), frames);
      ASSERT_TRUE(d->seek(target));
      std::vector<float> got(static_cast<size_t>(kSpan * channels));
      ASSERT_EQ(d->read(got.data(), kSpan), kSpan);
      // Compared without a tolerance. A failure is recorded and the loop goes on, so the log names
      // each target that went wrong.
      if (!std::equal(got.begin(), got.end(), all.begin() + target * channels)) {
        ++wrong;
        ADD_FAILURE() << "a seek to frame " << target << " gives other samples";
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SoundDecoderTest, WavSamplesOfEachSizeComeOutScaled) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Copies the floats bit for bit, which keeps the NaN as it is.
  auto floats = [](std::vector<float> v) {
    std::vector<uint8_t> b(v.size() * 4);
    std::memcpy(b.data(), v.data(), b.size());
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<float> expect;
  };
  // Integers are divided by half their range. 8-bit samples are unsigned around 128, so 192 gives
  // 64 / 128 = 0.5. The wider ones are signed with the low byte first: 0, 0, 0x40 is 0x400000, and
  // over 0x800000 that is 0.5.
  const Case cases[] = {
      {"8-bit", soundtest::wav(1, 8, 2, 8000, {0, 128, 192, 255}), {-1, 0, 0.5f, 127 / 128.0f}},
      {"24-bit", soundtest::wav(1, 24, 1, 8000, {0, 0, 0x40, 0, 0, 0x80}), {0.5f, -1}},
      {"32-bit", soundtest::wav(1, 32, 1, 8000, {0, 0, 0, 0xC0, 0, 0, 0, 0x20}), {-0.5f, 0.25f}},
      // Float samples as stored, a broken file's too: the mixer cleans them.
      {"float", soundtest::wav(3, 32, 2, 8000, floats({0.25f, -2, nan, 1})), {0.25f, -2, nan, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = SoundDecoder::open(soundtest::share(c.bytes));
    ASSERT_TRUE(d);
    std::vector<float> out(c.expect.size());
    ASSERT_EQ(d->read(out.data(), d->frames()) * d->channels(), static_cast<int64_t>(out.size()));
    for (size_t i = 0; i < out.size(); ++i) {
      // NaN is not equal even to itself, so it needs a check of its own.
      if (std::isnan(c.expect[i]))
        EXPECT_TRUE(std::isnan(out[i])) << i;
      else
        EXPECT_EQ(out[i], c.expect[i]) << i;
    }
  }
}

TEST(SoundDecoderTest, AnMp3IsScannedOnceHoweverOftenItPlays) {
  auto sound = vellum::core::make<vellum::media::Sound>(soundtest::fixture("vbr.mp3"));
  // The counter is shared by all MP3 decoders, so the test compares it with its value here. Asking
  // for the length and playing three times may add one scan between them.
  const int64_t before = Mp3Decoder::scans();
  EXPECT_NEAR(sound->get_length(), 1.0, 0.01);
  for (int i = 0; i < 3; ++i) {
    auto channel = sound->play(0.5);
    ASSERT_TRUE(channel);
    channel->stop();
  }
  EXPECT_EQ(Mp3Decoder::scans(), before + 1);
}
