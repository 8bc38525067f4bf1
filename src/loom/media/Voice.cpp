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

// Adds `frames` stereo frames of `src`, scaled by the two gains, into `out`, and raises the
// two peaks to the largest level added. Samples are cleaned first unless `inRange` says the
// decoder only gives finite ones within -1 .. 1 (where cleaning changes nothing).
void addSpanPlain(float* out, const float* src, int32_t frames, float gainLeft, float gainRight,
                  bool inRange, float& peakLeft, float& peakRight) {
  for (int32_t i = 0; i < frames; ++i) {
    const float l = (inRange ? src[i * 2] : clean(src[i * 2])) * gainLeft;
    const float r = (inRange ? src[i * 2 + 1] : clean(src[i * 2 + 1])) * gainRight;
    out[i * 2] += l;
    out[i * 2 + 1] += r;
    peakLeft = std::max(peakLeft, std::fabs(l));
    peakRight = std::max(peakRight, std::fabs(r));
  }
}

#if defined(LOOM_VOICE_SSE2)

bool hasAvx2() {
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return yes;
}

// The same operations as `clean`, lane by lane.
inline __m128 cleaned(__m128 v) {
  const __m128i exponent = _mm_set1_epi32(0x7f800000);
  const __m128 bad = _mm_castsi128_ps(
      _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent));
  v = _mm_andnot_ps(bad, v);
  return _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
}

__attribute__((target("avx2"))) inline __m256 cleaned(__m256 v) {
  const __m256i exponent = _mm256_set1_epi32(0x7f800000);
  const __m256 bad = _mm256_castsi256_ps(
      _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_castps_si256(v), exponent), exponent));
  v = _mm256_andnot_ps(bad, v);
  return _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-1.0f)), _mm256_set1_ps(1.0f));
}

// Four frames a step.
__attribute__((target("avx2"))) int32_t addSpanAvx2(float* out, const float* src, int32_t frames,
                                                   float gainLeft, float gainRight, bool inRange,
                                                   float& peakLeft, float& peakRight) {
  const __m256 gains = _mm256_setr_ps(gainLeft, gainRight, gainLeft, gainRight, gainLeft,
                                      gainRight, gainLeft, gainRight);
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  __m256 peaks = _mm256_setzero_ps();
  int32_t i = 0;
  for (; i + 4 <= frames; i += 4) {
    __m256 v = _mm256_loadu_ps(src + i * 2);
    if (!inRange) v = cleaned(v);
    v = _mm256_mul_ps(v, gains);
    _mm256_storeu_ps(out + i * 2, _mm256_add_ps(_mm256_loadu_ps(out + i * 2), v));
    peaks = _mm256_max_ps(peaks, _mm256_and_ps(v, magnitude));
  }
  const __m128 halves = _mm_max_ps(_mm256_castps256_ps128(peaks), _mm256_extractf128_ps(peaks, 1));
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, halves);
  peakLeft = std::max({peakLeft, lanes[0], lanes[2]});
  peakRight = std::max({peakRight, lanes[1], lanes[3]});
  return i;
}

// Two frames a step.
int32_t addSpanSse2(float* out, const float* src, int32_t frames, float gainLeft, float gainRight,
                    bool inRange, float& peakLeft, float& peakRight) {
  const __m128 gains = _mm_setr_ps(gainLeft, gainRight, gainLeft, gainRight);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 peaks = _mm_setzero_ps();
  int32_t i = 0;
  for (; i + 2 <= frames; i += 2) {
    __m128 v = _mm_loadu_ps(src + i * 2);
    if (!inRange) v = cleaned(v);
    v = _mm_mul_ps(v, gains);
    _mm_storeu_ps(out + i * 2, _mm_add_ps(_mm_loadu_ps(out + i * 2), v));
    peaks = _mm_max_ps(peaks, _mm_and_ps(v, magnitude));
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peaks);
  peakLeft = std::max({peakLeft, lanes[0], lanes[2]});
  peakRight = std::max({peakRight, lanes[1], lanes[3]});
  return i;
}

#endif

void addSpan(float* out, const float* src, int32_t frames, float gainLeft, float gainRight,
             bool inRange, float& peakLeft, float& peakRight) {
  int32_t i = 0;
#if defined(LOOM_VOICE_SSE2)
  i = hasAvx2() ? addSpanAvx2(out, src, frames, gainLeft, gainRight, inRange, peakLeft, peakRight)
                : addSpanSse2(out, src, frames, gainLeft, gainRight, inRange, peakLeft, peakRight);
#endif
  addSpanPlain(out + i * 2, src + i * 2, frames - i, gainLeft, gainRight, inRange, peakLeft,
               peakRight);
}

}  // namespace

Voice::Voice(std::unique_ptr<SoundDecoder> decoder, int64_t startFrame, int32_t loops)
    : _decoder(std::move(decoder)),
      _startFrame(std::max<int64_t>(0, startFrame)),
      _loopsLeft(std::max(0, loops)) {
  _startSeconds = static_cast<double>(_startFrame) / _decoder->rate();
  _block.resize(static_cast<size_t>(kChunk) * 2);
  // SDL's resampler can overshoot a little: its output is cleaned whatever the decoder gives.
  _inRange = _decoder->samplesInRange() && _decoder->rate() == Mixer::RATE;
  // A stereo file at the mixer's rate decodes straight into the block.
  const bool direct = _decoder->channels() == 2 && _decoder->rightChannel() == 1;
  if (!direct) _decoded.resize(static_cast<size_t>(kChunk) * _decoder->channels());
  if (_decoder->rate() != Mixer::RATE) {
    _stereo.resize(static_cast<size_t>(kChunk) * 2);
    _resampler = SDL_NewAudioStream(AUDIO_F32SYS, 2, _decoder->rate(), AUDIO_F32SYS, 2,
                                    Mixer::RATE);
  }
  // A decoder just opened stands at the start: a seek there only readies it early (for Vorbis
  // the whole synthesis set-up, on the caller's thread), as its first read does anyway.
  if (_startFrame == 0 && _decoder->frames() > 0) return;
  begin();
}

void Voice::begin() {
  // A start at or past the end plays nothing and completes at once.
  if (_startFrame >= _decoder->frames() || !_decoder->seek(_startFrame)) {
    _renderEnded = true;
    _finished = true;
  }
}

void Voice::restart(int64_t startFrame, int32_t loops) {
  _startFrame = std::max<int64_t>(0, startFrame);
  _startSeconds = static_cast<double>(_startFrame) / _decoder->rate();
  _loopsLeft = std::max(0, loops);
  volume = 1;
  pan = 0;
  stopped = false;
  _flushed = false;
  _decodedFrames = 0;
  _limit = 0;
  _renderPlayed = 0;
  _renderEnded = false;
  _gainLeft = _gainRight = 1;
  _renderLeftPeak = _renderRightPeak = 0;
  _played = 0;
  _finished = false;
  _leftPeak = _rightPeak = 0;
  if (_resampler) SDL_AudioStreamClear(_resampler);
  begin();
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
    addSpan(out + done * 2, _block.data(), got, _gainLeft, _gainRight, _inRange, peakLeft,
            peakRight);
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
