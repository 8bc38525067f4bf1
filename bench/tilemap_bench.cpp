// Tile maps, on one thread: a 256 × 256 map of 16-pixel tiles drawn through one 800 × 600
// camera, scrolled a little every frame. Tile mode queues the visible tiles into the camera's
// batch and issues it (and, in the second case, composes the canvas into an 800 × 600
// bitmap); blit mode either repaints the buffer every frame or only copies a clean one (also
// a sparse one, one tile in sixteen cells, through a 1920 × 1080 camera). And the
// battle's walk maps: computePathDistance over an open 128 × 128 map without diagonals.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BenchCounters.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/math/KtPoint.h"
#include "kite/tile/KtTilemap.h"
#include "kite/tile/KtTilemapBuffer.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Sprite.h"

using kite::KtCamera;
using kite::KtG;
using kite::tile::KtTilemap;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

namespace {

constexpr int W = 800, H = 600, TILE = 16, SIDE = 256;

// Sixteen opaque tiles in a row, each of its own colour with a darker border.
Ref<kite::graphics::KtGraphic> sheet() {
  auto bmd = make<BitmapData>(TILE * 16, TILE, true, 0u);
  for (int t = 0; t < 16; ++t)
    for (int y = 0; y < TILE; ++y)
      for (int x = 0; x < TILE; ++x) {
        const bool edge = x == 0 || y == 0 || x == TILE - 1 || y == TILE - 1;
        const uint32_t c = 0xFF000000u | uint32_t(t * 15) << 16 | uint32_t(255 - t * 12) << 8 | 0x40;
        bmd->setPixel32(TILE * t + x, y, edge ? (c & 0xFF7F7F7F) : c);
      }
  return kite::graphics::KtGraphic::fromBitmapData(bmd, false, "bench-tiles");
}

struct Scene {
  Ref<KtCamera> camera;
  Ref<KtTilemap> map;
  Ref<kite::KtCameraList> cameras = std::make_shared<kite::KtCameraList>();
  // `every`: one cell in that many holds a tile, the rest none (a map's upper layers).
  explicit Scene(bool tileMode, int every = 1, int width = W, int height = H) {
    KtG::renderTile = tileMode;
    KtG::renderBlit = !tileMode;
    camera = make<KtCamera>(0.0, 0.0, width, height, 1.0);
    // As a running game's scale mode leaves it (the tile quads' scale hack divides by it).
    camera->totalScaleX = camera->totalScaleY = 1;
    cameras->push_back(camera);
    KtG::camera = camera;
    std::vector<int32_t> data(SIDE * SIDE);
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = (i * 5 + i / SIDE) % every == 0 ? int32_t(1 + (i * 7 + i / SIDE * 3) % 15) : 0;
    map = make<KtTilemap>();
    map->loadMapFromArray(data, SIDE, SIDE, sheet(), TILE, TILE);
    map->set_cameras(cameras);
  }
  ~Scene() {
    map->destroy();
    camera->destroy();
  }
  // Scrolls back and forth over a few cells, as a following camera does.
  void scroll(int64_t frame) {
    const double t = static_cast<double>(frame % 64);
    camera->scroll->set(1000 + t * 1.5, 800 + t * 0.75);
  }
};

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"dirty", "opaque"};

void BM_TileModeFrame(benchmark::State& state) {
  Scene scene(true);
  auto out = make<BitmapData>(W, H, true, 0u);
  const bool compose = state.range(0) != 0;
  int64_t frame = 0;
  for (auto _ : state) {
    scene.scroll(frame++);
    scene.camera->clearDrawStack();
    scene.camera->canvas->get_graphics()->clear();
    scene.map->draw();
    scene.camera->render();
    if (compose) out->draw(*scene.camera->canvas);
  }
  state.SetLabel(compose ? "queue, issue and compose" : "queue and issue");
  if (compose) state.counters["opaque"] = out->getPixel32(W / 2, H / 2) >> 24 == 0xFF ? 1 : 0;
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_TileModeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BlitModeRepaint(benchmark::State& state) {
  Scene scene(false);
  int64_t frame = 0;
  for (auto _ : state) {
    scene.scroll(frame++);
    scene.map->setDirty();
    scene.map->draw();
  }
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_BlitModeRepaint)->Unit(benchmark::kMicrosecond);

void BM_BlitModeCleanCopy(benchmark::State& state) {
  Scene scene(false);
  scene.camera->scroll->set(1000, 800);
  scene.map->draw();
  for (auto _ : state) scene.map->draw();
  state.counters["dirty"] = scene.map->_buffers[0]->dirty ? 1 : 0;
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_BlitModeCleanCopy)->Unit(benchmark::kMicrosecond);

// A clean layer with a tile in one cell of sixteen, through a full-HD camera: most of its
// buffer is clear and leaves the camera's pixels as they are. Drawn as the world map does,
// through the camera's draw rather than a copy.
void BM_BlitModeCleanSparse(benchmark::State& state) {
  Scene scene(false, 16, 1920, 1080);
  scene.camera->pixelPerfectRender = false;
  scene.camera->scroll->set(1000, 800);
  scene.map->draw();
  for (auto _ : state) scene.map->draw();
  state.counters["dirty"] = scene.map->_buffers[0]->dirty ? 1 : 0;
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_BlitModeCleanSparse)->Unit(benchmark::kMicrosecond);

void BM_PathDistanceOpen128(benchmark::State& state) {
  KtG::renderTile = false;
  KtG::renderBlit = true;
  auto map = make<KtTilemap>();
  map->loadMapFromArray(std::vector<int32_t>(128 * 128, 0), 128, 128, sheet(), TILE, TILE);
  for (auto _ : state) {
    auto field = map->computePathDistance(0, 128 * 128 - 1,
                                          kite::tile::KtPathDiagonals::NO_DIAGONALS, false);
    benchmark::DoNotOptimize(field);
  }
  map->destroy();
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_PathDistanceOpen128)->Unit(benchmark::kMicrosecond);

}  // namespace
