// The compositor's frame, in ms per frame: 1000 sprites of 32 × 32 with alpha, each one
// drawTiles record with its own position, rotation and alpha, composed into an 800 × 600
// stage (the batch refilled every frame, as a camera does); against SDL2's software renderer
// drawing the same scene (SDL_RenderCopyEx onto an SDL_Surface, nearest sampling as its
// default). Also a steady scene of every kind of object and an empty stage. Heap allocations
// per frame ("allocs") are counted by replacing the global operator new of this binary; SDL
// allocates with malloc, which this does not see. All on one thread.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchSprites.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <random>
#include <vector>

#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/GradientType.h"
#include "vellum/display/Shape.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/filters/GlowFilter.h"
#include "vellum/render/Compositor.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

namespace {
std::atomic<int64_t> g_allocations{0};
}

// The replacements below pair malloc with free; GCC cannot see that new and delete are both
// replaced and warns at every inlined delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::Sprite;
using vellum::display::Stage;
using vellum::display::Tilesheet;

namespace {

constexpr int W = 800, H = 600, SIZE = 32, COUNT = 1000;
constexpr uint32_t BACKGROUND = 0x203040;

Ref<BitmapData> spriteImage() {
  return bench::spriteImage(SIZE);
}

struct Sprite2D {
  double cx, cy, degrees, alpha;
};

std::vector<Sprite2D> scene(bool rotated) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(SIZE / 2.0, W - SIZE / 2.0),
      y(SIZE / 2.0, H - SIZE / 2.0);
  std::uniform_real_distribution<double> turn(0, 360), alpha(0.3, 1.0);
  std::vector<Sprite2D> s(COUNT);
  for (auto& e : s) e = {x(rng), y(rng), rotated ? turn(rng) : 0.0, alpha(rng)};
  return s;
}

// The records of a plain batch (TILE_RECT | TILE_TRANS_2x2 | TILE_ALPHA): each sprite turned
// about its centre, as SDL_RenderCopyEx turns it.
std::vector<double> records(const std::vector<Sprite2D>& sprites) {
  std::vector<double> data;
  for (const auto& s : sprites) {
    const double r = s.degrees * std::numbers::pi / 180;
    const double cs = s.degrees == 0 ? 1 : std::cos(r), sn = s.degrees == 0 ? 0 : std::sin(r);
    const double h = SIZE / 2.0;
    const double tx = s.cx - (cs * h - sn * h), ty = s.cy - (sn * h + cs * h);
    for (double v : {tx, ty, 0.0, 0.0, double(SIZE), double(SIZE), cs, sn, -sn, cs, s.alpha})
      data.push_back(v);
  }
  return data;
}

void setFrameCounters(benchmark::State& state, int64_t allocations) {
  state.counters["allocs"] = benchmark::Counter(double(allocations) / double(state.iterations()));
}

void BM_Compositor(benchmark::State& state, bool rotated) {
  auto stage = make<Stage>(W, H);
  stage->set_color(BACKGROUND);
  auto layer = make<Sprite>();
  stage->addChild(layer);
  auto sheet = make<Tilesheet>(spriteImage());
  const auto data = records(scene(rotated));
  auto frame = make<BitmapData>(W, H, false, 0);
  auto& compositor = vellum::render::Compositor::shared();
  // A camera refills its canvas every frame: clear, then one batch.
  auto drawFrame = [&] {
    layer->get_graphics()->clear();
    sheet->drawTiles(*layer->get_graphics(), data, false,
                     Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA);
    compositor.renderStage(*stage, *frame);
  };
  drawFrame();
  const int64_t before = g_allocations.load();
  for (auto _ : state) {
    drawFrame();
    benchmark::DoNotOptimize(frame->data());
  }
  setFrameCounters(state, g_allocations.load() - before);
}
BENCHMARK_CAPTURE(BM_Compositor, sprites_1000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compositor, sprites_1000_rotated, true)->Unit(benchmark::kMillisecond);

