// The magnifying pass of a window taller than the game, in ms per frame: a 1920 x 1440 window
// shows a 1440 x 1080 game at 4/3, every composed frame scaled on the CPU by the nearest and
// the bilinear programs, from an opaque frame (the game's, nearly always) and from one with
// transparent pixels (the slower, premultiplied mixing), and the window and composed rows also
// from a letterboxed one (the battle's 4:3 field: clear columns at both sides of the
// picture), the window rows also from a fading one (every pixel half clear). The window rows
// run the pass as a window above 1,080 rows has it: the game's 1920 x 1080 picture drawn
// magnified over the window's frame at 4/3 (2560 x 1440) and at 2 (3840 x 2160), its rows
// spread over the workers the process may use (none when pinned to one core), in wall time;
// beside them the floor, one copy of a frame of the window's size, which any way of showing the
// magnified picture pays, and each pass row's label x_copy the pass's time over that copy's in
// the same run. The composed rows are the compositor's whole magnified frame at 2560 x 1440:
// the game's picture drawn into its layer (cleared every frame) and the pass over the frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Shader.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/filters/ShaderFilter.h"
#include "vellum/render/Compositor.h"
#include "vellum/render/ScaleShading.h"

using vellum::core::make;
using vellum::display::BitmapData;
using vellum::display::PixelRect;
using vellum::render::ScaleShading;

namespace {

constexpr int W = 1920, H = 1440;
constexpr double SCALE = 4.0 / 3;

// A frame whose pixels all differ from their neighbours; every 8th transparent when asked.
vellum::core::Ref<BitmapData> frame(bool holes) {
  auto b = make<BitmapData>(W, H, true, 0u);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t alpha = holes && (x + y) % 8 == 0 ? 0u : 0xFF000000u;
      b->setPixel32(x, y, alpha | static_cast<uint32_t>(x * 7 + y * 3) % 0xFFFFFFu);
    }
  return b;
}

void BM_ScaleShading(benchmark::State& state, bool bilinear, bool holes) {
  const auto source = frame(holes);
  auto target = make<BitmapData>(W, H, true, 0u);
  for (auto _ : state) {
    if (bilinear)
      ScaleShading::bilinear(*source, source->bounds(), *target, 0, 0, SCALE, SCALE, 1);
    else
      ScaleShading::nearest(*source, source->bounds(), *target, 0, 0, SCALE, SCALE);
    benchmark::DoNotOptimize(target->data());
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(W) * H * static_cast<double>(state.iterations()) /
                         1e6, benchmark::Counter::kIsRate);
}

enum class Picture { Opaque, Holes, Letterboxed, Faded };

// The game's 1920 x 1080 picture in a layer of what the pass samples, as the compositor draws
// it.
vellum::core::Ref<BitmapData> gameLayer(Picture picture) {
  auto b = make<BitmapData>(1920, 1080, true, 0u);
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      const bool clear = picture == Picture::Holes         ? (x + y) % 8 == 0
                         : picture == Picture::Letterboxed ? x < 240 || x >= 1680
                                                           : false;
      const uint32_t alpha = clear ? 0u : picture == Picture::Faded ? 0x80000000u : 0xFF000000u;
      b->setPixel32(x, y, alpha | static_cast<uint32_t>(x * 7 + y * 3) % 0xFFFFFFu);
    }
  return b;
}

enum class Pass { Floor, Nearest, Bilinear };

