#include "loom/media/Mixer.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "loom/media/Voice.h"

namespace loom::media {

Mixer& Mixer::shared() {
  // Never destroyed: the audio thread may still run while statics go away at exit.
  static Mixer* mixer = new Mixer();
  return *mixer;
}

Mixer::Mixer() {
  // A frame's mix never grows them: a block at most, and the voices of a busy battle.
  _scratch.reserve(static_cast<size_t>(BLOCK) * CHANNELS);
  _mixed.reserve(MIXED_ROOM);
}

void Mixer::add(const std::shared_ptr<Voice>& voice) {
  std::lock_guard<std::mutex> lock(_mutex);
  _voices.push_back(voice);
  // Room for every voice to end before the next dispatch, in both lists of ended voices, so
  // neither the mixing nor a completion grows them. The dispatch's own list is walked while a
  // completion starts a voice: it is made room for when that dispatch ends.
  _endedRoom = std::max(_endedRoom, _voices.size() + _ended.size());
  _ended.reserve(_endedRoom);
  if (!_dispatching) _dispatchEnded.reserve(_endedRoom);
}

void Mixer::remove(const std::shared_ptr<Voice>& voice) {
  std::lock_guard<std::mutex> lock(_mutex);
  voice->stopped = true;
  _voices.erase(std::remove(_voices.begin(), _voices.end(), voice), _voices.end());
}

size_t Mixer::voiceCount() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _voices.size();
}

void Mixer::mix(float* out, int32_t frames) {
  std::lock_guard<std::mutex> mixing(_mixing);
  for (int32_t at = 0; at < frames; at += BLOCK)
    mixBlock(out + static_cast<size_t>(at) * CHANNELS, std::min(BLOCK, frames - at));
}

void Mixer::mixBlock(float* out, int32_t frames) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _mixed.assign(_voices.begin(), _voices.end());
    for (auto& v : _mixed) v->takeTransform();
  }
  const size_t samples = static_cast<size_t>(frames) * CHANNELS;
  std::fill(out, out + samples, 0.0f);
  for (auto& v : _mixed) v->render(out, frames);
  // Each voice adds samples within -1 .. 1 at a volume of at most a thousand: the sum is finite.
  // Loud moments (a zap over blows and deaths) sum past full scale: above the knee the sum is
  // bent smoothly under the ceiling instead of cut flat at 1, and what lies below is untouched.
  for (size_t i = 0; i < samples; ++i) {
    const float v = out[i];
    const float size = std::abs(v);
    if (size <= KNEE) continue;
    const float bent = KNEE + (CEILING - KNEE) * std::tanh((size - KNEE) / (CEILING - KNEE));
    out[i] = v < 0 ? -bent : bent;
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& v : _mixed) {
      // Stopped while the block was made: it left the list and does not complete.
      if (v->stopped) continue;
      v->publish();
      if (v->finished()) {
        auto at = std::find(_voices.begin(), _voices.end(), v);
        if (at != _voices.end()) _voices.erase(at);
        _ended.push_back(v);
      }
    }
  }
  _mixed.clear();
}

void Mixer::callback(void* mixer, uint8_t* stream, int len) {
  auto* self = static_cast<Mixer*>(mixer);
  const int32_t frames = len / static_cast<int>(sizeof(float) * CHANNELS);
  bool manual;
  {
    std::lock_guard<std::mutex> lock(self->_mutex);
    manual = self->_manual;
  }
  if (manual) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  self->mix(reinterpret_cast<float*>(stream), frames);
}

namespace {

// While SDL probes for a device, ALSA reports a missing card in eight lines of its own.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool noDevice() {
  snd_lib_error_set_handler(nullptr);
  static bool said = false;
  if (!said) std::fprintf(stderr, "no sound device: running without sound\n");
  said = true;
  return false;
}

}  // namespace