// A steady scene of every kind of object: a filled and stroked polygon, a gradient, a turned
// bitmap, a tile batch, a line of text and a glowing group. Unchanged from frame to frame, it
// must not allocate either.
void BM_CompositorMixed(benchmark::State& state) {
  auto stage = make<Stage>(W, H);
  stage->set_color(BACKGROUND);
  auto shape = make<vellum::display::Shape>();
  auto g = shape->get_graphics();
  g->lineStyle(3, 0xFFFFFF);
  g->beginFill(0xE04030);
  g->moveTo(100, 100);
  for (int i = 1; i <= 5; ++i)
    g->lineTo(100 + 80 * std::sin(i * 4 * std::numbers::pi / 5),
              140 - 80 * std::cos(i * 4 * std::numbers::pi / 5));
  g->endFill();
  vellum::geom::Matrix box;
  box.createGradientBox(300, 200);
  const uint32_t colours[] = {0x3060A0, 0xF0C080};
  const double alphas[] = {1, 0.5}, ratios[] = {0, 255};
  g->beginGradientFill(vellum::display::GradientType::LINEAR, colours, alphas, ratios, box);
  g->drawRoundRect(300, 50, 300, 200, 30);
  g->endFill();
  stage->addChild(shape);
  auto bitmap = make<vellum::display::Bitmap>(spriteImage());
  bitmap->set_x(650);
  bitmap->set_y(300);
  bitmap->set_rotation(20);
  bitmap->set_scaleX(3);
  bitmap->set_scaleY(3);
  stage->addChild(bitmap);
  auto layer = make<Sprite>();
  auto sheet = make<Tilesheet>(spriteImage());
  sheet->drawTiles(*layer->get_graphics(), records(scene(true)), true,
                   Tilesheet::TILE_RECT | Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_ALPHA, 1100);
  stage->addChild(layer);
  auto text = make<vellum::text::TextField>();
  text->set_defaultTextFormat(make<vellum::text::TextFormat>("Kite Sans", 24.0, 0xFFFFFFu));
  text->set_autoSize(vellum::text::TextFieldAutoSize::LEFT);
  text->set_text("Ember Vigil I");
  text->set_x(20);
  text->set_y(540);
  stage->addChild(text);
  auto glowing = make<Sprite>();
  glowing->get_graphics()->beginFill(0xFFFFFF);
  glowing->get_graphics()->drawCircle(150, 400, 30);
  auto filters = std::make_shared<vellum::filters::FilterList>();
  filters->push_back(make<vellum::filters::GlowFilter>(0x00FFFF, 1, 8, 8, 2, 1));
  glowing->set_filters(filters);
  stage->addChild(glowing);
  auto frame = make<BitmapData>(W, H, false, 0);
  auto& compositor = vellum::render::Compositor::shared();
  for (int i = 0; i < 3; ++i) compositor.renderStage(*stage, *frame);
  const int64_t before = g_allocations.load();
  for (auto _ : state) {
    compositor.renderStage(*stage, *frame);
    benchmark::DoNotOptimize(frame->data());
  }
  setFrameCounters(state, g_allocations.load() - before);
}
BENCHMARK(BM_CompositorMixed)->Name("BM_Compositor/mixed_scene")->Unit(benchmark::kMillisecond);

// An empty stage: the frame is the background fill, and must not allocate.
void BM_CompositorIdle(benchmark::State& state) {
  auto stage = make<Stage>(W, H);
  stage->set_color(BACKGROUND);
  auto frame = make<BitmapData>(W, H, false, 0);
  auto& compositor = vellum::render::Compositor::shared();
  compositor.renderStage(*stage, *frame);
  const int64_t before = g_allocations.load();
  for (auto _ : state) {
    compositor.renderStage(*stage, *frame);
    benchmark::DoNotOptimize(frame->data());
  }
  setFrameCounters(state, g_allocations.load() - before);
}
BENCHMARK(BM_CompositorIdle)->Name("BM_Compositor/idle")->Unit(benchmark::kMillisecond);

// The same scene through SDL2's software renderer.
void BM_SDL_SoftwareRenderer(benchmark::State& state, bool rotated) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  auto image = spriteImage();
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(image->data(), SIZE, SIZE, 32, SIZE * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pic);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const auto sprites = scene(rotated);
  auto drawFrame = [&] {
    SDL_SetRenderDrawColor(renderer, (BACKGROUND >> 16) & 0xFF, (BACKGROUND >> 8) & 0xFF,
                           BACKGROUND & 0xFF, 255);
    SDL_RenderClear(renderer);
    for (const auto& s : sprites) {
      SDL_SetTextureAlphaMod(texture, uint8_t(s.alpha * 255 + 0.5));
      const SDL_FRect at{float(s.cx - SIZE / 2.0), float(s.cy - SIZE / 2.0), float(SIZE),
                         float(SIZE)};
      SDL_RenderCopyExF(renderer, texture, nullptr, &at, s.degrees, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer);
  };
  drawFrame();
  const int64_t before = g_allocations.load();
  for (auto _ : state) {
    drawFrame();
    benchmark::DoNotOptimize(target->pixels);
  }
  setFrameCounters(state, g_allocations.load() - before);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(pic);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK_CAPTURE(BM_SDL_SoftwareRenderer, sprites_1000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SDL_SoftwareRenderer, sprites_1000_rotated, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
