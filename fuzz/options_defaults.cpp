// A settings defaults file over arbitrary bytes, read by its asset id as start-up reads a mod's
// "assets/xml/options/pc.xml": a tree or a named problem, never both; every number it holds is
// a number within its range (a float's); and the tree writes a user file that reads back. Any exception or
// a crash is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kite/math/KtPoint.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/data/OptionsData.h"

namespace {

using com::corvanta::vexil::OptionsData;

constexpr const char* ID = "assets/xml/options/pc.xml";

void checkNumbers(const OptionsData& node) {
  if (node.values && node.value_type == "float") {
    const vellum::core::Dynamic v = node.values->get("value");
    const double x = v.asFloat();
    if (std::isnan(x)) __builtin_trap();
    if (node.values->exists("range")) {
      auto r = std::dynamic_pointer_cast<kite::math::KtPoint>(node.values->get("range").asObject());
      if (r && r->x <= r->y && (x < r->x || x > r->y)) __builtin_trap();
    }
  }
  if (node.children)
    for (const auto& [name, child] : *node.children) checkNumbers(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto lib = vellum::core::make<loom::AssetLibrary>();
  lib->entries[ID] = {"TEXT", std::vector<uint8_t>(data, data + size), ""};
  loom::Assets::registerLibrary("default", lib);
  auto tree = vellum::core::make<OptionsData>(vellum::core::Dynamic(std::string(ID)), true);
  if (!tree->defaultsProblem.empty()) {
    if (tree->children || tree->values) __builtin_trap();
    loom::Assets::unregisterLibrary("default");
    return 0;
  }
  checkNumbers(*tree);
  const std::string written = tree->userValuesToXMLString();
  try {
    tree->loadUserText(written, "options.xml");
  } catch (const vellum::core::Error&) {
    __builtin_trap();  // what the tree writes must read back
  }
  loom::Assets::unregisterLibrary("default");
  return 0;
}
