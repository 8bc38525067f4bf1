#pragma once

#include "vellum/core/Ref.h"

namespace kite::addons::ui {

class KtUIText;

// A widget with a text label the layout's "change" element can retitle.
class ILabeled {
 public:
  virtual ~ILabeled() = default;
  virtual vellum::core::Ref<KtUIText> getLabel() = 0;
  virtual vellum::core::Ref<KtUIText> setLabel(const vellum::core::Ref<KtUIText>& value) = 0;
};

}  // namespace kite::addons::ui
