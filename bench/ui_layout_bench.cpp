// Loading a generated 500-element layout into a fresh root layout whose owner answers every
// element with a region: the time and the heap allocations per load, for plain elements and
// with definitions, defaults, conditions and groups added one kind at a time.
#include <benchmark/benchmark.h>

#include <string>

#include "CountingAllocator.h"
#include "kite/KtG.h"
#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "vellum/xml/XmlElement.h"

namespace {

using kite::addons::ui::KtUI;
using vellum::core::Dynamic;

// Stands in for the game's side of the layout. Events are dropped, and each request whose name
// starts with "ui_get:" gets a new region, so those regions' allocations count towards
// allocs_per_load.
class Owner : public kite::addons::ui::IEventGetter {
 public:
  void getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) override {}
  Dynamic getRequest(const std::string& name, const Sender&, const Dynamic&,
                     const Params&) override {
    // rfind with position 0 can match only at the start, which makes this a prefix test; any other
    // request gets an empty Dynamic.
    if (name.rfind("ui_get:", 0) != 0) return Dynamic();
    return Dynamic(vellum::core::Ref<kite::KtSprite>(
        vellum::core::make<kite::addons::ui::KtUIRegion>(0, 0, 20, 10)));
  }
};

// The values index NAMES and, from PLAIN to ALL, are the benchmark's arguments, so a new kind
// needs a name at the same place and must stay before ALL.
enum Mix { PLAIN, DEFINITIONS, DEFAULTS, CONDITIONS, GROUPS, ALL };
constexpr const char* NAMES[] = {"plain", "definitions", "defaults", "conditions", "groups", "all"};

// The variable, the 20 definitions, the default and the 10 groups are written for every mix, so
// even the plain row loads them; a mix only decides whether the 500 elements refer to them.
std::string document(int mix) {
  const bool defs = mix == DEFINITIONS || mix == ALL, defaults = mix == DEFAULTS || mix == ALL;
  const bool conditions = mix == CONDITIONS || mix == ALL, groups = mix == GROUPS || mix == ALL;
  std::string text = "<layout><variable name='count' value='12'/>";
  for (int i = 0; i < 20; ++i) {
    text += "<definition name='d" + std::to_string(i) + "' w='" + std::to_string(10 + i) +
            "' h='8'><a k='" + std::to_string(i) + "'/></definition>";
  }
  text += "<default name='box' h='12' color='0xFF00FF00'><a m='1'/></default>";
  for (int i = 0; i < 10; ++i) text += "<group name='g" + std::to_string(i) + "'/>";
  for (int i = 0; i < 500; ++i) {
    const std::string n = std::to_string(i);
    // Elements sit in rows of 40: number 499 gets x = 19 * 20 = 380 and y = 12 * 12 = 144. The tag
    // "box" matches the default's name, while "e" matches none.
    text += std::string("<") + (defaults ? "box" : "e") + " name='w" + n + "' x='" +
            std::to_string(i % 40 * 20) + "' y='" + std::to_string(i / 40 * 12) + "'";
    if (defs) text += " use_def='d" + std::to_string(i % 20) + "'";
    if (groups) text += " group='g" + std::to_string(i % 10) + "'";
    text += ">";
    if (conditions) {
      // Odd elements test the variable, where 12 >= 3 holds; even ones test the 800x600 screen
      // that BM_LoadLayout sets.
      text += i % 2 ? "<load_if variable='count&gt;=3' type='int'/>"
                    : "<load_if resolution='800x600'/><window name='800,600'><change w='9'/></window>";
    }
    text += std::string("</") + (defaults ? "box" : "e") + ">";
  }
  return text + "</layout>";
}

void BM_LoadLayout(benchmark::State& state) {
  kite::KtG::width = 800;
  kite::KtG::height = 600;
  const std::string text = document(static_cast<int>(state.range(0)));
  Owner owner;
  uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const vellum::xml::XmlElement root =
        vellum::xml::XmlElement::parse(text, "bench.xml").firstElement();
    // Each pass loads into a new root, so nothing is left from the pass before. Parsing, building
    // and destroying stay outside both the timing and the allocation count.
    auto ui = vellum::core::make<KtUI>(vellum::xml::XmlElement(), &owner);
    state.ResumeTiming();
    const uint64_t before = countingAllocator::allocations.load();
    ui->load(root);
    allocations += countingAllocator::allocations.load() - before;
    state.PauseTiming();
    ui->destroy();
    state.ResumeTiming();
  }
  state.SetLabel(NAMES[state.range(0)]);
  state.counters["allocs_per_load"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadLayout)->DenseRange(PLAIN, ALL)->Unit(benchmark::kMillisecond);

}  // namespace
