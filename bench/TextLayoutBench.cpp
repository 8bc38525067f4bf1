#include <benchmark/benchmark.h>

#include "vellum/display/BitmapData.h"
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
}
BENCHMARK(BM_DrawWrappedParagraph);

}  // namespace
