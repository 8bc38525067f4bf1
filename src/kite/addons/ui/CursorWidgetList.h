#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/core/Ref.h"

namespace kite::addons::ui {

class IKtUIWidget;

// One navigation list of the cursor: the box of the widgets it was made from (truncated,
// never updated afterwards) and its widget array, shared with the cursor while current.
struct CursorWidgetList {
  using Widgets = std::vector<vellum::core::Ref<IKtUIWidget>>;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::shared_ptr<Widgets> widgets = std::make_shared<Widgets>();
};

}  // namespace kite::addons::ui
