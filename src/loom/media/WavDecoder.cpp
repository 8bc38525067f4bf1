#include "loom/media/WavDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace loom::media {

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
  uint8_t* data = nullptr;
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &data, &d->_size)) return nullptr;
  d->_data = std::shared_ptr<const uint8_t>(data, [](const uint8_t* p) {
    SDL_FreeWAV(const_cast<uint8_t*>(p));
  });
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

std::unique_ptr<SoundDecoder> WavDecoder::reopen() const {
  std::unique_ptr<WavDecoder> d(new WavDecoder());
  d->_channels = _channels;
  d->_rate = _rate;
  d->_frames = _frames;
  d->_data = _data;
  d->_size = _size;
  d->_format = _format;
  d->_sampleBytes = _sampleBytes;
  return d;
}

bool WavDecoder::samplesInRange() const {
  return !SDL_AUDIO_ISFLOAT(_format);
}

namespace {

// One loop per sample format, so the common ones compile to straight conversions.
template <typename Sample>
void convert(const uint8_t* p, float* out, int64_t n, bool swap, float scale, float offset) {
  for (int64_t i = 0; i < n; ++i) {
    Sample raw;
    std::memcpy(&raw, p + i * static_cast<int64_t>(sizeof raw), sizeof raw);
    if (swap) {
      if constexpr (sizeof raw == 2) raw = static_cast<Sample>(__builtin_bswap16(static_cast<uint16_t>(raw)));
      if constexpr (sizeof raw == 4) raw = static_cast<Sample>(__builtin_bswap32(static_cast<uint32_t>(raw)));
    }
    out[i] = (static_cast<float>(raw) + offset) * scale;
  }
}

// The usual format, little-endian 16-bit, on its own and in wider registers where there are.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void convert16(const uint8_t* p, float* out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    int16_t raw;
    std::memcpy(&raw, p + i * 2, 2);
    out[i] = static_cast<float>(raw) * (1 / 32768.0f);
  }
}

}  // namespace

int64_t WavDecoder::read(float* out, int64_t count) {
  const int64_t n = std::min(count, _frames - _at);
  if (n <= 0) return 0;
  const int64_t samples = n * _channels;
  const uint8_t* p = _data.get() + _at * _channels * _sampleBytes;
  // Samples are stored little-endian unless the format says otherwise; SDL's own byte order
  // is the machine's.
  const bool swap = SDL_AUDIO_ISBIGENDIAN(_format) != (SDL_BYTEORDER == SDL_BIG_ENDIAN);
  const bool isSigned = SDL_AUDIO_ISSIGNED(_format);
  if (SDL_AUDIO_ISFLOAT(_format)) {
    // The bits as they are: the mixer drops what is no number.
    for (int64_t i = 0; i < samples; ++i) {
      uint32_t raw;
      std::memcpy(&raw, p + i * 4, 4);
      if (swap) raw = __builtin_bswap32(raw);
      std::memcpy(out + i, &raw, 4);
    }
  } else if (_sampleBytes == 1) {
    if (isSigned)
      convert<int8_t>(p, out, samples, false, 1 / 128.0f, 0);
    else
      convert<uint8_t>(p, out, samples, false, 1 / 128.0f, -128);
  } else if (_sampleBytes == 2) {
    if (isSigned && !swap)
      convert16(p, out, samples);
    else if (isSigned)
      convert<int16_t>(p, out, samples, swap, 1 / 32768.0f, 0);
    else
      convert<uint16_t>(p, out, samples, swap, 1 / 32768.0f, -32768);
  } else {
    // Through double: a 32-bit sample has more bits than a float's mantissa.
    for (int64_t i = 0; i < samples; ++i) {
      uint32_t raw;
      std::memcpy(&raw, p + i * 4, 4);
      if (swap) raw = __builtin_bswap32(raw);
      const double v = isSigned ? static_cast<int32_t>(raw) : static_cast<double>(raw) - 2147483648.0;
      out[i] = static_cast<float>(v / 2147483648.0);
    }
  }
  _at += n;
  return n;
}

}  // namespace loom::media
