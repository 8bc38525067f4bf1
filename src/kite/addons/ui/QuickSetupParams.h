#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kite::addons::ui {

// A popup's title, body and button labels, waiting for the popup's create.
struct QuickSetupParams {
  std::string title;
  std::string body;
  // None counts as no labels.
  std::optional<std::vector<std::string>> button_labels;
};

}  // namespace kite::addons::ui
