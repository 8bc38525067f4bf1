// Vector rasteriser throughput: a frame of many small anti-aliased shapes into 800 × 600.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/display/BitmapData.h"
#include "vellum/render/Canvas.h"

using namespace vellum::render;
using vellum::geom::Matrix;

namespace {

// Every target here has this size, and the scene's random centres span the same ranges, so shapes
// spread over the whole target and those near an edge are partly clipped.
constexpr int W = 800, H = 600;

struct Scene {
  struct Quad {
    Matrix m;
    Paint paint;
  };
  std::vector<Quad> quads;
  std::vector<Path> circles;
  std::vector<Paint> circlePaints;
  Path unitQuad;

  Scene() {
    // The fixed seed gives each run the same shapes, so the timings of two runs can be compared.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> ux(0, W), uy(0, H), ua(0, 2 * std::numbers::pi),
        ur(5, 60), alpha(0.3, 1);
    std::uniform_int_distribution<uint32_t> rgb(0, 0xFFFFFF);
    // Centred on the origin, so that each matrix turns the quad about its own middle before moving
    // it into place.
    unitQuad.addRect(-16, -16, 32, 32);
    for (int i = 0; i < 1000; ++i) {
      Matrix m;
      m.createBox(1, 1, ua(rng), ux(rng), uy(rng));
      quads.push_back({m, Paint::solid(rgb(rng), alpha(rng))});
    }
    for (int i = 0; i < 100; ++i) {
      Path p;
      // The position goes into the path itself, so circles are drawn without a matrix, unlike the
      // quads, which share one path.
      p.addCircle(ux(rng), uy(rng), ur(rng));
      circles.push_back(p);
      circlePaints.push_back(Paint::solid(rgb(rng), alpha(rng)));
    }
  }
};

// Built at the first call and shared from then on, so all the benchmarks that use it draw the same
// shapes.
const Scene& scene() {
  static Scene s;
  return s;
}

void drawQuads(Canvas& canvas) {
  for (const auto& q : scene().quads) {
    canvas.set_matrix(q.m);
    canvas.fillPath(scene().unitQuad, q.paint);
  }
  // The canvas keeps its matrix between calls; without this reset the circles drawn next would be
  // turned and moved by the last quad's.
  canvas.set_matrix(Matrix());
}

void drawCircles(Canvas& canvas) {
  for (size_t i = 0; i < scene().circles.size(); ++i)
    canvas.fillPath(scene().circles[i], scene().circlePaints[i]);
}

// The frame asked for: 1000 rotated 32 × 32 quads and 100 circles.
void BM_Frame(benchmark::State& state) {
  // Canvas gets a bare pointer, so the target is declared first and thus outlives it.
  auto target = vellum::core::make<vellum::display::BitmapData>(W, H, false, 0xFF000000u);
  Canvas canvas(target.get());
  for (auto _ : state) {
    drawQuads(canvas);
    drawCircles(canvas);
    benchmark::DoNotOptimize(target->data());
  }
  // One item is a whole frame, so the reported items per second are frames per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Quads(benchmark::State& state) {
  auto target = vellum::core::make<vellum::display::BitmapData>(W, H, false, 0xFF000000u);
  Canvas canvas(target.get());
  for (auto _ : state) drawQuads(canvas);
}
BENCHMARK(BM_Quads)->Unit(benchmark::kMicrosecond);

void BM_Circles(benchmark::State& state) {
  auto target = vellum::core::make<vellum::display::BitmapData>(W, H, false, 0xFF000000u);
  Canvas canvas(target.get());
  for (auto _ : state) drawCircles(canvas);
}
BENCHMARK(BM_Circles)->Unit(benchmark::kMicrosecond);

// The same quads as a textured triangle batch, as tile rendering draws sprites.
void BM_TexturedQuadBatch(benchmark::State& state) {
  auto target = vellum::core::make<vellum::display::BitmapData>(W, H, false, 0xFF000000u);
  auto tex = vellum::core::make<vellum::display::BitmapData>(32, 32, true, 0x80FF8040u);
  Canvas canvas(target.get());
  std::vector<double> verts, uvs;
  std::vector<int32_t> idx;
  for (const auto& q : scene().quads) {
    // Two doubles make a vertex: before the fourth quad verts holds 24, so base is 12 and its
    // corners are 12 to 15.
    int32_t base = static_cast<int32_t>(verts.size() / 2);
    const double cx[4] = {-16, 16, 16, -16}, cy[4] = {-16, -16, 16, 16};
    for (int k = 0; k < 4; ++k) {
      auto p = q.m.transformPoint({cx[k], cy[k]});
      verts.push_back(p.x), verts.push_back(p.y);
      // The comparisons become 0 or 1, giving the corners (0,0), (1,0), (1,1) and (0,1) in the
      // order of cx and cy.
      uvs.push_back(k == 1 || k == 2), uvs.push_back(k >= 2);
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
  Paint paint = Paint::bitmap(tex, Matrix(), true, state.range(0) != 0);
  for (auto _ : state) canvas.drawTriangles(verts, idx, uvs, TriangleCulling::NONE, paint);
}
BENCHMARK(BM_TexturedQuadBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A full-target fill, as a camera background is drawn every frame.
void BM_FullTargetRect(benchmark::State& state) {
  auto target = vellum::core::make<vellum::display::BitmapData>(W, H, false, 0xFF000000u);
  Canvas canvas(target.get());
  Path p;
  // Reaches one pixel past each side, from -1 to 801 and -1 to 601, so the anti-aliased edges fall
  // outside and every target pixel is fully covered.
  p.addRect(-1, -1, W + 2, H + 2);
  Paint paint = Paint::solid(0x336699, state.range(0) / 100.0);
  for (auto _ : state) canvas.fillPath(p, paint);
}
BENCHMARK(BM_FullTargetRect)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same fill by SDL2's software renderer, blended unless opaque.
void BM_SDL_FullTargetRect(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(target, nullptr, 0xFF000000u);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  // Integer arithmetic: 100 gives 255, and 50 gives 12750 / 100 = 127.
  const auto alpha = static_cast<uint8_t>(state.range(0) * 255 / 100);
  SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0x33, 0x66, 0x99, alpha);
  const SDL_Rect all{0, 0, W, H};
  for (auto _ : state) {
    SDL_RenderFillRect(renderer, &all);
    // SDL may queue draw commands; the flush makes the fill itself happen inside the timed loop.
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(target->pixels);
  }
  // The renderer draws into the surface, so it goes first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_SDL_FullTargetRect)->Arg(100)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
