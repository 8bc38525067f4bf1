// A whole engine frame, in ms per frame: N KtSprites of 32 × 32 with alpha, each moving and
// turning, updated by one fixed step, drawn through one camera in tile mode and composed into
// an 800 × 600 frame, headless; against SDL2's software renderer drawing the same sprites
// (SDL_RenderCopyEx with rotation, alpha blending, onto an 800 × 600 surface), moved the same
// way. 1000 and 5000 sprites at full alpha (the images' own alpha blends them), and 1000 also
// faded, each by its own alpha (0.3 to 1); on one thread.
//
// BM_DiscFrame is the scene of a plain SDL2 software-renderer program, drawn by both in this
// binary so that the ratio compares like with like: a 32 × 32 disc of alpha 200 throughout,
// sprite i's alpha modulated by 128 + i mod 128, fixed whole-pixel positions; unrotated
// (turned 0), each disc at its own angle turning at its own speed (turned 1, as a game's
// sprites turn), or all turned alike by one more degree every frame (turned 2, where the
// renderer may reuse one disc's samples for the next).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "BenchSprites.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/math/KtPoint.h"
#include "vellum/Lib.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/render/Compositor.h"

using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr int W = 800, H = 600, SIZE = 32;
constexpr uint32_t BACKGROUND = 0xFF203040;

Ref<BitmapData> spriteImage() {
  return bench::spriteImage(SIZE);
}

// Where a sprite starts and how it moves, in pixels and degrees per second.
struct Mover {
  double x, y, vx, vy, angle, spin, alpha;
};

std::vector<Mover> movers(int count, bool faded) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> x(0, W - SIZE), y(0, H - SIZE), v(-120, 120), turn(0, 360),
      spin(-180, 180), alpha(0.3, 1.0);
  std::vector<Mover> m(static_cast<size_t>(count));
  for (auto& e : m) {
    e = {x(rng), y(rng), v(rng), v(rng), turn(rng), spin(rng), alpha(rng)};
    if (!faded) e.alpha = 1;
  }
  return m;
}

// Off one edge, back in at the other: the scene stays as full as it started.
void wrap(double& x, double& y) {
  if (x < -SIZE) x += W + SIZE;
  if (x > W) x -= W + SIZE;
  if (y < -SIZE) y += H + SIZE;
  if (y > H) y -= H + SIZE;
}

// The state of the engine scene: its sprites move by their velocities in the state's step.
class BenchState : public kite::KtState {
  VELLUM_CLASS(BenchState)
 public:
  static inline int count = 0;
  static inline bool faded = false;

  void create() override {
    auto image = spriteImage();
    for (const Mover& m : movers(count, faded)) {
      auto s = make<kite::KtSprite>(m.x, m.y, kite::system::KtGraphicAsset(image));
      s->velocity->set(m.vx, m.vy);
      s->set_angle(m.angle);
      s->angularVelocity = m.spin;
      s->set_alpha(m.alpha);
      add(s);
    }
  }
  void update(double elapsed) override {
    kite::KtState::update(elapsed);
    for (const auto& member : *members) {
      auto* s = static_cast<kite::KtSprite*>(member.get());
      double x = s->x, y = s->y;
      wrap(x, y);
      if (x != s->x) s->set_x(x);
      if (y != s->y) s->set_y(y);
    }
  }
};

// A disc of one alpha, 200, with a clear field around it.
Ref<BitmapData> discImage() {
  auto b = make<BitmapData>(SIZE, SIZE, true, 0);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x)
      if (std::hypot(x + 0.5 - SIZE / 2.0, y + 0.5 - SIZE / 2.0) <= SIZE / 2.0)
        b->setPixel32(x, y,
                      200u << 24 | uint32_t(40 + x * 6) << 16 | uint32_t(60 + y * 5) << 8 | 200);
  return b;
}

// How the discs turn.
enum Turn { UNTURNED = 0, DISTINCT = 1, ALIKE = 2 };

struct Disc {
  int x, y;
  uint8_t alphaMod;
  double angle, spin;  // degrees, and degrees per frame
};

std::vector<Disc> discs(int count, int turn) {
  // Turns drawn apart from the places, so every row has the discs in the same places.
  std::mt19937 rng(7), turns(8);
  std::uniform_int_distribution<int> x(0, W - SIZE), y(0, H - SIZE);
  std::uniform_real_distribution<double> angle(0, 360), spin(-3, 3);
  std::vector<Disc> d(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    d[i] = {x(rng), y(rng), uint8_t(128 + i % 128), 0, 1};
    if (turn == DISTINCT) d[i].angle = angle(turns), d[i].spin = spin(turns);
  }
  return d;
}

// The disc scene in the engine: still sprites, turned by their spins when asked.
class DiscState : public kite::KtState {
  VELLUM_CLASS(DiscState)
 public:
  static inline int count = 0;
  static inline int turn = UNTURNED;

  void create() override {
    auto image = discImage();
    spins.clear();
    for (const Disc& d : discs(count, turn)) {
      auto s = make<kite::KtSprite>(d.x, d.y, kite::system::KtGraphicAsset(image));
      s->set_alpha(d.alphaMod / 255.0);
      s->set_angle(d.angle);
      s->moves = false;
      spins.push_back(d.spin);
      add(s);
    }
  }
  void update(double elapsed) override {
    kite::KtState::update(elapsed);
    if (turn == UNTURNED) return;
    size_t i = 0;
    for (const auto& member : *members) {
      auto* s = static_cast<kite::KtSprite*>(member.get());
      s->set_angle(s->angle + spins[i++]);
    }
  }

 private:
  std::vector<double> spins;
};

