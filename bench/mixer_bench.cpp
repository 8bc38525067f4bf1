// The platform mixer with 64 playing Ogg Vorbis voices (one 20-second stereo 44100 Hz file,
// each voice from its own start), mixed into 1024-frame blocks: decoding while playing,
// volume and pan, summing and clamping. Reports the time per block and, as "realtime_share",
// the part of the block's own playing time (1024 / 44100 s) that mixing it takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "loom/media/Mixer.h"
#include "loom/media/VorbisEncoder.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"

namespace {

std::vector<uint8_t> music() {
  constexpr int rate = 44100;
  constexpr int seconds = 20;
  std::vector<float> pcm(static_cast<size_t>(rate) * seconds * 2);
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Two drifting tones and a beat, so the encoder has something to work on.
    const double v = 0.3 * std::sin(2 * std::numbers::pi * (220 + 20 * std::sin(t)) * t) +
                     0.2 * std::sin(2 * std::numbers::pi * 330 * t) *
                         (std::fmod(t, 0.5) < 0.1 ? 1.0 : 0.3);
    pcm[i * 2] = static_cast<float>(v);
    pcm[i * 2 + 1] = static_cast<float>(v * 0.8);
  }
  return loom::media::VorbisEncoder::encode(pcm, 2, rate);
}

void BM_Mix64VorbisVoices(benchmark::State& state) {
  using loom::media::Mixer;
  auto& mixer = Mixer::shared();
  mixer.reset();
  mixer.setManual(true);
  auto sound = vellum::core::make<vellum::media::Sound>(music());
  std::vector<vellum::core::Ref<vellum::media::SoundChannel>> channels;
  for (int i = 0; i < 64; ++i) {
    auto t = vellum::core::make<vellum::media::SoundTransform>(0.05, (i % 9 - 4) / 4.0);
    channels.push_back(sound->play(i * 0.25, 1000, t));
  }
  std::vector<float> block(Mixer::BLOCK * 2);
  for (auto _ : state) {
    mixer.mix(block.data(), Mixer::BLOCK);
    benchmark::DoNotOptimize(block.data());
  }
  const double blockSeconds = static_cast<double>(Mixer::BLOCK) / Mixer::RATE;
  state.counters["realtime_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * blockSeconds, benchmark::Counter::kIsRate |
                                                                  benchmark::Counter::kInvert);
  state.counters["voices"] = static_cast<double>(mixer.voiceCount());
  for (auto& c : channels) c->stop();
  mixer.reset();
}

}  // namespace

BENCHMARK(BM_Mix64VorbisVoices)->Unit(benchmark::kMicrosecond);
