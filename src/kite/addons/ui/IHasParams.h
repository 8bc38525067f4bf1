#pragma once

#include "vellum/core/Dynamic.h"

namespace kite::addons::ui {

// A widget that carries parameters for whoever handles its events (null for none).
class IHasParams {
 public:
  virtual ~IHasParams() = default;
  virtual vellum::core::Ref<vellum::core::DynamicArray> get_params() = 0;
  virtual vellum::core::Ref<vellum::core::DynamicArray> set_params(
      const vellum::core::Ref<vellum::core::DynamicArray>& value) = 0;
};

}  // namespace kite::addons::ui