bool Mixer::openDevice() {
  if (_device) return true;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) return false;
  snd_lib_error_set_handler(&quietAlsa);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return noDevice();
  _audioStarted = true;
  SDL_AudioSpec want{};
  want.freq = RATE;
  want.format = AUDIO_F32SYS;
  want.channels = CHANNELS;
  want.samples = BLOCK;
  want.callback = &Mixer::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the hardware takes.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!_device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioStarted = false;
    return noDevice();
  }
  snd_lib_error_set_handler(nullptr);
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void Mixer::closeDevice() {
  if (_device) SDL_CloseAudioDevice(_device);
  _device = 0;
  if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _audioStarted = false;
  std::lock_guard<std::mutex> lock(_mutex);
  _clockStarted = false;
}

void Mixer::setManual(bool manual) {
  std::lock_guard<std::mutex> lock(_mutex);
  _manual = manual;
  _clockStarted = false;
}

void Mixer::advance(int64_t frames) {
  std::lock_guard<std::mutex> mixing(_mixing);
  while (frames > 0) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(frames, BLOCK));
    _scratch.resize(static_cast<size_t>(n) * CHANNELS);
    mixBlock(_scratch.data(), n);
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (_capturing) _captured.insert(_captured.end(), _scratch.begin(), _scratch.end());
    }
    frames -= n;
  }
}

void Mixer::frame(int64_t clockMs) {
  if (manual()) {
    int64_t frames = 0;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (!_clockStarted || clockMs < _clockMs) {
        _clockStarted = true;
        _clockMs = clockMs;
        _framesDone = 0;
      }
      // Whole frames of the time since the clock started, so no fraction is lost.
      const int64_t due = (clockMs - _clockMs) * RATE / 1000;
      frames = due - _framesDone;
      _framesDone = due;
      if (frames > static_cast<int64_t>(MAX_FRAME_MS) * RATE / 1000) {
        // A jump: one block, and the clock starts again from here.
        frames = BLOCK;
        _clockMs = clockMs;
        _framesDone = 0;
      }
    }
    advance(frames);
  }
  dispatchPending();
}

void Mixer::setCapture(bool on) {
  std::lock_guard<std::mutex> lock(_mutex);
  _capturing = on;
  _captured.clear();
}

std::vector<float> Mixer::takeCaptured() {
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<float> out;
  out.swap(_captured);
  return out;
}

void Mixer::post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(_mutex);
  _posted.push_back(std::move(task));
}

void Mixer::dispatchPending() {
  // A completion that dispatches again gets lists of its own.
  std::vector<std::shared_ptr<Voice>> nestedEnded;
  std::vector<std::function<void()>> nestedPosted;
  const bool nested = _dispatching;
  auto& ended = nested ? nestedEnded : _dispatchEnded;
  auto& posted = nested ? nestedPosted : _dispatchPosted;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_ended.empty() && _posted.empty()) return;
    ended.swap(_ended);
    posted.swap(_posted);
  }
  _dispatching = true;
  for (auto& task : posted) task();
  for (auto& voice : ended) {
    // A voice stopped after it ended, but before this dispatch, does not complete.
    if (voice->stopped || !voice->onComplete) {
      voice->keepAlive = nullptr;
      continue;
    }
    auto done = std::move(voice->onComplete);
    voice->onComplete = nullptr;
    // Held through the completion, which may release the voice's own hold (a stop) or start
    // the voice again (a new hold).
    auto keep = voice->keepAlive;
    const void* outer = _completing;
    _completing = keep.get();
    done();
    _completing = outer;
    if (!voice->onComplete) voice->keepAlive = nullptr;
  }
  _dispatching = nested;
  posted.clear();
  ended.clear();
  if (!nested) ended.reserve(_endedRoom);
}

void Mixer::reset() {
  std::vector<std::shared_ptr<Voice>> dropped;
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    dropped.swap(_voices);
    dropped.insert(dropped.end(), _ended.begin(), _ended.end());
    for (auto& v : dropped) v->stopped = true;
    _ended.clear();
    posted.swap(_posted);
    _captured.clear();
    _capturing = false;
    _clockStarted = false;
  }
  // Outside the lock: a voice's completion may hold a channel whose release reaches back here.
  for (auto& v : dropped) {
    v->onComplete = nullptr;
    v->keepAlive = nullptr;
  }
}

}  // namespace loom::media
