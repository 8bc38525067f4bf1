// The platform mixer with 64 playing voices of one 20-second stereo 44100 Hz piece (each voice
// from its own start, its own volume and pan), mixed into 1024-frame blocks: decoding while
// playing, volume and pan, summing and clamping.
//
// Rows: 64 WAV voices; the plain loop that only sums the same samples, already decoded as
// floats (the peer of the WAV row); 64 Ogg Vorbis voices, with "cpu_per_voice_second", the
// seconds of CPU one voice takes for a second of sound; and the longest wait of a main-thread
// sound call while another thread mixes 64 Vorbis voices without pause ("max_wait_us", and
// how many calls waited over 100 us and over 1 ms against "blocks_mixed").
// "realtime_share" is the part of the block's own playing time (1024 / 44100 s) that mixing
// it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "BenchCounters.h"
#include "loom/media/Mixer.h"
#include "loom/media/VorbisEncoder.h"
#include "vellum/media/Sound.h"
#include "vellum/media/SoundChannel.h"
#include "vellum/media/SoundTransform.h"

namespace {

using loom::media::Mixer;
using vellum::core::make;
using vellum::core::Ref;

constexpr int kVoices = 64;
constexpr int kRate = 44100;
constexpr int kSeconds = 20;

// Two drifting tones and a beat, so the encoder has something to work on.
const std::vector<float>& piece() {
  static const std::vector<float> pcm = [] {
    std::vector<float> out(static_cast<size_t>(kRate) * kSeconds * 2);
    for (size_t i = 0; i < out.size() / 2; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double v = 0.3 * std::sin(2 * std::numbers::pi * (220 + 20 * std::sin(t)) * t) +
                       0.2 * std::sin(2 * std::numbers::pi * 330 * t) *
                           (std::fmod(t, 0.5) < 0.1 ? 1.0 : 0.3);
      out[i * 2] = static_cast<float>(v);
      out[i * 2 + 1] = static_cast<float>(v * 0.8);
    }
    return out;
  }();
  return pcm;
}

int16_t toInt16(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// The piece as a 16-bit PCM WAV file.
std::vector<uint8_t> pieceWav() {
  const auto& pcm = piece();
  std::vector<uint8_t> b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put(36 + data, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4), put(1, 2), put(2, 2), put(kRate, 4), put(kRate * 4, 4), put(4, 2), put(16, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(data, 4);
  for (float v : pcm) put(static_cast<uint16_t>(toInt16(v)), 2);
  return b;
}

// 64 voices of the sound, each from its own start with its own volume and pan.
std::vector<Ref<vellum::media::SoundChannel>> playVoices(const Ref<vellum::media::Sound>& sound) {
  std::vector<Ref<vellum::media::SoundChannel>> channels;
  for (int i = 0; i < kVoices; ++i) {
    auto t = make<vellum::media::SoundTransform>(0.05, (i % 9 - 4) / 4.0);
    channels.push_back(sound->play(i * 0.25, 1000, t));
  }
  return channels;
}

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"blocks_mixed", "cpu_per_voice_second", "max_wait_us", "realtime_share", "voices", "waits_over_100us", "waits_over_1ms"};

void reportBlocks(benchmark::State& state) {
  const double blockSeconds = static_cast<double>(Mixer::BLOCK) / Mixer::RATE;
  state.counters["realtime_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * blockSeconds,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void mixVoices(benchmark::State& state, std::vector<uint8_t> bytes) {
  auto& mixer = Mixer::shared();
  mixer.reset();
  mixer.setManual(true);
  auto sound = make<vellum::media::Sound>(std::move(bytes));
  auto channels = playVoices(sound);
  std::vector<float> block(Mixer::BLOCK * 2);
  for (auto _ : state) {
    mixer.mix(block.data(), Mixer::BLOCK);
    benchmark::DoNotOptimize(block.data());
  }
  reportBlocks(state);
  state.counters["voices"] = static_cast<double>(mixer.voiceCount());
  for (auto& c : channels) c->stop();
  mixer.reset();
}

void BM_Mix64WavVoices(benchmark::State& state) {
  mixVoices(state, pieceWav());
  everyCounter(state, COUNTERS);
}

// The floor for the WAV row: the same 16-bit samples as floats, summed voice by voice into
// a block, with nothing else (no volume, pan, clamp or bookkeeping).
void BM_Sum64VoicesPlainLoop(benchmark::State& state) {
  const auto& pcm = piece();
  std::vector<float> samples(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) samples[i] = toInt16(pcm[i]) / 32768.0f;
  const size_t frames = samples.size() / 2;
  std::vector<size_t> at(kVoices);
  for (int i = 0; i < kVoices; ++i) at[i] = static_cast<size_t>(i) * kRate / 4;
  std::vector<float> block(Mixer::BLOCK * 2);
  for (auto _ : state) {
    std::fill(block.begin(), block.end(), 0.0f);
    for (int v = 0; v < kVoices; ++v) {
      if (at[v] + Mixer::BLOCK > frames) at[v] = 0;
      const float* src = samples.data() + at[v] * 2;
      for (size_t i = 0; i < block.size(); ++i) block[i] += src[i];
      at[v] += Mixer::BLOCK;
    }
    benchmark::DoNotOptimize(block.data());
  }
  reportBlocks(state);
  everyCounter(state, COUNTERS);
}

void BM_Mix64VorbisVoices(benchmark::State& state) {
  mixVoices(state, loom::media::VorbisEncoder::encode(piece(), 2, kRate));
  const double blockSeconds = static_cast<double>(Mixer::BLOCK) / Mixer::RATE;
  // Seconds per block over the block's seconds, shared by the voices.
  state.counters["cpu_per_voice_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * blockSeconds * kVoices,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  everyCounter(state, COUNTERS);
}

// Another thread mixes blocks back to back, as an audio thread that never sleeps; each
// iteration is one main-thread call (a channel's position), and the longest is reported.
void BM_MainThreadWaitWhileMixing64Vorbis(benchmark::State& state) {
  auto& mixer = Mixer::shared();
  mixer.reset();
  mixer.setManual(true);
  auto sound = make<vellum::media::Sound>(loom::media::VorbisEncoder::encode(piece(), 2, kRate));
  auto channels = playVoices(sound);
  std::atomic<bool> stop{false};
  std::atomic<int64_t> blocks{0};
  std::thread audio([&] {
    std::vector<float> block(Mixer::BLOCK * 2);
    while (!stop.load()) {
      mixer.mix(block.data(), Mixer::BLOCK);
      blocks.fetch_add(1);
    }
  });
  std::vector<double> waits;
  waits.reserve(1 << 22);
  size_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(channels[i++ % channels.size()]->get_position());
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (waits.size() < waits.capacity()) waits.push_back(took.count());
  }
  stop.store(true);
  audio.join();
  // On a busy machine the longest also holds the times the main thread itself was put aside;
  // the calls over 100 us and 1 ms, against the blocks mixed, show what the lock costs.
  double longest = 0;
  int64_t over100us = 0, over1ms = 0;
  for (double w : waits) {
    longest = std::max(longest, w);
    over100us += w > 100;
    over1ms += w > 1000;
  }
  state.counters["max_wait_us"] = longest;
  state.counters["waits_over_100us"] = static_cast<double>(over100us);
  state.counters["waits_over_1ms"] = static_cast<double>(over1ms);
  state.counters["blocks_mixed"] = static_cast<double>(blocks.load());
  for (auto& c : channels) c->stop();
  mixer.reset();
  everyCounter(state, COUNTERS);
}

}  // namespace

BENCHMARK(BM_Mix64WavVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sum64VoicesPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix64VorbisVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainThreadWaitWhileMixing64Vorbis)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
