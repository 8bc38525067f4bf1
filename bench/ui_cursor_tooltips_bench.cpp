// A UI state's two per-step helpers: the tooltip manager's pass over 300 registered tooltips
// (100 buttons and 200 plain objects, the pointer resting on none of them) and the cursor's
// step over 100 widgets with no key held, in ns per step, with the heap allocations of the
// steps in which nothing shows or moves (target 0). An empty manager's pass is their peer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchCounters.h"
#include "BenchGame.h"
#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtObject.h"
#include "kite/KtState.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "loom/Assets.h"
#include "vellum/Lib.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"

namespace {

using namespace kite::addons::ui;
using vellum::core::make;
using vellum::core::Ref;

class Box : public KtUISprite, public ICursorPointable {
 public:
  void init(double x, double y) {
    KtUISprite::init(x, y);
    makeGraphic(40, 20, 0xFF4060A0u);
  }
};

// A running game whose current state is a UI state.
struct Game : bench::Game {
  Game() : bench::Game(&KtUIState::staticClass()) {
    frame();
    state = std::dynamic_pointer_cast<KtUIState>(kite::KtG::get_state());
  }
  ~Game() { state = nullptr; }
  Ref<KtUIState> state;
};

// The counters of every row (BenchCounters.h).
const std::vector<const char*> COUNTERS = {"allocs_per_step"};

void allocationsPerStep(benchmark::State& state, uint64_t before) {
  const uint64_t allocations = countingAllocator::allocations.load() - before;
  state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                         static_cast<double>(state.iterations()));
}

void BM_EmptyManagerPeer(benchmark::State& state) {
  Game g;
  auto manager = make<KtUITooltipManager>(g.state, nullptr);
  for (auto _ : state) manager->update(1.0 / 60);
  manager->destroy();
  everyCounter(state, COUNTERS);
}

void BM_ManagerStep300Tooltips(benchmark::State& state) {
  Game g;
  auto manager = make<KtUITooltipManager>(g.state, nullptr);
  for (int i = 0; i < 300; ++i) {
    auto data = make<TooltipData>();
    data->title = "Tip " + std::to_string(i);
    const double x = (i % 20) * 40.0, y = (i / 20) * 40.0;
    if (i % 3 == 0) {
      auto button = make<KtUIButton>(x, y, std::string("b"));
      g.state->add(button);
      manager->add(button, data);
    } else {
      auto object = make<kite::KtObject>(x, y, 30, 30);
      g.state->add(object);
      manager->add(object, data);
    }
  }
  g.stage->setPointerPosition(799, 599);  // over none of them
  for (int i = 0; i < 10; ++i) g.frame();
  for (int i = 0; i < 10; ++i) manager->update(1.0 / 60);
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) manager->update(1.0 / 60);
  allocationsPerStep(state, before);
  manager->destroy();
  everyCounter(state, COUNTERS);
}

void BM_CursorStep100Widgets(benchmark::State& state) {
  Game g;
  auto cursor = make<KtUICursor>(KtUICursor::Callback());
  KtUICursor::WidgetArray widgets;
  for (int i = 0; i < 100; ++i) widgets.push_back(make<Box>((i % 10) * 60.0, (i / 10) * 40.0));
  cursor->addWidgetList(widgets);
  cursor->set_location(0);
  for (int i = 0; i < 10; ++i) {
    g.frame();
    cursor->update(1.0 / 60);
  }
  const uint64_t before = countingAllocator::allocations.load();
  for (auto _ : state) cursor->update(1.0 / 60);
  allocationsPerStep(state, before);
  cursor->destroy();
  everyCounter(state, COUNTERS);
}

BENCHMARK(BM_EmptyManagerPeer);
BENCHMARK(BM_ManagerStep300Tooltips);
BENCHMARK(BM_CursorStep100Widgets);

}  // namespace
