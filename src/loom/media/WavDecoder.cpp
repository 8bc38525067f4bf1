#include "loom/media/WavDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace loom::media {

WavDecoder::~WavDecoder() {
  if (_data) SDL_FreeWAV(_data);
}

namespace {

uint32_t le32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// SDL's reader allocates what a chunk header states before it reads, so the chunk sizes are
// checked first. A data chunk that runs past the end of the file (a cut recording) is cut to
// the bytes there, in a copy; one that states over MAX_SECONDS, or any other chunk that runs
// past the end, refuses the file. Returns the bytes to hand to SDL, or none.
std::optional<std::vector<uint8_t>> checkedChunks(const std::vector<uint8_t>& b) {
  const size_t n = b.size();
  if (n < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> patched;
  uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= n) {
    const uint8_t* chunk = b.data() + at;
    const uint64_t length = le32(chunk + 4);
    const uint64_t room = n - at - 8;
    const bool data = std::memcmp(chunk, "data", 4) == 0;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 12 && room >= 12) byteRate = le32(chunk + 16);
    if (data && (byteRate == 0 || static_cast<double>(length) / byteRate > SoundDecoder::MAX_SECONDS))
      return std::nullopt;
    if (length > room) {
      if (!data) return std::nullopt;
      patched = b;
      putLe32(patched->data() + at + 4, static_cast<uint32_t>(room));
      putLe32(patched->data() + 4, static_cast<uint32_t>(n - 8));
      break;
    }
    if (data) break;
    at += 8 + length + (length & 1);
  }
  return patched ? std::move(patched) : std::optional<std::vector<uint8_t>>(b);
}

}  // namespace

std::unique_ptr<WavDecoder> WavDecoder::open(const Bytes& bytes) {
  if (!bytes || bytes->size() > 0x7fffffff) return nullptr;
  auto checked = checkedChunks(*bytes);
  if (!checked) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(checked->data(), static_cast<int>(checked->size()));
  if (!rw) return nullptr;
  std::unique_ptr<WavDecoder> d(new WavDecoder());
  SDL_AudioSpec wav;
  // A data chunk longer than the file is cut to what is there, never read past it.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropblock");
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &d->_data, &d->_size)) return nullptr;
  d->_format = wav.format;
  d->_sampleBytes = SDL_AUDIO_BITSIZE(wav.format) / 8;
  if (d->_sampleBytes != 1 && d->_sampleBytes != 2 && d->_sampleBytes != 4) return nullptr;
  d->_channels = wav.channels;
  d->_rate = wav.freq;
  if (d->_channels <= 0) return nullptr;
  d->_frames = d->_size / (static_cast<uint32_t>(d->_sampleBytes) * wav.channels);
  return d;
}

bool WavDecoder::seek(int64_t frame) {
  if (frame < 0 || frame > _frames) return false;
  _at = frame;
  return true;
}

int64_t WavDecoder::read(float* out, int64_t count) {
  const int64_t n = std::min(count, _frames - _at);
  if (n <= 0) return 0;
  const int64_t samples = n * _channels;
  const uint8_t* p = _data + _at * _channels * _sampleBytes;
  const bool big = SDL_AUDIO_ISBIGENDIAN(_format);
  for (int64_t i = 0; i < samples; ++i, p += _sampleBytes) {
    uint32_t raw = 0;
    for (int32_t b = 0; b < _sampleBytes; ++b)
      raw |= static_cast<uint32_t>(p[big ? _sampleBytes - 1 - b : b]) << (8 * b);
    float v;
    if (SDL_AUDIO_ISFLOAT(_format)) {
      std::memcpy(&v, &raw, sizeof v);
      if (!std::isfinite(v)) v = 0;  // a broken file; the mixer sums finite numbers only
      v = std::clamp(v, -1.0f, 1.0f);
    } else if (_sampleBytes == 1) {
      v = SDL_AUDIO_ISSIGNED(_format) ? static_cast<int8_t>(raw) / 128.0f
                                      : (static_cast<int32_t>(raw) - 128) / 128.0f;
    } else if (_sampleBytes == 2) {
      v = static_cast<int16_t>(raw) / 32768.0f;
    } else {
      v = static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
    out[i] = v;
  }
  _at += n;
  return n;
}

}  // namespace loom::media
