#include "loom/media/Voice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "loom/media/Mixer.h"

namespace loom::media {

namespace {

constexpr int32_t kChunk = Mixer::BLOCK;

}  // namespace

Voice::Voice(std::unique_ptr<SoundDecoder> decoder, int64_t startFrame, int32_t loops)
    : _decoder(std::move(decoder)),
      _startFrame(std::max<int64_t>(0, startFrame)),
      _loopsLeft(std::max(0, loops)) {
  _startSeconds = static_cast<double>(_startFrame) / _decoder->rate();
  _decoded.resize(static_cast<size_t>(kChunk) * _decoder->channels());
  _stereo.resize(static_cast<size_t>(kChunk) * 2);
  _block.resize(static_cast<size_t>(kChunk) * 2);
  if (_decoder->rate() != Mixer::RATE)
    _resampler = SDL_NewAudioStream(AUDIO_F32SYS, 2, _decoder->rate(), AUDIO_F32SYS, 2,
                                    Mixer::RATE);
  // A start at or past the end plays nothing and completes at once.
  if (_startFrame >= _decoder->frames() || !_decoder->seek(_startFrame)) _finished = true;
}

Voice::~Voice() {
  if (_resampler) SDL_FreeAudioStream(_resampler);
}

double Voice::position() const {
  return _startSeconds + static_cast<double>(_played) / Mixer::RATE;
}

int32_t Voice::decodeStereo(int32_t frames) {
  const int32_t channels = _decoder->channels();
  const int32_t got = static_cast<int32_t>(_decoder->read(_decoded.data(), frames));
  const int32_t right = _decoder->rightChannel();
  for (int32_t i = 0; i < got; ++i) {
    _stereo[i * 2] = _decoded[i * channels];
    _stereo[i * 2 + 1] = _decoded[i * channels + right];
  }
  return got;
}

int32_t Voice::pull(float* out, int32_t frames) {
  if (!_resampler) {
    int32_t done = 0;
    while (done < frames) {
      int32_t got = decodeStereo(frames - done);
      if (got <= 0) break;
      std::copy(_stereo.begin(), _stereo.begin() + got * 2, out + done * 2);
      done += got;
    }
    return done;
  }
  const int bytesWanted = frames * 2 * static_cast<int>(sizeof(float));
  while (SDL_AudioStreamAvailable(_resampler) < bytesWanted && !_flushed) {
    int32_t got = decodeStereo(kChunk);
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
  int n = SDL_AudioStreamGet(_resampler, out, bytesWanted);
  int32_t got = n > 0 ? n / (2 * static_cast<int>(sizeof(float))) : 0;
  if (_flushed) got = static_cast<int32_t>(std::clamp<int64_t>(_limit - _played, 0, got));
  return got;
}

void Voice::mixInto(float* out, int32_t frames) {
  const double v = volume;
  const float gl = static_cast<float>(v * (pan > 0 ? 1 - pan : 1));
  const float gr = static_cast<float>(v * (pan < 0 ? 1 + pan : 1));
  float peakL = 0, peakR = 0;
  int32_t done = 0;
  while (done < frames && !_finished) {
    const int32_t want = std::min(frames - done, kChunk);
    int32_t got = pull(_block.data(), want);
    for (int32_t i = 0; i < got; ++i) {
      const float l = _block[i * 2] * gl;
      const float r = _block[i * 2 + 1] * gr;
      out[(done + i) * 2] += l;
      out[(done + i) * 2 + 1] += r;
      peakL = std::max(peakL, std::fabs(l));
      peakR = std::max(peakR, std::fabs(r));
    }
    done += got;
    _played += got;
    if (got < want) {
      if (_loopsLeft > 0 && _decoder->seek(_startFrame)) {
        --_loopsLeft;
        _played = 0;
        _flushed = false;
        _decodedFrames = 0;
        if (_resampler) SDL_AudioStreamClear(_resampler);
        if (got == 0 && _decoder->frames() == 0) _finished = true;
      } else {
        _finished = true;
      }
    }
  }
  _leftPeak = peakL;
  _rightPeak = peakR;
}

}  // namespace loom::media
