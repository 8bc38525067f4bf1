#include "loom/media/WavDecoder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace loom::media {

WavDecoder::~WavDecoder() {
  if (_data) SDL_FreeWAV(_data);
}

std::unique_ptr<WavDecoder> WavDecoder::open(const Bytes& bytes) {
  if (!bytes || bytes->size() > 0x7fffffff) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (!rw) return nullptr;
  std::unique_ptr<WavDecoder> d(new WavDecoder());
  SDL_AudioSpec spec;
  // A data chunk longer than the file is cut to what is there, never read past it.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropblock");
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &d->_data, &d->_size)) return nullptr;
  d->_format = spec.format;
  d->_sampleBytes = SDL_AUDIO_BITSIZE(spec.format) / 8;
  if (d->_sampleBytes != 1 && d->_sampleBytes != 2 && d->_sampleBytes != 4) return nullptr;
  d->_channels = spec.channels;
  d->_rate = spec.freq;
  if (d->_channels <= 0) return nullptr;
  d->_frames = d->_size / (static_cast<uint32_t>(d->_sampleBytes) * spec.channels);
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
