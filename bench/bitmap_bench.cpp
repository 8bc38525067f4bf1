// Pixel engine speed, in ns per destination pixel ("ns_px"), on an 800 × 600 destination,
// against SDL2's software blitter on the same sizes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "vellum/display/BitmapData.h"

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::BlendMode;
using vellum::geom::ColorTransform;
using vellum::geom::Matrix;
using vellum::geom::Point;

namespace {

// Tiles of 256 do not divide 800 × 600 evenly: four columns and three rows are needed, with 32
// pixels of the last column and 88 rows of the last row showing.
constexpr int W = 800, H = 600, TILE = 256;

// The order matters: source() uses the value as an index into its array.
enum class Kind { Opaque, Translucent, Sprite };

// Opaque: every alpha 255. Translucent: every alpha strictly between 0 and 255, so no pixel
// takes a shortcut (the worst case). Sprite: a solid disc with a soft edge on a clear field,
// as game sprites are.
Ref<BitmapData> makeSource(int w, int h, Kind kind) {
  auto b = make<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = 255;
      // The remainder is 0 to 223, so alpha runs from 16 to 239 and never reaches either end.
      if (kind == Kind::Translucent) a = 16 + (x * 7 + y * 3) % 224;
      if (kind == Kind::Sprite) {
        // Distance from the centre as a fraction of half the width: 0 at the centre, 1 at the
        // middle of a side.
        double r = std::hypot(x - w / 2.0, y - h / 2.0) / (w / 2.0);
        // Alpha falls in a straight line from 0.8 to 0.9 of the half width; at 0.85 it is about
        // 127. In a 256-pixel tile the disc is solid to a radius of about 102 and gone by about
        // 115.
        a = r < 0.8 ? 255 : r < 0.9 ? uint32_t(255 * (0.9 - r) / 0.1) : 0;
      }
      b->setPixel32(x, y,
                    a << 24 | uint32_t(x * 3 % 256) << 16 | uint32_t(y * 5 % 256) << 8 |
                        uint32_t((x + y) % 256));
    }
  return b;
}

// All three tiles are built on the first call and kept for the whole run. Benchmarks call this
// before their timed loop, so the building is not measured.
const Ref<BitmapData>& source(Kind kind) {
  static Ref<BitmapData> s[3] = {makeSource(TILE, TILE, Kind::Opaque),
                                 makeSource(TILE, TILE, Kind::Translucent),
                                 makeSource(TILE, TILE, Kind::Sprite)};
  return s[int(kind)];
}

