#include "loom/media/Voice.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "loom/media/Mixer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LOOM_VOICE_SSE2 1
#endif

namespace loom::media {

namespace {

constexpr int32_t kChunk = Mixer::BLOCK;

// A decoded sample as the mix takes it: NaN and the infinities (a broken file, a decoder's
// fault) become silence, and the rest is kept within -1 .. 1, so one bad voice can never
// spoil the sum of the others.
inline float clean(float v) {
  if ((std::bit_cast<uint32_t>(v) & 0x7f800000u) == 0x7f800000u) return 0;
  return std::min(std::max(v, -1.0f), 1.0f);
}

// Adds `frames` stereo frames of `src`, cleaned and scaled by the two gains, into `out`, and
// raises the two peaks to the largest level added.
void addSpan(float* out, const float* src, int32_t frames, float gainLeft, float gainRight,
             float& peakLeft, float& peakRight) {
  int32_t i = 0;
#if defined(LOOM_VOICE_SSE2)
  // Two frames a step; the same operations as `clean` below, lane by lane.
  const __m128 gains = _mm_setr_ps(gainLeft, gainRight, gainLeft, gainRight);
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 minusOne = _mm_set1_ps(-1.0f);
  __m128 peaks = _mm_setzero_ps();
  for (; i + 2 <= frames; i += 2) {
    __m128 v = _mm_loadu_ps(src + i * 2);
    const __m128i bits = _mm_castps_si128(v);
    const __m128 bad = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent));
    v = _mm_andnot_ps(bad, v);
    v = _mm_min_ps(_mm_max_ps(v, minusOne), one);
    v = _mm_mul_ps(v, gains);
    _mm_storeu_ps(out + i * 2, _mm_add_ps(_mm_loadu_ps(out + i * 2), v));
    peaks = _mm_max_ps(peaks, _mm_and_ps(v, magnitude));
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peaks);
  peakLeft = std::max({peakLeft, lanes[0], lanes[2]});
  peakRight = std::max({peakRight, lanes[1], lanes[3]});
#endif
  for (; i < frames; ++i) {
    const float l = clean(src[i * 2]) * gainLeft;
    const float r = clean(src[i * 2 + 1]) * gainRight;
    out[i * 2] += l;
    out[i * 2 + 1] += r;
    peakLeft = std::max(peakLeft, std::fabs(l));
    peakRight = std::max(peakRight, std::fabs(r));
  }
}

}  // namespace

Voice::Voice(std::unique_ptr<SoundDecoder> decoder, int64_t startFrame, int32_t loops)
    : _decoder(std::move(decoder)),
      _startFrame(std::max<int64_t>(0, startFrame)),
      _loopsLeft(std::max(0, loops)) {
  _startSeconds = static_cast<double>(_startFrame) / _decoder->rate();
  _block.resize(static_cast<size_t>(kChunk) * 2);
  // A stereo file at the mixer's rate decodes straight into the block.
  const bool direct = _decoder->channels() == 2 && _decoder->rightChannel() == 1;
  if (!direct) _decoded.resize(static_cast<size_t>(kChunk) * _decoder->channels());
  if (_decoder->rate() != Mixer::RATE) {
    _stereo.resize(static_cast<size_t>(kChunk) * 2);
    _resampler = SDL_NewAudioStream(AUDIO_F32SYS, 2, _decoder->rate(), AUDIO_F32SYS, 2,
                                    Mixer::RATE);
  }
  // A start at or past the end plays nothing and completes at once.
  if (_startFrame >= _decoder->frames() || !_decoder->seek(_startFrame)) {
    _renderEnded = true;
    _finished = true;
  }
}

Voice::~Voice() {
  if (_resampler) SDL_FreeAudioStream(_resampler);
}

double Voice::position() const {
  return _startSeconds + static_cast<double>(_played) / Mixer::RATE;
}

int32_t Voice::decodeStereo(float* out, int32_t frames) {
  if (_decoded.empty()) return static_cast<int32_t>(_decoder->read(out, frames));
  const int32_t channels = _decoder->channels();
  const int32_t got = static_cast<int32_t>(_decoder->read(_decoded.data(), frames));
  const int32_t right = _decoder->rightChannel();
  for (int32_t i = 0; i < got; ++i) {
    out[i * 2] = _decoded[i * channels];
    out[i * 2 + 1] = _decoded[i * channels + right];
  }
  return got;
}

int32_t Voice::pull(int32_t frames) {
  if (!_resampler) {
    int32_t done = 0;
    while (done < frames) {
      const int32_t got = decodeStereo(_block.data() + done * 2, frames - done);
      if (got <= 0) break;
      done += got;
    }
    return done;
  }
  const int bytesWanted = frames * 2 * static_cast<int>(sizeof(float));
  while (SDL_AudioStreamAvailable(_resampler) < bytesWanted && !_flushed) {
    const int32_t got = decodeStereo(_stereo.data(), kChunk);
    if (got > 0) {
      SDL_AudioStreamPut(_resampler, _stereo.data(), got * 2 * static_cast<int>(sizeof(float)));
      _decodedFrames += got;
    } else {
      // SDL's flush keeps back the last few hundred frames: silence after the end pushes
      // them out, and the output is cut at the length the input gives.
      std::fill(_stereo.begin(), _stereo.end(), 0.0f);
      SDL_AudioStreamPut(_resampler, _stereo.data(), kChunk * 2 * static_cast<int>(sizeof(float)));
      SDL_AudioStreamFlush(_resampler);
      _flushed = true;
      _limit = (_decodedFrames * Mixer::RATE + _decoder->rate() - 1) / _decoder->rate();
    }
  }
  const int n = SDL_AudioStreamGet(_resampler, _block.data(), bytesWanted);
  int32_t got = n > 0 ? n / (2 * static_cast<int>(sizeof(float))) : 0;
  if (_flushed) got = static_cast<int32_t>(std::clamp<int64_t>(_limit - _renderPlayed, 0, got));
  return got;
}

void Voice::takeTransform() {
  const double v = volume;
  _gainLeft = static_cast<float>(v * (pan > 0 ? 1 - pan : 1));
  _gainRight = static_cast<float>(v * (pan < 0 ? 1 + pan : 1));
}

void Voice::render(float* out, int32_t frames) {
  float peakLeft = 0, peakRight = 0;
  int32_t done = 0;
  while (done < frames && !_renderEnded) {
    const int32_t want = std::min(frames - done, kChunk);
    const int32_t got = pull(want);
    addSpan(out + done * 2, _block.data(), got, _gainLeft, _gainRight, peakLeft, peakRight);
    done += got;
    _renderPlayed += got;
    if (got < want) {
      if (_loopsLeft > 0 && _decoder->seek(_startFrame)) {
        --_loopsLeft;
        _renderPlayed = 0;
        _flushed = false;
        _decodedFrames = 0;
        if (_resampler) SDL_AudioStreamClear(_resampler);
        if (got == 0 && _decoder->frames() == 0) _renderEnded = true;
      } else {
        _renderEnded = true;
      }
    }
  }
  _renderLeftPeak = peakLeft;
  _renderRightPeak = peakRight;
}

void Voice::publish() {
  _played = _renderPlayed;
  _finished = _renderEnded;
  _leftPeak = _renderLeftPeak;
  _rightPeak = _renderRightPeak;
}

void Voice::mixInto(float* out, int32_t frames) {
  takeTransform();
  render(out, frames);
  publish();
}

}  // namespace loom::media
