// A dialogue project over arbitrary bytes: read, then every tree (up to a bound) loaded by its
// name and category and run against a host that answers each text node. Everything must end in a
// Controller or a vellum::core::Error; any other exception, a crash or a hang is a finding. The
// runner's own bound on branch and set cycles keeps each run short; the budget here only keeps a
// whole input within the fuzzer's time limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "colloquy/Colloquy.h"
#include "colloquy/Controller.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"

using namespace colloquy;
using vellum::core::Dynamic;
using vellum::core::Ref;

namespace {

constexpr size_t MAX_TREES = 64;
constexpr int MAX_RUNS_PER_TREE = 16;

// Counts node visits and gives up past a budget that shrinks with the variables each visit may
// walk.
class BudgetController : public Controller {
 public:
  Ref<ColloquyTreeNode> getNode(int32_t id, const Ref<ColloquyTree>& tree) override {
    if (++visits > budget) throw vellum::core::Error("fuzz budget spent");
    return Controller::getNode(id, tree);
  }
  size_t visits = 0;
  size_t budget = 0;
};

// Answers each text node by writing what it saw into variables, as a dialogue screen does.
class AnsweringHost : public IColloquyHost {
 public:
  void showTextNode(const Ref<TreeNodeText>& node) override {
    ++shown;
    if (runner) runner->setVariable("string_choice", node->locFlag);
  }
  void showCustomNode(const Ref<ColloquyTreeNode>&) override { ++shown; }
  void onSetVariable(VariableState, const std::string&, const Dynamic& value) override {
    if (runner) runner->setVariable("event", value);
  }
  Controller* runner = nullptr;
  size_t shown = 0;
};

size_t count(const Colloquy::List<Ref<ColloquyVariable>>& list) { return list ? list->size() : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    vellum::core::Trace::set([](const Dynamic&, const vellum::core::Trace::PosInfos*) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto doc = Colloquy::readDocument(text, "assets/colloquy/mods/mods.mpf");
    AnsweringHost host;
    auto runner = vellum::core::make<BudgetController>(&host, doc, Dynamic::map(),
                                                       std::string("assets/colloquy/mods/mods.mpf"));
    if (!runner->colloquy) return 0;
    // The check a mod's project passes before the game runs it ends on any project too.
    (void)runner->colloquy->unfollowable();
    host.runner = runner.get();
    const Colloquy& project = *runner->colloquy;
    size_t variables = 1 + count(project.variables) + count(project.customVariables);
    runner->budget = std::clamp<size_t>(2'000'000 / variables, 100, 100'000);
    auto start = Dynamic::map();
    start->set("error", std::string());
    start->set("steam", false);
    runner->setVariables(start);
    if (!project.trees) return 0;
    const auto trees = *project.trees;
    for (size_t i = 0; i < trees.size() && i < MAX_TREES; ++i) {
      std::string category;
      int32_t id = trees[i]->categoryID;
      if (project.treeCategories && id >= 0 &&
          static_cast<size_t>(id) < project.treeCategories->size())
        category = (*project.treeCategories)[static_cast<size_t>(id)].value_or("");
      try {
        runner->loadTree(trees[i]->displayName, category);
        for (int run = 0; run < MAX_RUNS_PER_TREE; ++run) {
          if (runner->run() != TreeState::PAUSED) break;
        }
      } catch (const vellum::core::Error& e) {
        if (e.message() == "fuzz budget spent") return 0;
      }
    }
  } catch (const vellum::core::Error&) {
  }
  return 0;
}