void BM_WindowPass(benchmark::State& state, Pass pass, int w, int h, Picture picture) {
  const double scale = h / 1080.0;
  const auto game = gameLayer(picture);
  const auto copy = make<BitmapData>(w, h, false, 0xFF000000u);
  auto frame = make<BitmapData>(w, h, false, 0xFF000000u);
  const PixelRect image(0, 0, w, h);
  const size_t bytes = static_cast<size_t>(w) * h * sizeof(uint32_t);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (pass == Pass::Floor)
      std::memcpy(frame->data(), copy->data(), bytes);
    else if (pass == Pass::Bilinear)
      ScaleShading::bilinear(*game, image, *frame, 0, 0, scale, scale, 1, &image);
    else
      ScaleShading::nearest(*game, image, *frame, 0, 0, scale, scale, &image);
    benchmark::DoNotOptimize(frame->data());
  }
  if (state.iterations() == 0) return;
  const double each = std::chrono::duration<double>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  // How many copies of the frame the pass costs: against the floor row of its size run before
  // it, or, that row left out, copies timed at once after the pass.
  static std::map<int, double> floors;
  if (pass == Pass::Floor) {
    floors[w] = each;
    return;
  }
  double once = floors.count(w) ? floors[w] : 0;
  if (once <= 0) {
    const int copies = 40;
    const auto copied = Clock::now();
    for (int i = 0; i < copies; ++i) {
      std::memcpy(frame->data(), copy->data(), bytes);
      benchmark::DoNotOptimize(frame->data());
    }
    once = std::chrono::duration<double>(Clock::now() - copied).count() / copies;
  }
  // A label, not a counter: the CSV form CI asks for takes only the counters of its first row.
  char ratio[32];
  std::snprintf(ratio, sizeof ratio, "x_copy=%.2f", each / once);
  state.SetLabel(ratio);
}

// The bilinear program at 2560 / 1920, drawn straight over the frame as the engine's is.
class Magnifier : public vellum::display::Shader {
 public:
  static constexpr double S = 1440.0 / 1080;
  void runPass(const BitmapData& image, const PixelRect& area, BitmapData& target, int32_t dx,
               int32_t dy) const override {
    ScaleShading::bilinear(image, area, target, dx, dy, S, S, 1);
  }
  bool stretchesToEdges() const override { return true; }
  PixelRect sampled(const PixelRect& area) const override {
    return ScaleShading::sampled(area, S, S, 1);
  }
  bool runPassOver(const BitmapData& image, const PixelRect& area, BitmapData& target, int32_t dx,
                   int32_t dy, const PixelRect& clip) const override {
    ScaleShading::bilinear(image, area, target, dx, dy, S, S, 1, &clip);
    return true;
  }
};

void BM_ComposedMagnified(benchmark::State& state, Picture picture) {
  auto stage = make<vellum::display::Stage>(2560, 1440);
  auto game = make<vellum::display::Sprite>();
  game->addChild(make<vellum::display::Bitmap>(gameLayer(picture)));
  auto filters = std::make_shared<vellum::filters::FilterList>();
  filters->push_back(make<vellum::filters::ShaderFilter>(make<Magnifier>()));
  game->set_filters(filters);
  stage->addChild(game);
  auto frame = make<BitmapData>(2560, 1440, false, 0xFF000000u);
  vellum::render::Compositor compositor;
  for (auto _ : state) {
    compositor.renderStage(*stage, *frame);
    benchmark::DoNotOptimize(frame->data());
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ScaleShading, nearest_1920x1440, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleShading, bilinear_1920x1440_opaque, true, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleShading, bilinear_1920x1440_transparent_eighth, true, true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_WindowPass, floor_copy_2560x1440, Pass::Floor, 2560, 1440, Picture::Opaque)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, nearest_2560x1440, Pass::Nearest, 2560, 1440, Picture::Opaque)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, bilinear_2560x1440_opaque, Pass::Bilinear, 2560, 1440,
                  Picture::Opaque)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, bilinear_2560x1440_transparent_eighth, Pass::Bilinear, 2560,
                  1440, Picture::Holes)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, bilinear_2560x1440_letterboxed, Pass::Bilinear, 2560, 1440,
                  Picture::Letterboxed)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, bilinear_2560x1440_faded, Pass::Bilinear, 2560, 1440,
                  Picture::Faded)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, floor_copy_3840x2160, Pass::Floor, 3840, 2160, Picture::Opaque)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, nearest_3840x2160, Pass::Nearest, 3840, 2160, Picture::Opaque)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, bilinear_3840x2160_opaque, Pass::Bilinear, 3840, 2160,
                  Picture::Opaque)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowPass, bilinear_3840x2160_letterboxed, Pass::Bilinear, 3840, 2160,
                  Picture::Letterboxed)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ComposedMagnified, bilinear_2560x1440_opaque, Picture::Opaque)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ComposedMagnified, bilinear_2560x1440_transparent_eighth, Picture::Holes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ComposedMagnified, bilinear_2560x1440_letterboxed, Picture::Letterboxed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
