#include <benchmark/benchmark.h>

#include <string>

#include "BenchCounters.h"
#include "CountingAllocator.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vellum/text/TextLayout.h"
#include "vellum/text/TextRenderer.h"

using namespace vellum;

namespace {

const char* PARAGRAPH =
    "The watch fires burn low along the northern wall, and the captain counts the arrows "
    "left in every quiver twice before the night is out. Beyond the ridge the drums have "
    "started again, slower now, as if whatever beats them is tired or patient. Nobody sleeps.";

text::TextLayoutStyle style() {
  text::TextLayoutStyle s;
  s.fontName = "Kite Sans";
  s.size = 14;
  s.kerning = true;
  return s;
}

// A wrapped paragraph laid out again, as a text sprite does when its text changes.
// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"allocs_per_change"};

void BM_LayoutWrappedParagraph(benchmark::State& state) {
  text::TextLayout layout;
  text::TextLayoutOptions o;
  o.width = 300;
  o.wordWrap = true;
  const std::vector<text::TextLayoutRun> runs{{0, style()}};
  for (auto _ : state) {
    layout.layout(PARAGRAPH, runs, o);
    benchmark::DoNotOptimize(layout.textHeight());
  }
  state.SetItemsProcessed(state.iterations() * layout.length());
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_LayoutWrappedParagraph);

// Drawing the laid-out paragraph into a text sprite's bitmap, glyphs cached.
void BM_DrawWrappedParagraph(benchmark::State& state) {
  text::TextLayout layout;
  text::TextLayoutOptions o;
  o.width = 300;
  o.wordWrap = true;
  layout.layout(PARAGRAPH, {{0, style()}}, o);
  auto bmp = core::make<display::BitmapData>(300, 200, true, 0);
  for (auto _ : state) {
    text::TextRenderer::draw(layout, *bmp);
    benchmark::DoNotOptimize(bmp->data());
  }
  state.SetItemsProcessed(state.iterations() * layout.length());
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_DrawWrappedParagraph);

// A HUD figure changing, as a text sprite redraws it: new text, a coloured range, the
// measure, the bitmap's height handed back, the draw. Counts the heap allocations per change.
void BM_FieldFigureChange(benchmark::State& state) {
  auto field = core::make<text::TextField>();
  field->set_defaultTextFormat(core::make<text::TextFormat>("Kite Sans", 14.0, 0xFFFFFFu));
  field->set_autoSize(text::TextFieldAutoSize::LEFT);
  auto gold = core::make<text::TextFormat>();
  gold->color = 0xFFD040u;
  auto bmp = core::make<display::BitmapData>(200, 40, true, 0);
  std::string figures[2] = {"Gold: 1250", "Gold: 1275"};
  uint64_t allocations = 0;
  int64_t changes = 0;
  for (auto _ : state) {
    const uint64_t before = countingAllocator::allocations.load();
    field->set_text(figures[changes & 1]);
    field->setTextFormat(gold, 6, 10);
    const double height = field->get_textHeight();
    field->set_height(height * 1.2);
    field->drawTo(*bmp, 0, 0);
    benchmark::DoNotOptimize(bmp->data());
    allocations += countingAllocator::allocations.load() - before;
    ++changes;
  }
  state.counters["allocs_per_change"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(changes));
  everyCounter(state, COUNTERS);
}
BENCHMARK(BM_FieldFigureChange);

}  // namespace
