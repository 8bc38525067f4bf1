/*
 * Turns flat pairs of dotted keys and texts into the nested maps that OptionsData wraps, so a test
 * can state its options in one line each.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vexil/data/OptionsData.h"

namespace com::corvanta::vexil::testing {

// An option tree holding these dotted keys with their texts.
inline vellum::core::Ref<OptionsData> optionsOf(
    const std::vector<std::pair<std::string, std::string>>& values) {
  using vellum::core::Dynamic;
  auto root = Dynamic::map();
  for (const auto& [key, value] : values) {
    auto node = root;
    size_t start = 0;
    for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', start)) {
      std::string part = key.substr(start, dot - start);
      // A map is made only for a part not yet there, so a.b and a.c end up side by side under a.
      if (!node->exists(part)) node->set(part, Dynamic(Dynamic::map()));
      node = node->get(part).asMap();
      start = dot + 1;
    }
    node->set(key.substr(start), value);
  }
  return vellum::core::make<OptionsData>(Dynamic(root));
}

}  // namespace com::corvanta::vexil::testing
