#pragma once

// Small sound files made by code for the sound tests: tones, hand-built WAV and MP3 files.

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "loom/media/SoundDecoder.h"
#include "loom/media/VorbisEncoder.h"

namespace soundtest {

// Interleaved samples of a sine tone, the same on every channel.
inline std::vector<float> tone(double freq, double seconds, int32_t rate, int32_t channels = 2,
                               double amplitude = 0.5) {
  const size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const float v = static_cast<float>(
        amplitude * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / rate));
    for (int32_t c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + c] = v;
  }
  return out;
}

inline std::vector<uint8_t> ogg(double freq, double seconds, int32_t rate = 44100,
                                int32_t channels = 2) {
  return loom::media::VorbisEncoder::encode(tone(freq, seconds, rate, channels), channels, rate);
}

inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A WAV file of the given format tag (1 integer PCM, 3 float) and sample size over the raw
// sample bytes (interleaved, little-endian).
inline std::vector<uint8_t> wav(uint16_t formatTag, int32_t bits, int32_t channels, int32_t rate,
                                const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
  put32(b, static_cast<uint32_t>(36 + data.size()));
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  put32(b, 16);
  put16(b, formatTag);
  put16(b, static_cast<uint16_t>(channels));
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  put16(b, static_cast<uint16_t>(channels * bits / 8));
  put16(b, static_cast<uint16_t>(bits));
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A PCM WAV file of 16-bit samples (interleaved).
inline std::vector<uint8_t> wav16(const std::vector<int16_t>& samples, int32_t channels,
                                  int32_t rate) {
  std::vector<uint8_t> data;
  for (int16_t s : samples) put16(data, static_cast<uint16_t>(s));
  return wav(1, 16, channels, rate, data);
}

// A WAV of `frames` stereo frames, every left sample `left` and every right one `right`.
inline std::vector<uint8_t> constantWav(int32_t frames, int16_t left, int16_t right,
                                        int32_t rate = 44100) {
  std::vector<int16_t> s;
  for (int32_t i = 0; i < frames; ++i) {
    s.push_back(left);
    s.push_back(right);
  }
  return wav16(s, 2, rate);
}

// An MP3 of silent MPEG-1 layer III frames (128 kbit/s, 44100 Hz, stereo, 1152 samples
// each), with an ID3v1 tag when a title is given.
inline std::vector<uint8_t> silentMp3(int32_t frames, const std::string& title = std::string(),
                                      const std::string& artist = std::string()) {
  std::vector<uint8_t> b;
  for (int32_t f = 0; f < frames; ++f) {
    const size_t at = b.size();
    b.resize(at + 417, 0);
    b[at] = 0xFF;
    b[at + 1] = 0xFB;
    b[at + 2] = 0x90;
    b[at + 3] = 0x00;
  }
  if (!title.empty()) {
    std::vector<uint8_t> tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    std::memcpy(tag.data() + 3, title.data(), std::min<size_t>(30, title.size()));
    std::memcpy(tag.data() + 33, artist.data(), std::min<size_t>(30, artist.size()));
    tag[127] = 255;
    b.insert(b.end(), tag.begin(), tag.end());
  }
  return b;
}

// A sound file of tests/data/sound (made by the script there).
inline std::vector<uint8_t> fixture(const std::string& name) {
  std::ifstream in(std::string(EV_SOURCE_DIR) + "/tests/data/sound/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stereo decoder at 44100 Hz that repeats the given frames (left, right, left, ...) for
// `frames` frames, as a decoder of a broken file might give them. With a gate, every read
// first says it has begun and then waits until the gate opens.
class ScriptedDecoder : public loom::media::SoundDecoder {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool open = false;
    void waitUntilReading() {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [this] { return reading; });
    }
    void release() {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
      changed.notify_all();
    }
  };

  ScriptedDecoder(std::vector<float> pattern, int64_t frames, std::shared_ptr<Gate> gate = nullptr)
      : _pattern(std::move(pattern)), _gate(std::move(gate)) {
    _channels = 2;
    _rate = 44100;
    _frames = frames;
  }
  std::unique_ptr<SoundDecoder> reopen() const override {
    return std::make_unique<ScriptedDecoder>(_pattern, _frames, _gate);
  }
  bool seek(int64_t frame) override {
    _at = frame;
    return true;
  }
  int64_t read(float* out, int64_t count) override {
    if (_gate) {
      std::unique_lock<std::mutex> lock(_gate->mutex);
      _gate->reading = true;
      _gate->changed.notify_all();
      _gate->changed.wait(lock, [this] { return _gate->open; });
    }
    const int64_t n = std::min(count, _frames - _at);
    const size_t period = _pattern.size();
    for (int64_t i = 0; i < n * 2; ++i)
      out[i] = _pattern[static_cast<size_t>(_at * 2 + i) % period];
    _at += n;
    return n;
  }

 private:
  std::vector<float> _pattern;
  std::shared_ptr<Gate> _gate;
  int64_t _at = 0;
};

inline std::shared_ptr<const std::vector<uint8_t>> share(std::vector<uint8_t> bytes) {
  return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// Root mean square of one channel of interleaved stereo samples.
inline double rms(const std::vector<float>& stereo, int32_t channel, size_t from = 0,
                  size_t to = SIZE_MAX) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < stereo.size() / 2 && i < to; ++i, ++n) {
    const double v = stereo[i * 2 + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Sign changes from negative to positive on one channel: a tone's frequency times seconds.
inline int32_t upCrossings(const std::vector<float>& stereo, int32_t channel) {
  int32_t n = 0;
  for (size_t i = 1; i < stereo.size() / 2; ++i)
    if (stereo[(i - 1) * 2 + static_cast<size_t>(channel)] < 0 &&
        stereo[i * 2 + static_cast<size_t>(channel)] >= 0)
      ++n;
  return n;
}

// Every sample of `bytes` through the public decoding road (`SoundDecoder::open`, then reads of
// `piece` frames until one gives none); empty unless the bytes open as a `Decoder` and every
// frame they state comes out.
template <typename Decoder>
std::vector<float> decodeAll(const std::vector<uint8_t>& bytes, int64_t piece) {
  auto d = loom::media::SoundDecoder::open(share(bytes));
  if (!dynamic_cast<Decoder*>(d.get())) return {};
  std::vector<float> out(static_cast<size_t>(d->frames() * d->channels()));
  int64_t at = 0;
  while (int64_t n = d->read(out.data() + at * d->channels(), piece)) at += n;
  if (at != d->frames()) return {};
  return out;
}

}  // namespace soundtest
