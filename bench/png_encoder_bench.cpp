// PNGEncoder.encode speed in MB/s of raw image (h x (1 + 4w) bytes): the mod export's 512 x 512
// opaque icon, and a 1024 x 768 transparent bitmap with varied pixels. Against the platform's
// own encoder (BitmapData::encode) on the same bitmaps.

#include <benchmark/benchmark.h>

#include "kite/addons/util/PNGEncoder.h"
#include "vellum/display/BitmapData.h"

using kite::addons::util::PNGEncoder;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

Ref<BitmapData> opaqueIcon() {
  return make<BitmapData>(512, 512, false, 0xFF3A7BC4u);
}

// A soft gradient with translucent alpha, as a screenshot or sprite sheet would be.
Ref<BitmapData> transparentPicture() {
  auto b = make<BitmapData>(1024, 768, true, 0);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      b->setPixel32(x, y,
                    (uint32_t(16 + (x + y) % 224) << 24) | (uint32_t(x & 0xFF) << 16) |
                        (uint32_t(y & 0xFF) << 8) | uint32_t((x ^ y) & 0xFF));
  return b;
}

void report(benchmark::State& state, const BitmapData& b, size_t bytes) {
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(PNGEncoder::rawSize(b.width(), b.height())));
  state.counters["png_bytes"] = double(bytes);
}

void BM_EncodeOpaque512(benchmark::State& state) {
  auto b = opaqueIcon();
  size_t bytes = 0;
  for (auto _ : state) bytes = PNGEncoder::encode(*b).size();
  report(state, *b, bytes);
}
BENCHMARK(BM_EncodeOpaque512)->Unit(benchmark::kMillisecond);

void BM_EncodeTransparent1024x768(benchmark::State& state) {
  auto b = transparentPicture();
  size_t bytes = 0;
  for (auto _ : state) bytes = PNGEncoder::encode(*b).size();
  report(state, *b, bytes);
}
BENCHMARK(BM_EncodeTransparent1024x768)->Unit(benchmark::kMillisecond);

void BM_PlatformEncodeOpaque512(benchmark::State& state) {
  auto b = opaqueIcon();
  size_t bytes = 0;
  for (auto _ : state) bytes = b->encode(b->rect()).size();
  report(state, *b, bytes);
}
BENCHMARK(BM_PlatformEncodeOpaque512)->Unit(benchmark::kMillisecond);

void BM_PlatformEncodeTransparent1024x768(benchmark::State& state) {
  auto b = transparentPicture();
  size_t bytes = 0;
  for (auto _ : state) bytes = b->encode(b->rect()).size();
  report(state, *b, bytes);
}
BENCHMARK(BM_PlatformEncodeTransparent1024x768)->Unit(benchmark::kMillisecond);

}  // namespace