// The engine on the platform's stage, headless, with a fake clock of whole steps.
struct EngineScene {
  int64_t now = 0;
  Ref<kite::KtGame> game;
  Ref<BitmapData> frame = make<BitmapData>(W, H, false, 0);

  EngineScene(int count, bool faded)
      : EngineScene(&BenchState::staticClass(), [=] {
          BenchState::count = count;
          BenchState::faded = faded;
        }) {}

  template <typename Setup>
  EngineScene(kite::KtGame::StateClass stateClass, Setup setup) {
    setup();
    vellum::Lib::reset();
    vellum::Lib::setTimerSource([this] { return now; });
    vellum::Lib::get_stage()->setStageSize(W, H);
    game = make<kite::KtGame>(W, H, stateClass, 1.0, 60, 60, true, false);
    // Tile mode, as the desktop build runs; decided before the first state makes its camera.
    kite::KtG::renderTile = true;
    kite::KtG::renderBlit = false;
    vellum::Lib::get_current()->addChild(game);
    for (int i = 0; i < 3; ++i) step();
    if (kite::KtG::camera) kite::KtG::camera->bgColor = BACKGROUND;
  }
  ~EngineScene() {
    if (game && game->get_parent()) game->get_parent()->removeChild(game);
    game = nullptr;
    vellum::Lib::setTimerSource(nullptr);
    vellum::Lib::reset();
  }
  // One frame: a fixed step and a draw of the engine, then the stage composed.
  void step() {
    now += 17;
    vellum::Lib::get_stage()->broadcastEnterFrame();
    vellum::render::Compositor::shared().renderStage(*vellum::Lib::get_stage(), *frame);
  }
};

void BM_Engine(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    scene.step();
    benchmark::DoNotOptimize(scene.frame->data());
  }
  // The share of the frame the sprites cover: a check that they are drawn at all.
  int64_t covered = 0;
  const uint32_t* px = scene.frame->data();
  for (int i = 0; i < W * H; ++i) covered += px[i] != BACKGROUND;
  state.counters["covered"] = double(covered) / (W * H);
}
BENCHMARK(BM_Engine)
    ->Name("BM_SpriteFrame/engine_tile")
    ->ArgNames({"sprites", "faded"})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_SDL(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  auto image = spriteImage();
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(image->data(), SIZE, SIZE, 32, SIZE * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pic);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto sprites = movers(static_cast<int>(state.range(0)), state.range(1) != 0);
  constexpr double DT = 1.0 / 60;
  for (auto _ : state) {
    for (auto& s : sprites) {
      s.x += s.vx * DT;
      s.y += s.vy * DT;
      s.angle += s.spin * DT;
      wrap(s.x, s.y);
    }
    SDL_SetRenderDrawColor(renderer, (BACKGROUND >> 16) & 0xFF, (BACKGROUND >> 8) & 0xFF,
                           BACKGROUND & 0xFF, 255);
    SDL_RenderClear(renderer);
    for (const auto& s : sprites) {
      SDL_SetTextureAlphaMod(texture, uint8_t(s.alpha * 255 + 0.5));
      const SDL_FRect at{float(s.x), float(s.y), float(SIZE), float(SIZE)};
      SDL_RenderCopyExF(renderer, texture, nullptr, &at, s.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(target->pixels);
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(pic);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_SDL)
    ->Name("BM_SpriteFrame/sdl_software")
    ->ArgNames({"sprites", "faded"})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DiscEngine(benchmark::State& state) {
  EngineScene scene(&DiscState::staticClass(), [&] {
    DiscState::count = static_cast<int>(state.range(0));
    DiscState::turn = static_cast<int>(state.range(1));
  });
  for (auto _ : state) {
    scene.step();
    benchmark::DoNotOptimize(scene.frame->data());
  }
}
BENCHMARK(BM_DiscEngine)
    ->Name("BM_DiscFrame/engine_tile")
    ->ArgNames({"sprites", "turned"})
    ->Args({1000, UNTURNED})
    ->Args({1000, DISTINCT})
    ->Args({1000, ALIKE})
    ->Unit(benchmark::kMillisecond);

void BM_DiscSDL(benchmark::State& state) {
  const int turn = static_cast<int>(state.range(1));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  auto image = discImage();
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(image->data(), SIZE, SIZE, 32, SIZE * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pic);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto sprites = discs(static_cast<int>(state.range(0)), turn);
  for (auto _ : state) {
    if (turn != UNTURNED)
      for (auto& d : sprites) d.angle += d.spin;
    SDL_SetRenderDrawColor(renderer, (BACKGROUND >> 16) & 0xFF, (BACKGROUND >> 8) & 0xFF,
                           BACKGROUND & 0xFF, 255);
    SDL_RenderClear(renderer);
    for (const auto& d : sprites) {
      SDL_SetTextureAlphaMod(texture, d.alphaMod);
      const SDL_Rect at{d.x, d.y, SIZE, SIZE};
      SDL_RenderCopyEx(renderer, texture, nullptr, &at, d.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(target->pixels);
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(pic);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_DiscSDL)
    ->Name("BM_DiscFrame/sdl_software")
    ->ArgNames({"sprites", "turned"})
    ->Args({1000, UNTURNED})
    ->Args({1000, DISTINCT})
    ->Args({1000, ALIKE})
    ->Unit(benchmark::kMillisecond);

}  // namespace

VELLUM_DEFINE_CLASS(DiscState, "bench.DiscState", kite::KtState) {
  c.constructor();
}

VELLUM_DEFINE_CLASS(BenchState, "bench.BenchState", kite::KtState) {
  c.constructor();
}