// Call this after the timed loop, because it reads the iteration count. The library multiplies the
// value by the iterations, divides by the time and inverts, which leaves nanoseconds per pixel:
// 480,000 pixels in 0.48 ms per iteration gives 0.00048 / 0.00048 = 1.
void setPixelsCounter(benchmark::State& state, double pixels) {
  state.SetItemsProcessed(int64_t(state.iterations() * pixels));
  state.counters["ns_px"] = benchmark::Counter(
      pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 256 × 256 tiles over the whole destination, clipped at its right and bottom edges.
void BM_CopyPixels(benchmark::State& state, Kind kind, bool merge, bool opaqueDest) {
  // The flag asks for an alpha channel, hence the negation. The destination is not refilled
  // between iterations, so merging runs blend onto their own earlier results and only the copies
  // are timed.
  auto dst = make<BitmapData>(W, H, !opaqueDest, 0xFF203040);
  const auto& src = source(kind);
  for (auto _ : state) {
    // Twelve copies an iteration. Their clipped parts add up to exactly W × H, which is the count
    // reported below.
    for (int y = 0; y < H; y += TILE)
      for (int x = 0; x < W; x += TILE) dst->copyPixels(*src, src->rect(), Point(x, y), merge);
    benchmark::DoNotOptimize(dst->data());
  }
  setPixelsCounter(state, double(W) * H);
}
BENCHMARK_CAPTURE(BM_CopyPixels, opaque, Kind::Opaque, false, true);
BENCHMARK_CAPTURE(BM_CopyPixels, merge_translucent, Kind::Translucent, true, true);
// Differs from the row above only in the destination's alpha channel, so the pair shows what that
// channel costs.
BENCHMARK_CAPTURE(BM_CopyPixels, merge_translucent_alpha_dest, Kind::Translucent, true, false);
BENCHMARK_CAPTURE(BM_CopyPixels, merge_sprite, Kind::Sprite, true, true);

void BM_CopyPixelsWhole(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count, and filling 480,000 pixels each time would be slow.
  static auto src = makeSource(W, H, Kind::Translucent);
  auto dst = make<BitmapData>(W, H, false, 0xFF203040);
  for (auto _ : state) {
    dst->copyPixels(*src, src->rect(), Point(), true);
    benchmark::DoNotOptimize(dst->data());
  }
  setPixelsCounter(state, double(W) * H);
}
// The name files this row with the tiled copies, so one filter on BM_CopyPixels selects them all.
BENCHMARK(BM_CopyPixelsWhole)->Name("BM_CopyPixels/merge_translucent_800x600_source");

// 256 × 256 stretched over the destination.
void BM_DrawScaled(benchmark::State& state, Kind kind, bool smoothing) {
  auto dst = make<BitmapData>(W, H, false, 0xFF203040);
  const auto& src = source(kind);
  // Scales by 800 / 256 = 3.125 across and 600 / 256 = 2.34375 down, so the source's far corner
  // lands on the destination's.
  Matrix m(double(W) / TILE, 0, 0, double(H) / TILE, 0, 0);
  for (auto _ : state) {
    dst->draw(*src, &m, nullptr, BlendMode::Normal, nullptr, smoothing);
    benchmark::DoNotOptimize(dst->data());
  }
  setPixelsCounter(state, double(W) * H);
}
BENCHMARK_CAPTURE(BM_DrawScaled, bilinear_opaque, Kind::Opaque, true);
BENCHMARK_CAPTURE(BM_DrawScaled, bilinear_sprite, Kind::Sprite, true);
BENCHMARK_CAPTURE(BM_DrawScaled, bilinear_translucent, Kind::Translucent, true);
BENCHMARK_CAPTURE(BM_DrawScaled, nearest_translucent, Kind::Translucent, false);

// Moves the picture's centre to the origin, turns it by 30 degrees, then carries it to (cx, cy).
// Turning before the first shift would swing the picture about its corner instead. half must be
// half the picture's side: with 128, source point (128, 128) goes to (0, 0), stays there, and ends
// at (cx, cy).
Matrix turned(double cx, double cy, double half) {
  Matrix m(1, 0, 0, 1, -half, -half);
  m.rotate(std::numbers::pi / 6);
  m.translate(cx, cy);
  return m;
}

// Pixels a draw covers, counted once with an opaque picture.
double covered(const BitmapData& src, const std::vector<Matrix>& ms) {
  auto opaque = make<BitmapData>(src.width(), src.height(), false, 0xFF000000);
  // Starts at zero everywhere, while the picture is opaque black, 0xFF000000. A touched pixel is
  // therefore non-zero through its alpha alone.
  auto probe = make<BitmapData>(W, H, true, 0);
  for (const Matrix& m : ms) probe->draw(*opaque, &m);
  double n = 0;
  for (int i = 0; i < W * H; ++i) n += probe->data()[i] != 0;
  return n;
}

// 256 × 256 pictures turned 30 degrees, twelve over the destination (as rotated sprites
// are drawn), with a colour transform; ns per covered pixel, overlaps counted once each.
void BM_DrawRotated(benchmark::State& state, Kind kind, bool smoothing) {
  const auto& src = source(kind);
  auto dst = make<BitmapData>(W, H, false, 0xFF203040);
  std::vector<Matrix> ms;
  // Centres stand 200 apart, from (100, 100) to (700, 500), so the 256-pixel pictures overlap and
  // the outer ones run off the edges.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) ms.push_back(turned(100 + 200 * x, 100 + 200 * y, TILE / 2.0));
  ColorTransform ct(0.9, 0.8, 0.7, 0.9, 10, 5, 0, 0);
  double pixels = 0;
  // One matrix at a time, so a pixel under two pictures counts twice, as it is drawn twice.
  // Passing the whole list would count it once and overstate the cost per pixel.
  for (const Matrix& m : ms) pixels += covered(*src, {m});
  for (auto _ : state) {
    for (const Matrix& m : ms) dst->draw(*src, &m, &ct, BlendMode::Normal, nullptr, smoothing);
    benchmark::DoNotOptimize(dst->data());
  }
  setPixelsCounter(state, pixels);
}
BENCHMARK_CAPTURE(BM_DrawRotated, nearest_colortransform_translucent, Kind::Translucent, false);
BENCHMARK_CAPTURE(BM_DrawRotated, bilinear_colortransform_opaque, Kind::Opaque, true);
BENCHMARK_CAPTURE(BM_DrawRotated, bilinear_colortransform_sprite, Kind::Sprite, true);
BENCHMARK_CAPTURE(BM_DrawRotated, bilinear_colortransform_translucent, Kind::Translucent, true);

// One 1024 × 1024 picture turned about the destination's centre, covering all of it: its
// rows are read across, the hard case for the caches.
void BM_DrawRotatedLarge(benchmark::State& state, bool smoothing) {
  static auto src = makeSource(1024, 1024, Kind::Translucent);
  auto dst = make<BitmapData>(W, H, false, 0xFF203040);
  // The destination's corners lie 500 pixels from its centre (400 and 300 along the axes), less
  // than the 512 from the picture's centre to its sides. It is covered at any angle, so W × H can
  // be reported without a count.
  const Matrix m = turned(W / 2.0, H / 2.0, 512);
  ColorTransform ct(0.9, 0.8, 0.7, 0.9, 10, 5, 0, 0);
  for (auto _ : state) {
    dst->draw(*src, &m, &ct, BlendMode::Normal, nullptr, smoothing);
    benchmark::DoNotOptimize(dst->data());
  }
  setPixelsCounter(state, double(W) * H);
}
BENCHMARK_CAPTURE(BM_DrawRotatedLarge, nearest_colortransform_translucent, false);
BENCHMARK_CAPTURE(BM_DrawRotatedLarge, bilinear_colortransform_translucent, true);

// SDL2's software blitter on the same pictures.
SDL_Surface* surfaceOf(const BitmapData& b) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, b.width(), b.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  // Copied row by row because SDL may pad its rows, making pitch larger than width × 4.
  for (int y = 0; y < b.height(); ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, b.row(y),
                size_t(b.width()) * 4);
  return s;
}

// Starts from the same colour as the engine's destinations; in ARGB8888 the constant can be passed
// unconverted. The caller frees it.
SDL_Surface* destSurface() {
  SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(d, nullptr, 0xFF203040);
  return d;
}

void BM_SDL_Blit(benchmark::State& state, Kind kind, SDL_BlendMode mode) {
  SDL_Surface* src = surfaceOf(*source(kind));
  SDL_Surface* dst = destSurface();
  // SDL takes the blend mode from the source surface. One with alpha blends by default, so the
  // plain copy has to ask for NONE.
  SDL_SetSurfaceBlendMode(src, mode);
  for (auto _ : state) {
    for (int y = 0; y < H; y += TILE)
      for (int x = 0; x < W; x += TILE) {
        // Made afresh for each tile, since SDL writes the clipped rectangle back into it. Only its
        // position is read.
        SDL_Rect at{x, y, TILE, TILE};
        SDL_BlitSurface(src, nullptr, dst, &at);
      }
    benchmark::DoNotOptimize(dst->pixels);
  }
  setPixelsCounter(state, double(W) * H);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK_CAPTURE(BM_SDL_Blit, none_opaque, Kind::Opaque, SDL_BLENDMODE_NONE);
BENCHMARK_CAPTURE(BM_SDL_Blit, blend_translucent, Kind::Translucent, SDL_BLENDMODE_BLEND);
BENCHMARK_CAPTURE(BM_SDL_Blit, blend_sprite, Kind::Sprite, SDL_BLENDMODE_BLEND);

void BM_SDL_BlitScaled(benchmark::State& state, Kind kind, SDL_BlendMode mode) {
  SDL_Surface* src = surfaceOf(*source(kind));
  SDL_Surface* dst = destSurface();
  SDL_SetSurfaceBlendMode(src, mode);
  for (auto _ : state) {
    // Null rectangles stretch the whole source over the whole destination.
    SDL_BlitScaled(src, nullptr, dst, nullptr);
    benchmark::DoNotOptimize(dst->pixels);
  }
  setPixelsCounter(state, double(W) * H);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK_CAPTURE(BM_SDL_BlitScaled, nearest_blend_translucent, Kind::Translucent,
                  SDL_BLENDMODE_BLEND);
BENCHMARK_CAPTURE(BM_SDL_BlitScaled, nearest_none_opaque, Kind::Opaque, SDL_BLENDMODE_NONE);

// SDL's bilinear stretch only copies (no blending).
void BM_SDL_SoftStretchLinear(benchmark::State& state) {
  // Both surfaces are ARGB8888, as this call needs matching formats.
  SDL_Surface* src = surfaceOf(*source(Kind::Opaque));
  SDL_Surface* dst = destSurface();
  for (auto _ : state) {
    SDL_SoftStretchLinear(src, nullptr, dst, nullptr);
    benchmark::DoNotOptimize(dst->pixels);
  }
  setPixelsCounter(state, double(W) * H);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}
BENCHMARK(BM_SDL_SoftStretchLinear)->Name("BM_SDL_SoftStretchLinear/copy_opaque");

}  // namespace
