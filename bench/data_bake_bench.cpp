// The start-up bake: the eighteen steps of the data task over a fresh hub, first over the
// shipped data set, then over the shipped set with generated tables of 1,000 enemies, 500
// items and 200 character classes in front of it. The tables are parsed anew each run, as at
// start-up. Reports ms per bake; a step that fails stops the benchmark with its error.
#include <benchmark/benchmark.h>

#include <string>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/app/DataLoader.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/screens/State_Init.h"

namespace {

using com::corvanta::vexil::DataLoader;
using com::corvanta::vexil::OmniData;
using com::corvanta::vexil::State_Init;
using vellum::core::make;

// Each call makes a separate library, so entries that one benchmark adds are not seen by another.
// EV_SOURCE_DIR is joined to a literal at build time, so the assets are looked up under that
// directory whatever the working directory is.
vellum::core::Ref<loom::AssetLibrary> shippedLibrary() {
  auto library = make<loom::AssetLibrary>();
  library->roots.push_back(std::string(EV_SOURCE_DIR) + "/assets");
  return library;
}

// Stores the bytes of the text without a terminating zero. Assigning through the id replaces an
// entry already held under it.
void addText(loom::AssetLibrary& library, const std::string& id, const std::string& text) {
  library.entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
}

// The shared attack "gnaw" is declared once ahead of the enemies, and each enemy refers to it by
// id, so the two names must stay equal. Names and skins are unique, and hp runs from 10 for foe0
// to 1009 for foe999 when n is 1000.
std::string enemies(int n) {
  std::string t =
      "<enemies><enemy_data><attacks><attack name=\"gnaw\" type=\"melee\" priority=\"1\">"
      "<stats speed=\"1\" damage=\"3\" range=\"30\" cooldown=\"1\"/>"
      "<levelup damage=\"0.5\"/><flavor id=\"pierce\" amount=\"0.1\"/></attack></attacks>"
      "<hidden_flavors><flavor id=\"scripted\"/></hidden_flavors>";
  for (int i = 0; i < n; ++i) {
    std::string id = std::to_string(i);
    t += "<enemy name=\"foe" + id + "\" nick=\"$foe\"><graphic id=\"slime\" skin=\"s" + id +
         "\"/><stats hp=\"" + std::to_string(10 + i) +
         "\" str=\"2\" speed=\"1.5\" psi=\"1\" gold=\"1\" xp=\"2\"/>"
         "<levelup hp=\"1.5\" attack=\"0.5\"/><flavor text=\"$foe_flavor\"/>"
         "<shadow size=\"1\" x=\"0\" y=\"4\"/><type value=\"ground\"/><walk value=\"ground\"/>"
         "<attack id=\"gnaw\" chance=\"1\"/></enemy>";
  }
  return t + "</enemy_data></enemies>";
}

// The two definitions introduce the types that the items below use. Even indices give swords and
// odd ones robes: item27 is a robe with lvl 7 (27 % 20), bonus 6 (27 % 7) and cost 270.
std::string items(int n) {
  std::string t =
      "<items><definition class=\"weapon\" type=\"sword\" stat=\"attack\"/>"
      "<definition class=\"armor\" type=\"robe\" stat=\"defense\"/>";
  for (int i = 0; i < n; ++i) {
    std::string id = std::to_string(i);
    bool weapon = i % 2 == 0;
    t += std::string("<") + (weapon ? "weapon" : "armor") + " name=\"item" + id + "\" type=\"" +
         (weapon ? "sword" : "robe") + "\" lvl=\"" + std::to_string(i % 20) + "\" bonus=\"" +
         std::to_string(i % 7) + "\" description=\"$item" + id + "\" cost=\"" +
         std::to_string(10 * i) + "\" cost_type=\"gold\"/>";
  }
  return t + "</items>";
}

// The item slots name the sword and robe types that items() defines, so a type renamed there must
// be renamed here too. Costs cycle from 5 to 14; class27 costs 12.
std::string classes(int n) {
  std::string t =
      "<defender><level_cap value=\"40\"/><boost_cap value=\"10\"/><recruit_cap value=\"20\"/>"
      "<class_cap value=\"6\"/><class_data>";
  for (int i = 0; i < n; ++i) {
    std::string id = std::to_string(i);
    t += "<class_entry id=\"class" + id + "\" name=\"$class" + id + "\"><graphic id=\"knight\"/>"
         "<sex default=\"male\"/><item slot=\"1\" class=\"weapon\" type=\"sword\"/>"
         "<item slot=\"2\" class=\"armor\" type=\"robe\"/><range max=\"2\" min=\"0\" "
         "shape=\"circle\" type=\"melee\"/><cost value=\"" +
         std::to_string(5 + i % 10) + "\"/></class_entry>";
  }
  return t + "</class_data></defender>";
}

// The default library and OMNI are process-wide, so both are saved here and put back after the
// loop. The catch sits outside the loop: a failing step ends the run, and control still reaches
// the restoring lines.
void bake(benchmark::State& state, const vellum::core::Ref<loom::AssetLibrary>& library) {
  auto oldLibrary = loom::Assets::getLibrary("default");
  auto oldOmni = OmniData::OMNI;
  loom::Assets::registerLibrary("default", library);
  try {
    for (auto _ : state) {
      // A new hub and loader for each iteration keep one bake from finding tables left by the
      // last. OMNI is pointed at the same hub the loader receives, before any step runs. Making
      // both, and clear(), count towards the reported time.
      auto hub = make<OmniData>();
      OmniData::OMNI = hub;
      auto loader = make<DataLoader>(hub, nullptr);
      State_Init::runBakeSequence(*loader);
      loader->clear();
      benchmark::DoNotOptimize(hub);
    }
  } catch (const vellum::core::Error& e) {
    state.SkipWithError(e.message().c_str());
  }
  // The saved library can be null if none was registered before, and then there is nothing to put
  // back.
  if (oldLibrary) loom::Assets::registerLibrary("default", oldLibrary);
  OmniData::OMNI = oldOmni;
}

void BM_BakeShippedData(benchmark::State& state) {
  bake(state, shippedLibrary());
}
BENCHMARK(BM_BakeShippedData)->Unit(benchmark::kMillisecond);

void BM_BakeGeneratedData(benchmark::State& state) {
  // The tables are generated before bake() enters its timed loop, so building the strings is not
  // measured, only parsing and baking them.
  auto library = shippedLibrary();
  addText(*library, "assets/xml/enemy.xml", enemies(1000));
  addText(*library, "assets/xml/items.xml", items(500));
  addText(*library, "assets/xml/defender.xml", classes(200));
  bake(state, library);
}
BENCHMARK(BM_BakeGeneratedData)->Unit(benchmark::kMillisecond);

}  // namespace
